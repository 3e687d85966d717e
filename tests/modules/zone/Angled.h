#pragma once
// zone/ does not name hero/ either way of spelling the include.
#include <hero/Hero.h>

#include <nlohmann/json.hpp>

#pragma once
// zone/ does not name hero/: the check must report this include.
#include "hero/Hero.h"

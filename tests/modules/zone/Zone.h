#pragma once
#include "base/Base.h"
#include "Zone.h"
struct Zone {};

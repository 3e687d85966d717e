/*
 * An empty type over base; the guard ends its self-include.
 */
#pragma once
#include "Zone.h"
#include "base/Base.h"
struct Zone {};

/*
 * An empty type that depends on both base and zone.
 */
#pragma once
#include "base/Base.h"
#include "zone/Zone.h"
struct Hero {};

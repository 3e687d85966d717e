/*
 * An empty type that sits above the platform's reference header.
 */
#pragma once
#include <string>

#include "platform/core/Ref.h"
struct Base {};

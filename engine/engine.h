#pragma once

// Every public header of the engine layer, by facility.

// base
#include "engine/base/log.h"

// actions
#include "engine/actions/ease_functions.h"

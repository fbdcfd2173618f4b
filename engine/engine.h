#pragma once

// Every public header of the engine layer, by facility.

// base
#include "engine/base/log.h"

#pragma once

#include "world/thing.h"

// Base of every tower; the tower kinds build on it.
class TowerBase : public Thing {
public:
    int GetType() override { return THING_TOWER; }
};

#pragma once

#include "world/thing.h"

// The ground of the battle world: one box across the whole world up to the ground height.
class Platform : public Thing {
public:
    static Platform* create();
    bool init() override;
    int GetType() override { return THING_PLATFORM; }
    // The ground height of the shown world's scene; 0 without a record or row.
    static float GetGroundY();
};

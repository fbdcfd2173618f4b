#pragma once

#include "world/thing.h"

// The ground of the battle world: one box across the whole world up to the ground line of the shown
// player's scene.
class Platform : public Thing {
public:
    static Platform* create();
    // Fails without a shown player's record or scene row.
    bool init() override;
    int GetType() override { return THING_PLATFORM; }

    // The ground line of the shown player's scene; 0 without a record or row.
    static float GetGroundY();
};

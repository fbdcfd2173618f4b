#pragma once

#include "world/thing.h"

// What a boss-side object is; towers and bullets ask it to tell a hole or a boss from the rest.
enum eBossThingType {
    BOSS_THING_BOSS_A = 0,
    BOSS_THING_BOSS_B = 1,
    BOSS_THING_BOSS_C = 2,
    BOSS_THING_SKILL_BALL = 3,
    BOSS_THING_BARRIER = 4,
    BOSS_THING_PET = 5,
    BOSS_THING_BUBBLE = 6,
    BOSS_THING_HOLE = 7,
    BOSS_THING_ADD_HP = 8,
    BOSS_THING_REDUCE_TIME = 9,
    BOSS_THING_DEFAULT = 10,
};

// Base of the boss and of every boss skill ball and skill object: what towers and bullets may hurt in a boss
// fight. The registry files them by their thing type (boss or boss skill), which the subclass answers.
class BossThing : public Thing {
public:
    // Marks the thing destroyed; it leaves the tree on the next frame.
    virtual void OnDestroy();
    virtual void OnHurt(int /*damage*/) {}
    virtual bool CanAttack(int /*attackerThingID*/) { return true; }
    virtual int GetBossThingType() { return BOSS_THING_DEFAULT; }

    bool IsDestroyed() const { return m_bDestroyed; }

protected:
    bool m_bDestroyed = false;
};

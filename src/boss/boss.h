#pragma once

#include "boss/boss_thing.h"

// A boss of a boss stage. For now only what the battle items call on it: the time lock stops and restarts
// its fight timer. The boss kinds join with the boss challenge.
class Boss : public BossThing {
public:
    int GetType() override { return THING_BOSS; }
    virtual void PauseLingerTime() {}
    virtual void ResmueLingerTime() {}
};

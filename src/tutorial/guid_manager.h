#pragma once

#include "engine/scene/layer.h"

// Tutorial steps kept in the player record; every value from GUID_STEP_OVER up means the tutorial is over.
enum eGuidStep {
    GUID_STEP_NOT_STARTED = 0,
    GUID_STEP_TOUCH_SCREEN_AND_COLLECT = 100,
    GUID_STEP_OVER = 2200,
};

// The first-play tutorial layer of the battle scene. For now no tutorial runs: no layer is ever made, so the
// instance stays null; the step is read from the record. The tutorial joins later.
class GuidManager : public engine::Layer {
public:
    // The tutorial layer of a new battle scene; null while no tutorial runs.
    static GuidManager* create() { return nullptr; }
    // The layer set up last, while it lives; null without one.
    static GuidManager* GetInstance() { return s_Instance; }

    static int GetGuidStep();
    static bool IsGuidOver() { return GetGuidStep() >= GUID_STEP_OVER; }

    // Points the mask's hole at a place of the screen, and ends it; nothing until the mask joins.
    virtual void StartMaskPoint(engine::Vec2, float) {}
    virtual void EndMaskPoint() {}
    // A steal in a visited world finished; nothing until the steps join.
    virtual void StealGoldOver() {}

private:
    static GuidManager* s_Instance;
};

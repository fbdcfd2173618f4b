#pragma once

#include <vector>

#include "engine/testing/test_support.h"

// The one owner of the game's process-wide state: every manager singleton (and every class-wide counter or
// switch) with the step that puts it back to its start. A manager added later joins the table. The start-up
// chain, which sets the managers up, keeps its own fixed order in LogoScene.
class GameServices {
public:
    struct sService {
        const char* name;
        void (*reset)();
    };

    // Every service, in the order ResetGameForTest resets them.
    static const std::vector<sService>& All();

private:
    // Deletes a manager whose start is a new instance; the next GetInstance makes a fresh one.
    template <class Manager>
    static void DeleteInstance();
};

// Resets the engine (the running scene goes first, so nothing in the world still uses a manager), then every
// service of the table. Tests call it before and after each test, so that they may run in any order in one
// process.
void ResetGameForTest(
    const engine::testing::EngineTestOptions& options = engine::testing::EngineTestOptions());

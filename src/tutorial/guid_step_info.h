#pragma once

// What each tutorial step shows and how it ends: its tip panel, its description key and the number the key
// is filled with, whether it also runs in a visited world, and the step that follows with its delay.
struct sGuidStepInfo {
    // The number a description key takes: none, a count left (int) or a money target (int64).
    enum eNumber { NONE, COLLECT_LEFT, HIT_LEFT, MONEY };

    int step = 0;
    const char* panel = "";
    const char* key = "";
    eNumber number = NONE;
    long long moneyTarget = 0;
    bool anyScene = false;  // runs in a visited world too; otherwise only in the player's own
    int next = 0;
    float delay = 0;  // before the next step starts; below 0: none starts
};

// The row of a step; null for a value that is no step (0, 2200 and up, or no multiple of 100).
const sGuidStepInfo* FindGuidStep(int step);

#pragma once

#include "engine/base/geometry.h"

// Where a tutorial step drops a pointer animal and what it shows when the animal arrives: the button it
// points at (a widget of a window, or a fixed point when button is null), the drop target, the hole put
// over the button and the talk bubble on the animal.
struct sGuidPointerInfo {
    enum eDrop {
        AT,     // the button's place plus dropPoint
        BELOW,  // (button x, dropPoint.y)
        NODE,   // (button x, dropPoint.y) in the panel's node space; the hole on the button's origin
        TOP,    // (dropPoint.x, visible height - dropPoint.y); the hole likewise at fixedHole
    };

    int step;
    int slot;
    int wndType;
    const char* button;  // null: a fixed point
    eDrop drop;
    engine::Vec2 dropPoint;
    engine::Vec2 fixedHole;
    float holeSize;
    int maskTarget;  // 0: the hole's target is left as it is
    const char* talkKey;
    int talkTemplate;  // the panel's "TalkBg<n>"
    engine::Vec2 talkOffset;
    int listDirection;  // step 1100's list buttons: the direction the bubble belongs to (0: any)
};

// The pointer of a step's slot, and of a button where a slot has two; null when the step has none there.
const sGuidPointerInfo* FindGuidPointer(int step, int slot, const char* button = nullptr);

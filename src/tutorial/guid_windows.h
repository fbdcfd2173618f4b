#pragma once

#include <string>

#include "engine/base/geometry.h"

namespace engine {
class Node;
}
class BuildTowerPart;

// What the tutorial reads of the game's windows, all by window type: visibility, a named widget and its
// place on screen, the function window's panels, and the guide points of the social and visit windows. A
// window that does not exist reads as hidden and a missing widget as null, so a step waits.
class GuidWindows {
public:
    static bool IsShown(int wndType);
    static engine::Node* Widget(int wndType, const std::string& name);
    // The widget's position through its parent into world space.
    static engine::Vec2 WorldPos(const engine::Node* widget);
    // The function window's panel (eFuncPart) or build sub-panel (eBuildSubPart) is visible; false while the
    // window is hidden.
    static bool IsFuncPartShown(int part);
    static bool IsBuildSubPartShown(int sub);
    // The build tab's tower list; null without it.
    static BuildTowerPart* TowerList();

    // The social window's friends tab is shown, its guide node, and its random-visit cool-down cleared.
    static bool IsFriendsTabShown();
    static engine::Node* SocialGuideNode();
    static void ClearRandVisitCooldown();
    // The visit window's steal panel is shown, a steal is running, and the two windows' guide nodes.
    static bool IsStealPartShown();
    static bool IsStealing();
    static engine::Node* VisitGuideNode();
    static engine::Node* StealGuideNode();
};

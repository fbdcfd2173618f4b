/*
 * Answers the tutorial's questions about the game's windows, so its steps need not know the window
 * classes. A query fetches the window from UIManager by type, casts it to its class and then asks
 * it or one of its parts. A hidden window or a failed cast turns into false or null, so callers
 * can ask in any frame without checking first.
 */
#include "tutorial/guid_windows.h"

#include "engine/scene/node.h"
#include "online/friend_battle_wnd.h"
#include "online/friend_part.h"
#include "online/social_wnd.h"
#include "online/steal_part.h"
#include "panels/build_part.h"
#include "panels/build_tower_part.h"
#include "panels/func_wnd.h"
#include "ui/ui_manager.h"

namespace {

FuncWnd* ShownFuncWnd() {
    if (!GuidWindows::IsShown(WND_FUNC)) return nullptr;
    return dynamic_cast<FuncWnd*>(UIManager::GetInstance()->GetWndByType(WND_FUNC));
}

// Does not check visibility, unlike the two Shown helpers for the other windows; callers that need
// the window on screen test IsShown themselves.
SocialWnd* SocialWindow() {
    return dynamic_cast<SocialWnd*>(UIManager::GetInstance()->GetWndByType(WND_SOCIAL));
}

FriendBattleWnd* ShownVisitWnd() {
    if (!GuidWindows::IsShown(WND_FRIEND_BATTLE)) return nullptr;
    return dynamic_cast<FriendBattleWnd*>(UIManager::GetInstance()->GetWndByType(WND_FRIEND_BATTLE));
}

// Non-null only means that the visit window is shown and has the part; the part itself may still
// be hidden.
StealPart* ShownStealPart() {
    FriendBattleWnd* wnd = ShownVisitWnd();
    return wnd ? wnd->GetStealPart() : nullptr;
}

}  // namespace

bool GuidWindows::IsShown(int wndType) {
    return UIManager::GetInstance()->IsWndVisible(wndType);
}

engine::Node* GuidWindows::Widget(int wndType, const std::string& name) {
    return UIManager::GetInstance()->GetWidgetByName(wndType, name);
}

// A node's position is relative to its parent, so the parent does the conversion; a node without a
// parent is taken to be in world space already.
engine::Vec2 GuidWindows::WorldPos(const engine::Node* widget) {
    const engine::Node* parent = widget->getParent();
    return parent ? parent->convertToWorldSpace(widget->getPosition()) : widget->getPosition();
}

bool GuidWindows::IsFuncPartShown(int part) {
    FuncWnd* wnd = ShownFuncWnd();
    return wnd && wnd->IsPartVisible(part);
}

bool GuidWindows::IsBuildSubPartShown(int sub) {
    FuncWnd* wnd = ShownFuncWnd();
    return wnd && wnd->IsBuildPartSubPartVisible(sub);
}

// Null as well when the sub-part is of another class, since the cast then fails.
BuildTowerPart* GuidWindows::TowerList() {
    FuncWnd* wnd = ShownFuncWnd();
    return wnd ? dynamic_cast<BuildTowerPart*>(wnd->GetPartSubPart(FUNC_PART_BUILD, BUILD_SUB_BUILD_TOWER))
               : nullptr;
}

bool GuidWindows::IsFriendsTabShown() {
    SocialWnd* wnd = IsShown(WND_SOCIAL) ? SocialWindow() : nullptr;
    return wnd && wnd->IsPartVisible(0);
}

engine::Node* GuidWindows::SocialGuideNode() {
    SocialWnd* wnd = IsShown(WND_SOCIAL) ? SocialWindow() : nullptr;
    return wnd ? wnd->GetGuidNode(1) : nullptr;
}

void GuidWindows::ClearRandVisitCooldown() {
    // Works on a hidden window too, so the cooldown can be cleared before the player opens it.
    SocialWnd* wnd = SocialWindow();
    if (auto* friends = wnd ? dynamic_cast<FriendPart*>(wnd->GetPart(0)) : nullptr)
        friends->ClearRandCooldown();
}

bool GuidWindows::IsStealPartShown() {
    StealPart* part = ShownStealPart();
    return part && part->IsVisible();
}

// Asks the part without testing its own visibility, which IsStealPartShown covers.
bool GuidWindows::IsStealing() {
    StealPart* part = ShownStealPart();
    return part && part->IsStealing();
}

engine::Node* GuidWindows::VisitGuideNode() {
    FriendBattleWnd* wnd = ShownVisitWnd();
    return wnd ? wnd->GetGuidNode(1) : nullptr;
}

// Goes through the steal part, whereas VisitGuideNode asks the window around it, so the two can
// return different nodes.
engine::Node* GuidWindows::StealGuideNode() {
    StealPart* part = ShownStealPart();
    return part ? part->GetGuidNode(1) : nullptr;
}

#include "tutorial/guid_windows.h"

#include "engine/scene/node.h"
#include "panels/build_part.h"
#include "panels/build_tower_part.h"
#include "panels/func_wnd.h"
#include "ui/ui_manager.h"

namespace {

FuncWnd* ShownFuncWnd() {
    if (!GuidWindows::IsShown(WND_FUNC)) return nullptr;
    return dynamic_cast<FuncWnd*>(UIManager::GetInstance()->GetWndByType(WND_FUNC));
}

}  // namespace

bool GuidWindows::IsShown(int wndType) {
    return UIManager::GetInstance()->IsWndVisible(wndType);
}

engine::Node* GuidWindows::Widget(int wndType, const std::string& name) {
    return UIManager::GetInstance()->GetWidgetByName(wndType, name);
}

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

BuildTowerPart* GuidWindows::TowerList() {
    FuncWnd* wnd = ShownFuncWnd();
    return wnd ? dynamic_cast<BuildTowerPart*>(wnd->GetPartSubPart(FUNC_PART_BUILD, BUILD_SUB_BUILD_TOWER))
               : nullptr;
}

// The social window and the visited world's window are not built yet: until they are, their tabs read as
// hidden and their guide nodes as missing, so steps 1500 and 1900 wait on them.
bool GuidWindows::IsFriendsTabShown() {
    return false;
}

engine::Node* GuidWindows::SocialGuideNode() {
    return nullptr;
}

void GuidWindows::ClearRandVisitCooldown() {}

bool GuidWindows::IsStealPartShown() {
    return false;
}

bool GuidWindows::IsStealing() {
    return false;
}

engine::Node* GuidWindows::VisitGuideNode() {
    return nullptr;
}

engine::Node* GuidWindows::StealGuideNode() {
    return nullptr;
}

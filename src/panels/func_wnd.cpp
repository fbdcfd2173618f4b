/*
 * Fills a window with five panels bound to widgets found by name, holds a reference on each and
 * passes them frame steps, messages and language changes. init builds the panels and the tab
 * buttons once. OnShow then hides every panel, brings up the top bar, starts the slide and selects
 * the build tab. Showing the window also hides the field's towers and bases and registers a remind
 * callback under this object, and OnHide undoes both. Leaving goes through the slide, which is
 * given the change back to the battle window as a callback.
 */
#include "panels/func_wnd.h"

#include "app/game_scene.h"
#include "boss/boss_part.h"
#include "panels/build_part.h"
#include "panels/panel_tools.h"
#include "panels/shop_part.h"
#include "panels/tech_part.h"
#include "panels/top_part.h"
#include "panels/ui_remind_manager.h"
#include "tutorial/guid_manager.h"
#include "ui/ui_manager.h"
#include "world/base.h"
#include "world/tower_base.h"

using namespace panel_tools;

namespace {

// The index is the tab number and the first four eFuncPart values at once, so both arrays must
// keep that order: index 2 has to stay the boss tab for the panel, its button and its red dot to
// agree.
const char* const kTabButtons[FuncWnd::kTabCount] = {"btnBuild", "btnTech", "btnBoss", "btnShop"};
const char* const kTabSelects[FuncWnd::kTabCount] = {"buildSelect", "techSelect", "bossSelect", "shopSelect"};

}  // namespace

FuncWnd::~FuncWnd() {
    // Gives back the references taken by retain in init; slots whose panel was never created stay
    // null and are passed over.
    for (BasePart*& part : m_pParts) {
        if (part) part->release();
        part = nullptr;
    }
}

bool FuncWnd::init(const WndSpec& row) {
    if (!WndBase::init(row)) return false;
    m_pGreyBg = FindWidget("GreyBg");
    m_pTopPartNode = FindWidget("TopPart");
    TopPart* top = TopPart::create(m_pTopPartNode);
    if (top)
        top->SetReturnBtnClickCallback([this](engine::Ref* sender) { OnReturnBtnClickCallback(sender); });
    // The same object goes into m_pParts below, whose retain covers both pointers; this typed one
    // serves the calls that only the build panel has.
    m_pBuildPart = BuildPart::create(FindWidget("BuildPart"), m_pGreyBg);
    m_pParts[FUNC_PART_TOP] = top;
    m_pParts[FUNC_PART_BUILD] = m_pBuildPart;
    m_pParts[FUNC_PART_TECH] = TechPart::create(FindWidget("TechPart"));
    m_pParts[FUNC_PART_SHOP] = ShopPart::create(FindWidget("ShopPart"));
    m_pParts[FUNC_PART_BOSS] = BossPart::create(FindWidget("BossPart"));
    for (BasePart* part : m_pParts) {
        if (!part) continue;
        part->retain();
        part->OnHide();
    }

    m_pBottomPart = FindWidget("bottomPart");
    // Both marks carry the same widget name, so each is looked up inside its own tab button or
    // selected picture and not from the window's root.
    for (int i = 0; i < kTabCount; ++i) {
        m_pTabBtns[i] = FindWidget(m_pBottomPart, kTabButtons[i]);
        m_pSelects[i] = FindWidget(m_pBottomPart, kTabSelects[i]);
        m_pBtnMarks[i] = FindWidget(m_pTabBtns[i], "remindMark");
        m_pSelectMarks[i] = FindWidget(m_pSelects[i], "remindMark");
        SetVisible(m_pTabBtns[i], true);
        OnClick(m_pTabBtns[i], [this, i](engine::Ref*) { SelectCentralPart(i); });
        for (engine::Node* hidden : {m_pSelects[i], m_pBtnMarks[i], m_pSelectMarks[i]})
            SetVisible(hidden, false);
    }
    m_slide.Bind(m_pBottomPart, m_pTopPartNode);
    m_pFormationBtn = FindWidget(m_pBottomPart, "FormationBtn");
    OnClick(m_pFormationBtn, [this](engine::Ref* sender) { OnFormationBtnClick(sender); });
    return true;
}

BasePart* FuncWnd::GetPart(int part) const {
    return part >= 0 && part < FUNC_PART_COUNT ? m_pParts[part] : nullptr;
}

void FuncWnd::ForEachPart(const std::function<void(BasePart*)>& call) {
    for (BasePart* part : m_pParts) {
        if (part) call(part);
    }
}

void FuncWnd::OnShow() {
    WndBase::OnShow();
    scheduleUpdate();
    ForEachPart([](BasePart* part) { part->OnHide(); });
    if (BasePart* top = m_pParts[FUNC_PART_TOP]) top->OnShow();
    m_slide.Start();
    if (m_pBuildPart) m_pBuildPart->InitCell();
    SetVisible(m_pFormationBtn, GuidManager::IsGuidOver());
    HideField(true);
    // The build panel has its cells from InitCell and is shown here before its snap position is
    // read, and the world layer is then set straight to that x.
    SelectCentralPart(FUNC_PART_BUILD);
    GameScene* scene = GameScene::GetInstance();
    if (scene && m_pBuildPart)
        scene->GetLayer(SCENE_LAYER_WORLD)->setPosition(engine::Vec2(m_pBuildPart->GetSnapToCellPosX(), 0));
    UIRemindManager::GetInstance()->AddCallBack(
        this, [this](int type, int subType, bool on) { OnRemind(type, subType, on); });
}

void FuncWnd::OnHide() {
    WndBase::OnHide();
    unscheduleUpdate();
    HideField(false);
    ForEachPart([](BasePart* part) { part->OnHide(); });
    UIRemindManager::GetInstance()->RemoveCallBack(this);
}

// Visibility is set on every entry alike, so bringing the field back shows all towers and bases
// whatever their state was before.
void FuncWnd::HideField(bool hide) {
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return;
    for (const auto& entry : scene->GetAllTower()) entry.second->setVisible(!hide);
    for (const auto& entry : scene->GetAllBase()) entry.second->setVisible(!hide);
    PauseFieldTowers(hide);
}

// Tab numbers index m_pParts directly, so the loop stops before the top bar at 4 and leaves it
// alone. With i = 2 the boss panel gets OnShow, the other three get OnHide, and only tab 2 swaps
// its button for the selected picture. Selecting the tab that is already open runs its OnShow
// again.
void FuncWnd::SelectCentralPart(int i) {
    for (int j = 0; j < kTabCount; ++j) {
        if (BasePart* part = m_pParts[j]) {
            if (j == i) {
                part->OnShow();
            } else {
                part->OnHide();
            }
        }
        SetVisible(m_pTabBtns[j], j != i);
        SetVisible(m_pSelects[j], j == i);
    }
    SetVisible(m_pFormationBtn, i == FUNC_PART_BUILD && GuidManager::IsGuidOver());
}

bool FuncWnd::IsPartVisible(int i) {
    BasePart* part = GetPart(i);
    return part && part->IsVisible();
}

bool FuncWnd::IsBuildPartSubPartVisible(int i) {
    return m_pBuildPart && m_pBuildPart->IsPartVisible(i);
}

BasePart* FuncWnd::GetPartSubPart(int part, int sub) {
    BasePart* owner = GetPart(part);
    return owner ? owner->GetSubPart(sub) : nullptr;
}

void FuncWnd::OnReturnBtnClickCallback(engine::Ref*) {
    auto* shop = static_cast<ShopPart*>(m_pParts[FUNC_PART_SHOP]);
    // While the shop is rolling the request is dropped, for the return key as well, since
    // OnReturnKey comes through here and still reports the key as handled.
    if (shop && shop->IsRolling()) return;
    m_slide.Away([] {
        UIManager::GetInstance()->HideWndByType(WND_FUNC);
        UIManager::GetInstance()->ShowWndByType(WND_BATTLE);
    });
}

bool FuncWnd::OnReturnKey() {
    OnReturnBtnClickCallback(nullptr);
    return true;
}

void FuncWnd::OnFormationBtnClick(engine::Ref*) {
    UIManager::GetInstance()->ShowWndByType(WND_FORMATION);
}

// Two names are routed and not broadcast: "upgradeSceneSuc" opens the technology tab first and
// then reaches that panel alone, and "changeToBoss" only switches the tab. Other names go to every
// panel, hidden ones included.
void FuncWnd::OnMsg(const std::string& name, int a, int b) {
    if (name == "upgradeSceneSuc") {
        SelectCentralPart(FUNC_PART_TECH);
        if (BasePart* tech = m_pParts[FUNC_PART_TECH]) tech->OnMsg(name, a, b);
        return;
    }
    if (name == "changeToBoss") {
        SelectCentralPart(FUNC_PART_BOSS);
        return;
    }
    ForEachPart([&](BasePart* part) { part->OnMsg(name, a, b); });
}

void FuncWnd::OnMsg(const std::string& name, void* data) {
    ForEachPart([&](BasePart* part) { part->OnMsg(name, data); });
}

void FuncWnd::OnHandleLocalizeEvent(engine::EventCustom* event) {
    WndBase::OnHandleLocalizeEvent(event);
    ForEachPart([](BasePart* part) { part->OnMsg("UpdateLocalizeWidget", 0, 0); });
}

void FuncWnd::update(float dt) {
    m_slide.Step(dt);
    ForEachPart([dt](BasePart* part) { part->update(dt); });
}

// The tab is the distance from REMIND_BUILD, so REMIND_BUILD + 2 marks tab 2; types outside the
// four tabs are ignored. Both marks are set because SelectCentralPart shows either the button or
// the selected picture, and the dot must survive the change.
void FuncWnd::OnRemind(int type, int, bool on) {
    int tab = type - REMIND_BUILD;
    if (tab < 0 || tab >= kTabCount) return;
    SetRemindMark(m_pBtnMarks[tab], on);
    SetRemindMark(m_pSelectMarks[tab], on);
}

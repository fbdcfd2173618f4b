/*
 * Keeps the battle HUD current by polling. Each frame update reads the save record and the battle
 * scene, and money, tickets, income and energy are compared with the value last shown, so their
 * widgets change only when the value does. init finds the widgets by name and stores the home
 * positions of the two panels; OnShow slides them in from outside and OnHide slides them out
 * again. Frame updates and the remind callback are switched on in OnShow and off in OnHide. The
 * two buttons leave the HUD through SwitchTo.
 */
#include "panels/battle_wnd.h"

#include <algorithm>
#include <string>

#include "app/game_scene.h"
#include "common/sound_manager.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "data/shop_config.h"
#include "engine/actions/action_interval.h"
#include "engine/ui/loading_bar.h"
#include "online/energy_manager.h"
#include "online/net_manager.h"
#include "panels/panel_tools.h"
#include "panels/ui_remind_manager.h"
#include "tutorial/guid_manager.h"
#include "ui/ui_manager.h"

using namespace panel_tools;

namespace {

// The coin bar turns into the warning bar at this share of the coin cap.
const float kWarnPercent = 80;
// Time between two refresh animations of the best-income badge.
const float kBadgeInterval = 0.1f;
const float kSlideTime = 0.3f;
// A y for the bottom part and, on the next line, an x for the barn part: where each starts when
// shown and ends when hidden.
const float kBottomAway = -60;
const float kBarnAway = -170;
// The badge label is looked up by this tag instead of a stored pointer, because RefreshBadge keeps
// replacing the node.
const int kBadgeLabelTag = 1;

// The funnel event a button sends in the tutorial's first step.
void CountFirstStepClick(const char* key) {
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    if (record && record->m_nGuidStep == GUID_STEP_TOUCH_SCREEN_AND_COLLECT)
        NetManager::GetInstance()->sendEvent(NET_EVENT_COUNT, key, "1");
}

// Old actions are stopped first, so a hide can interrupt an unfinished show, or the reverse,
// without two moves pulling at the same node.
void SlideTo(engine::Node* node, engine::Vec2 to) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(engine::MoveTo::create(kSlideTime, to));
}

}  // namespace

bool BattleWnd::init(const WndSpec& row) {
    if (!WndBase::init(row)) return false;
    m_pBottomPart = FindWidget("BottomPart");
    m_pFuncBtn = FindWidget(m_pBottomPart, "FuncBtn");
    m_pSocialBtn = FindWidget(m_pBottomPart, "SocialBtn");
    m_pFuncMark = FindWidget(m_pFuncBtn, "remindMark");
    m_pSocialMark = FindWidget(m_pSocialBtn, "remindMark");
    m_pBarnPart = FindWidget("BarnPart");
    m_pMoneyText = FindWidget(FindWidget(m_pBarnPart, "CoinFlag"), "Num");
    m_pTicketText = FindWidget(FindWidget(m_pBarnPart, "TicketFlag"), "Num");
    m_pDpsText = FindWidget(FindWidget(m_pBarnPart, "DPSFlag"), "Num");
    m_pCoinNumText = FindWidget(m_pBarnPart, "CoinNum");
    m_pBarnBar = FindWidget<engine::ui::LoadingBar>(m_pBarnPart, "BarnBar");
    m_pBarnWarnBar = FindWidget<engine::ui::LoadingBar>(m_pBarnPart, "BarnWarnBar");
    engine::Node* steal = FindWidget(m_pBarnPart, "StealFlag");
    // Widget names count from 1 and the arrays from 0, so m_pHands[4] is "Hand5".
    for (int i = 0; i < kEnergyHands; ++i) {
        m_pHands[i] = FindWidget(steal, "Hand" + std::to_string(i + 1));
        m_pHandDarks[i] = FindWidget(steal, "HandDark" + std::to_string(i + 1));
    }
    m_pAnimalToCoinPart = FindWidget("AnimalToCoinPart");
    m_pMaxDpsNode = FindWidget("MaxDpsNode");
    m_pTalkBg = FindWidget("TalkBg");

    OnTouchEnded(m_pFuncBtn, [this](engine::Ref* sender) { OnFuncBtnClick(sender); });
    OnTouchEnded(m_pSocialBtn, [this](engine::Ref* sender) { OnSocialCBtnClick(sender); });
    for (engine::Node* hidden : {m_pFuncMark, m_pSocialMark, m_pAnimalToCoinPart, m_pMaxDpsNode, m_pTalkBg})
        SetVisible(hidden, false);
    if (engine::Node* label = FindWidget(m_pMaxDpsNode, "Num")) {
        label->setVisible(false);
        label->setTag(kBadgeLabelTag);
    }
    // Read once here, before OnShow first moves the panels away; later slides and shakes go back
    // to these positions.
    if (m_pBarnPart) m_barnHome = m_pBarnPart->getPosition();
    if (m_pBottomPart) m_bottomHome = m_pBottomPart->getPosition();
    return true;
}

void BattleWnd::OnShow() {
    WndBase::OnShow();
    scheduleUpdate();
    if (m_pBottomPart) {
        m_pBottomPart->setPositionY(kBottomAway);
        SlideTo(m_pBottomPart, m_bottomHome);
    }
    if (m_pBarnPart) {
        m_pBarnPart->setPositionX(kBarnAway);
        SlideTo(m_pBarnPart, m_barnHome);
    }
    SetVisible(m_pBarnBar, true);
    SetVisible(m_pBarnWarnBar, false);
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    // The badge appears only for an income above the best already in the record; without a record
    // it starts from 0.
    m_llBadgeBest = record ? record->m_llMaxDps : 0;
    UIRemindManager::GetInstance()->AddCallBack(
        this, [this](int type, int subType, bool on) { OnRemind(type, subType, on); });
}

void BattleWnd::OnHide() {
    WndBase::OnHide();
    unscheduleUpdate();
    SlideTo(m_pBottomPart, engine::Vec2(m_bottomHome.x, kBottomAway));
    SlideTo(m_pBarnPart, engine::Vec2(kBarnAway, m_barnHome.y));
    UIRemindManager::GetInstance()->RemoveCallBack(this);
}

void BattleWnd::OnMsg(const std::string&, int, int) {
    if (!isVisible() || !m_pBarnPart) return;
    // A shake may arrive during the slide-in or during another shake. Putting the panel back at
    // its home first keeps it from shaking around a halfway position.
    m_pBarnPart->stopAllActions();
    m_pBarnPart->setPosition(m_barnHome);
    RunNamedAction(m_pBarnPart, "ui_BattleWnd_Shake");
}

void BattleWnd::update(float dt) {
    GameScene* scene = GameScene::GetInstance();
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(true, true);
    // UpdateCoinBar takes the scene without a check of its own and relies on this one.
    if (!scene || !record) return;
    UpdateMoney(record->m_llMoney, record->m_nTicket);
    int64_t income = scene->GetCurDPS();
    if (income != m_llShownDps) {
        m_llShownDps = income;
        SetText(m_pDpsText, GetMoneyString(income));
    }
    UpdateBadge(income, dt);
    UpdateCoinBar();
    UpdateEnergy();
}

void BattleWnd::UpdateMoney(int64_t money, int32_t tickets) {
    // The shown copies start at -1, so a balance of 0 is still written on the first frame.
    if (money != m_llShownMoney) {
        m_llShownMoney = money;
        SetText(m_pMoneyText, GetMoneyString(money));
    }
    if (tickets != m_nShownTicket) {
        m_nShownTicket = tickets;
        SetText(m_pTicketText, std::to_string(tickets));
    }
}

// Gets past the first line only on frames with a new best, so the timer counts only those. The
// first new best pops the badge up; later ones just change the text until the interval has run
// out, then RefreshBadge plays. At 0.016 s a frame, six rising frames leave 0.004 s and change the
// text, and the seventh refreshes.
void BattleWnd::UpdateBadge(int64_t income, float dt) {
    if (!m_pMaxDpsNode || income <= m_llBadgeBest) return;
    // Leaves before the best is stored, so an income under the minimum does not raise the bar for
    // later ones.
    if (income < DataCenter::GetInstance()->GetMiscConfig()->showMaxDPSMin) return;
    m_llBadgeBest = income;
    engine::Node* label = m_pMaxDpsNode->getChildByTag(kBadgeLabelTag);
    if (!m_pMaxDpsNode->isVisible()) {
        m_fBadgeTimer = kBadgeInterval;
        RunNamedAction(label, "MaxTextDpsUpdate");
        m_pMaxDpsNode->setVisible(true);
        m_pMaxDpsNode->setScale(0.1f);
        RunNamedAction(m_pMaxDpsNode, "MaxDpsShow");
        SetVisible(label, true);
        SetText(label, GetMoneyString(m_llBadgeBest));
        return;
    }
    m_fBadgeTimer -= dt;
    if (m_fBadgeTimer > 0) {
        SetText(label, GetMoneyString(m_llBadgeBest));
        return;
    }
    m_fBadgeTimer = kBadgeInterval;
    RefreshBadge();
}

// The old label flies out and a clone with the new best takes its place.
void BattleWnd::RefreshBadge() {
    RestartNamedAction(m_pMaxDpsNode, "MaxDpsUpdate");
    auto* label = dynamic_cast<engine::ui::Widget*>(m_pMaxDpsNode->getChildByTag(kBadgeLabelTag));
    if (!label) return;
    // Giving up the tag makes the next lookup find the clone and not this label, which is still
    // flying out.
    label->setTag(0);
    engine::ui::Widget* fresh = label->clone();
    if (fresh) {
        fresh->setTag(kBadgeLabelTag);
        SetText(fresh, GetMoneyString(m_llBadgeBest));
        fresh->setPosition(label->getPosition());
        m_pMaxDpsNode->addChild(fresh);
        RunNamedAction(fresh, "MaxTextDpsUpdate");
    }
    RestartNamedAction(label, "OldMaxTextDpsOut");
}

void BattleWnd::UpdateCoinBar() {
    GameScene* scene = GameScene::GetInstance();
    int cur = scene->GetCurCoinNum();
    int cap = scene->GetMaxCoinNum();
    // A cap of 0 counts as full. 39 coins of 50 give 78 and the normal bar; 40 of 50 give 80,
    // which already shows the warning bar.
    float percent = cap > 0 ? static_cast<float>(cur) / static_cast<float>(cap) * 100.0f : 100.0f;
    // Both bars get the value, so the one that becomes visible below is already filled correctly.
    for (engine::ui::LoadingBar* bar : {m_pBarnBar, m_pBarnWarnBar}) {
        if (bar) bar->setPercent(percent);
    }
    SetVisible(m_pBarnBar, percent < kWarnPercent);
    SetVisible(m_pBarnWarnBar, percent >= kWarnPercent);
    SetText(m_pCoinNumText,
            LocalizedFormat("misc_CoinNum", {LocalizedArg::Int(cur), LocalizedArg::Int(cap)}));
}

void BattleWnd::UpdateEnergy() {
    int units = EnergyManager::GetInstance()->GetCurEnergyUnitNum();
    if (units == m_nShownEnergy) return;
    m_nShownEnergy = units;
    // Units light the hands from the fifth down.
    for (int k = 0; k < kEnergyHands; ++k) {
        // Two units light m_pHands[4] and m_pHands[3] and darken the other three; more than five
        // units light all five.
        bool lit = k < std::min(units, kEnergyHands);
        SetVisible(m_pHands[kEnergyHands - 1 - k], lit);
        SetVisible(m_pHandDarks[kEnergyHands - 1 - k], !lit);
    }
}

// The HUD is hidden before the other window is asked for, so a caller that gets false has to bring
// it back if it should stay on screen.
bool BattleWnd::SwitchTo(int type) {
    SoundManager::GetInstance()->PlayEffect("click");
    UIManager* windows = UIManager::GetInstance();
    windows->HideWndByID(GetWndID());
    return windows->ShowWndByType(type) != -1;
}

void BattleWnd::OnFuncBtnClick(engine::Ref*) {
    SwitchTo(WND_FUNC);
    CountFirstStepClick("BuildClickNum");
}

void BattleWnd::OnSocialCBtnClick(engine::Ref*) {
    // Until the social window exists the HUD comes back at once.
    if (!SwitchTo(WND_SOCIAL)) UIManager::GetInstance()->ShowWndByID(GetWndID());
    CountFirstStepClick("SocialClickNum");
}

void BattleWnd::OnRemind(int type, int, bool on) {
    if (type == REMIND_FUNC) SetRemindMark(m_pFuncMark, on);
    if (type == REMIND_SOCIAL) SetRemindMark(m_pSocialMark, on);
}

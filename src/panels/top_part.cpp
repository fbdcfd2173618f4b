/*
 * Finds the bar's widgets, slides the bar into place and keeps its numbers current. OnShow lifts
 * the root above its resting height, and update then lowers it frame by frame while refreshing the
 * content. OnUpdateContent compares the saved values with the last drawn ones and sets a widget
 * only when they differ.
 */
#include "panels/top_part.h"

#include <string>

#include "common/sound_manager.h"
#include "common/tools.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "engine/scene/node.h"
#include "online/analytics_manager.h"
#include "online/energy_manager.h"
#include "online/net_manager.h"
#include "online/social_manager.h"
#include "panels/panel_tools.h"
#include "tutorial/guid_manager.h"
#include "ui/wnd_base.h"

using namespace panel_tools;

namespace {

// How far above its place the bar starts sliding in.
const float kSlideFrom = 100;

}  // namespace

TopPart* TopPart::create(engine::Node* root) {
    return engine::create<TopPart>(root);
}

bool TopPart::init(engine::Node* root) {
    if (!root) return false;
    FindWidgets(root, "StealIconDark");
    // Read once, before OnShow can move the root; a height taken in mid-slide would shift the
    // resting place.
    m_fHomeY = root->getPositionY();
    OnTouchEnded(m_pReturnBtn, [this](engine::Ref* sender) { OnReturnBtnClick(sender); });
    OnTouchEnded(m_pShareBtn, [this](engine::Ref* sender) { OnShareBtnClick(sender); });
    return true;
}

void TopPart::FindWidgets(engine::Node* root, const char* shadowName) {
    m_pRoot = root;
    m_pShareBtn = WndBase::FindWidget(root, "ShareBtn");
    m_pBoard = WndBase::FindWidget(root, "ResBoardBg");
    m_pMoneyText = WndBase::FindWidget(root, "MoneyText");
    m_pTicketText = WndBase::FindWidget(root, "TicketText");
    m_pMoneyIcon = WndBase::FindWidget(root, "MoneyIcon");
    m_pTicketIcon = WndBase::FindWidget(root, "TicketIcon");
    for (int k = 0; k < kEnergyIcons; ++k) {
        m_pEnergyIcons[k] = WndBase::FindWidget(root, "StealIcon" + std::to_string(k + 1));
        m_pEnergyShadows[k] = WndBase::FindWidget(root, shadowName + std::to_string(kEnergyIcons - k));
    }
    m_pReturnBtn = WndBase::FindWidget(root, "ReturnBtn");
}

void TopPart::OnShow() {
    m_bSliding = true;
    m_pRoot->setPositionY(m_fHomeY + kSlideFrom);
    OnUpdateContent();
    BasePart::OnShow();
}

void TopPart::update(float dt) {
    if (m_bSliding) {
        float y = m_pRoot->getPositionY();
        // The target lies 10 below home, so the bar crosses home in finite time instead of
        // creeping toward it. From 100 above, with dt 0.02, the step is -110 * 5 * 0.02 = -11,
        // leaving 89. The test below ends an overshoot exactly at home.
        y += (m_fHomeY - y - 10) * 5 * dt;
        if (y <= m_fHomeY) {
            y = m_fHomeY;
            m_bSliding = false;
        }
        m_pRoot->setPositionY(y);
    }
    OnUpdateContent();
}

void TopPart::OnUpdateContent() {
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(true, true);
    if (!record) return;
    // The shown values start at -1, so a first balance of 0 is still drawn.
    if (record->m_llMoney != m_llShownMoney) {
        m_llShownMoney = record->m_llMoney;
        SetText(m_pMoneyText, GetMoneyString(m_llShownMoney));
    }
    if (record->m_nTicket != m_nShownTicket) {
        m_nShownTicket = record->m_nTicket;
        SetText(m_pTicketText, std::to_string(m_nShownTicket));
    }
    int units = EnergyManager::GetInstance()->GetCurEnergyUnitNum();
    // Leaves early, so code added below runs only when the energy count has changed.
    if (units == m_nShownEnergy) return;
    m_nShownEnergy = units;
    // With 2 units, slots 0 and 1 are hidden, which are shadows 5 and 4, so the highest-numbered
    // icons light first.
    for (int k = 0; k < kEnergyIcons; ++k) SetVisible(m_pEnergyShadows[k], k >= units);
}

void TopPart::OnReturnBtnClick(engine::Ref* sender) {
    SoundManager::GetInstance()->PlayEffect("click");
    if (m_returnCallback) m_returnCallback(sender);
    // Read after the callback, so a guide step changed by the callback is the one tested.
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    if (record && record->m_nGuidStep == GUID_STEP_TOUCH_SCREEN_AND_COLLECT)
        NetManager::GetInstance()->sendEvent(NET_EVENT_COUNT, "ReturnClickNum", "1");
}

void TopPart::OnShareBtnClick(engine::Ref* sender) {
    SoundManager::GetInstance()->PlayEffect("click");
    if (m_shareCallback) m_shareCallback(sender);
    SocialManager::GetInstance()->NativeShare("Hehe", "", nullptr);
    AnalyticsManager::GetInstance()->putEvent("share", "temp", "temp");
}

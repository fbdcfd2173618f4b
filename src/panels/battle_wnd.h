#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "ui/wnd_base.h"

namespace engine {
class Ref;
namespace ui {
class LoadingBar;
}
}  // namespace engine

// The HUD over the player's own battle: money, tickets, income, how full the field is, the steal energy and
// a best-income badge, with the buttons that open the function and social windows. It reads the player record
// and the battle scene every frame and writes only what changed. It also holds the templates of the money
// pop-up and of the angel's talk bubble, and shakes its coin panel at any message (the field is full).
class BattleWnd : public WndBase {
public:
    static constexpr int kEnergyHands = 5;

    bool init(const WndSpec& row) override;
    void OnShow() override;
    void OnHide() override;
    void OnMsg(const std::string& name, int a, int b) override;
    using WndBase::OnMsg;
    void update(float dt) override;

    void OnFuncBtnClick(engine::Ref* sender);
    void OnSocialCBtnClick(engine::Ref* sender);
    // Red dots of the two buttons (REMIND_FUNC, REMIND_SOCIAL).
    void OnRemind(int type, int subType, bool on);

    engine::Node* GetMaxDpsNode() const { return m_pMaxDpsNode; }
    float GetBadgeTimer() const { return m_fBadgeTimer; }

private:
    void UpdateMoney(int64_t money, int32_t tickets);
    void UpdateBadge(int64_t income, float dt);
    void RefreshBadge();
    void UpdateCoinBar();
    void UpdateEnergy();
    // Hides this window and shows the one of the type; false when that one could not be shown.
    bool SwitchTo(int type);

    engine::Node* m_pFuncBtn = nullptr;
    engine::Node* m_pFuncMark = nullptr;
    engine::Node* m_pSocialBtn = nullptr;
    engine::Node* m_pSocialMark = nullptr;
    engine::Node* m_pBottomPart = nullptr;
    engine::Node* m_pBarnPart = nullptr;
    engine::Node* m_pMoneyText = nullptr;
    engine::Node* m_pTicketText = nullptr;
    engine::Node* m_pDpsText = nullptr;
    engine::Node* m_pCoinNumText = nullptr;
    engine::ui::LoadingBar* m_pBarnBar = nullptr;
    engine::ui::LoadingBar* m_pBarnWarnBar = nullptr;
    engine::Node* m_pHands[kEnergyHands] = {};
    engine::Node* m_pHandDarks[kEnergyHands] = {};
    engine::Node* m_pAnimalToCoinPart = nullptr;
    engine::Node* m_pMaxDpsNode = nullptr;
    engine::Vec2 m_barnHome;
    engine::Vec2 m_bottomHome;
    int64_t m_llShownMoney = -1;
    int32_t m_nShownTicket = -1;
    int64_t m_llShownDps = -1;
    int32_t m_nShownEnergy = -1;
    int64_t m_llBadgeBest = 0;
    float m_fBadgeTimer = 0;
    engine::Node* m_pTalkBg = nullptr;
};

#pragma once

#include "panels/prize_tips_info.h"
#include "ui/wnd_base.h"

// The pop-up card that announces a prize: a new tower, a tower copy, money, tickets, a bonus. The caller
// shows the window and then sends it an sPrizeTipsInfo; a tap on the backdrop closes it once its lock has run
// out.
class PrizeTipsWnd : public WndBase {
public:
    static constexpr float kShowLock = 0.5f;
    static constexpr float kHideLock = 2.0f;

    bool init(const WndSpec& row) override;
    void OnShow() override;
    void OnHide() override;
    void OnMsg(const std::string& name, void* record) override;
    using WndBase::OnMsg;
    bool OnReturnKey() override { return true; }
    void update(float dt) override;
    void OnGreyBgClick();

    float GetCloseLock() const { return m_fCloseLock; }
    // The part shown for a prize kind; null for none.
    engine::Node* GetPart(int prizeType) const;

private:
    void FillTower(engine::Node* part, int towerID);

    engine::Node* m_pRoot2 = nullptr;  // the card ("root")
    engine::Node* m_pHaloBack = nullptr;
    engine::Node* m_pHaloFront = nullptr;
    engine::Node* m_pParts[PRIZE_NONE] = {};
    float m_fCloseLock = 0;
};

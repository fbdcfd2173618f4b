#pragma once

#include "engine/base/geometry.h"
#include "ui/wnd_base.h"

namespace engine {
namespace ui {
class LoadingBar;
class Text;
}  // namespace ui
}  // namespace engine
class Boss;

// The fight window over the field during a boss stage: the boss's HP bar flying in once the boss has
// arrived, the fight time pulsing through its last 20 seconds, the three battle-item buttons and the leave
// button with its confirm dialog.
class BossBattleWnd : public WndBase {
public:
    static const float s_fItemBtnShowTime;
    static const float s_fHPFlyToTopTime;
    static const float s_fHPExpandTime;
    static const float s_fTimeShowDelayTime;
    static const float s_fTimeToWarn;

    bool init(const WndSpec& row) override;
    void OnShow() override;
    void OnHide() override;
    void update(float dt) override;

    // The HP bar from the first boss of the field.
    void OnUpdateContent();
    void OnItemBtnClick(int index);
    void OnReturnBtnClick();

    int GetHPBand() const { return m_nHPBand; }
    float GetHPPercent() const { return m_fHPPercent; }
    bool IsHPAppeared() const { return m_bHPAppeared; }
    float GetLastWarnTime() const { return m_fLastWarnTime; }

private:
    // The first boss of the field that still exists; null when there is none.
    static Boss* FirstBoss();
    void TopHPAppear(Boss* boss);
    void BottomItemAppear();
    void ShowItemIcons();
    void PlaceWings();

    engine::Node* m_pTopPart = nullptr;
    engine::Node* m_pBottomPart = nullptr;
    engine::Node* m_pHPBg = nullptr;
    engine::ui::LoadingBar* m_pHPProgress = nullptr;
    engine::Node* m_pLeftWingPos = nullptr;
    engine::Node* m_pRightWingPos = nullptr;
    engine::Node* m_pLeftWing = nullptr;
    engine::Node* m_pRightWing = nullptr;
    engine::Node* m_pReturnBtn = nullptr;
    engine::Node* m_pTimeBg = nullptr;
    engine::ui::Text* m_pTimeText = nullptr;
    engine::Node* m_pItemBtn[3] = {};
    engine::Node* m_pItemNode[3] = {};
    engine::Vec2 m_vHPHome;
    float m_fItemBtnY = 0;
    float m_fHPPercent = 100;
    int m_nHPBand = 0;
    bool m_bHPAppeared = false;
    float m_fLastWarnTime = 999.0f;
};

/*
 * Holds the boss window table and two small helpers for tap handling and restarting effect actions
 * on window nodes.
 */
#include "boss/boss_windows.h"

#include "boss/boss_battle_wnd.h"
#include "boss/boss_result_wnd.h"
#include "common/sound_manager.h"
#include "effects/particle_manager.h"
#include "engine/ui/widget.h"

const std::vector<WndSpec>& BossWindows() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<WndSpec> kWindows = {
        {WND_BOSS_BATTLE, "UI/BossBattleWnd.csb", kWndGreyAlpha, true, &MakeWnd<BossBattleWnd>},
        {WND_BOSS_RESULT, "UI/BossResultWnd.csb", kWndGreyAlpha, true, &MakeWnd<BossResultWnd>},
    };
    return kWindows;
}

void OnBossTap(engine::Node* widget, std::function<void()> action) {
    auto* target = dynamic_cast<engine::ui::Widget*>(widget);
    if (!target) return;
    // The listener holds its own copy of the action, so the caller's may go away.
    target->addTouchEventListener([action](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::ENDED) return;
        SoundManager::GetInstance()->PlayEffect("click");
        action();
    });
}

void RunBossAction(engine::Node* node, const char* id) {
    if (!node) return;
    // Runs before the lookup, so an id that yields no action still leaves the node stopped.
    node->stopAllActions();
    if (engine::Action* action = ParticleManager::GetInstance()->GeneralAction(id, nullptr))
        node->runAction(action);
}

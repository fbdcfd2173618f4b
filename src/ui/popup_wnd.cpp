/*
 * Drives the life of a pop-up box. A derived Popup calls PopIn and StartPopup, update counts the
 * tap lock down, and Close stores the result and goes through OnHide to Finish, which removes the
 * box and calls the derived Answer.
 */
#include "ui/popup_wnd.h"

#include "common/sound_manager.h"
#include "effects/particle_manager.h"
#include "engine/actions/action.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/ui/widget.h"
#include "ui/localize_manager.h"

const float PopupWnd::kInputLockSeconds = 0.3f;

namespace {

// Null when the manager's result is not a finite-time action.
engine::FiniteTimeAction* NamedAction(const char* id) {
    return dynamic_cast<engine::FiniteTimeAction*>(
        ParticleManager::GetInstance()->GeneralAction(id, nullptr));
}

}  // namespace

bool PopupWnd::init(const WndSpec& row) {
    if (!WndBase::init(row)) return false;
    setVisible(false);
    return true;
}

void PopupWnd::PopIn(engine::Node* panel) {
    m_pCurPanel = panel;
    if (!panel) return;
    panel->setVisible(true);
    panel->stopAllActions();
    panel->setScale(0);
    if (engine::Action* show = NamedAction("ui_PopShow")) panel->runAction(show);
}

void PopupWnd::StartPopup() {
    m_fInputLock = kInputLockSeconds;
    // The lock runs down only in update, so without this the buttons would stay locked.
    scheduleUpdate();
    setVisible(true);
}

void PopupWnd::update(float dt) {
    m_fInputLock -= dt;
}

void PopupWnd::OnTap(engine::Node* widget, std::function<void()> action) {
    auto* target = dynamic_cast<engine::ui::Widget*>(widget);
    if (!target) return;
    bool isButton = target->getDescription() == "Button";
    target->addTouchEventListener([action, isButton](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::ENDED) return;
        if (isButton) SoundManager::GetInstance()->PlayEffect("click");
        action();
    });
}

bool PopupWnd::OnReturnKey() {
    Close(false);
    return true;
}

void PopupWnd::Close(bool result) {
    m_bResult = result;
    OnHide();
}

void PopupWnd::OnHide() {
    engine::FiniteTimeAction* hide = m_pCurPanel ? NamedAction("ui_PopHide") : nullptr;
    // With no panel or no pop-out action the caller is answered at once, inside the call that
    // closed the box.
    if (!hide) {
        if (m_pCurPanel) m_pCurPanel->stopAllActions();
        Finish();
        return;
    }
    // This also drops a pop-out already under way, so closing twice restarts the animation instead
    // of running Finish twice.
    m_pCurPanel->stopAllActions();
    m_pCurPanel->runAction(engine::Sequence::create(hide, engine::CallFunc::create([this] { Finish(); })));
}

void PopupWnd::Finish() {
    // The box may be shown again from inside the answer; keep it alive across its removal.
    retain();
    setVisible(false);
    unscheduleUpdate();
    // Taken off before Answer, so a callback that shows the box again does not have it removed
    // afterwards.
    removeFromParentAndCleanup(false);
    Answer();
    release();
}

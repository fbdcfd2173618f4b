#pragma once

#include <functional>
#include <string>

#include "ui/wnd_base.h"

namespace engine {
class Node;
namespace ui {
class Widget;
}
}  // namespace engine

// The base of the confirm and input boxes: a panel that pops in with "ui_PopShow", taps ignored for the
// first 0.3 s, and a close that pops the panel out with "ui_PopHide", takes the window off the canvas and
// only then answers the caller once.
class PopupWnd : public WndBase {
public:
    // Starts hidden.
    bool init(const WndSpec& row) override;
    // Showing the window by type alone leaves it hidden; only a popup shows it.
    void OnShow() override {}
    // Closes with the result as it stands.
    void OnHide() override;
    // The back key closes the box with false, at any time.
    bool OnReturnKey() override;
    void update(float dt) override;

    // Whether a popup's answer is still owed to its caller.
    virtual bool IsAnswerPending() const = 0;

    static const float kInputLockSeconds;

protected:
    // Shows the panel and pops it in (panel may be null: nothing to show).
    void PopIn(engine::Node* panel);
    // Locks taps, starts the lock's clock and shows the window.
    void StartPopup();
    bool IsUnlocked() const { return m_fInputLock <= 0; }
    void Close(bool result);
    // Calls action on the ended tap of the named widget, after the click sound when the widget is a button.
    void OnTap(engine::Node* widget, std::function<void()> action);
    // Gives the result to the popup's caller; called once per popup.
    virtual void Answer() = 0;

    engine::Node* m_pCurPanel = nullptr;
    bool m_bResult = false;
    float m_fInputLock = 0;

private:
    void Finish();
};

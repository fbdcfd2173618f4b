#pragma once

#include "ui/wnd_base.h"

// The logo window of the first scene: the logo picture, the version and, once the game is set up, the hint
// to tap.
class LogoWnd : public WndBase {
public:
    bool init(const WndSpec& row) override;
    // Any message shows the tap hint (the start-up chain sends one when it has succeeded).
    void OnMsg(const std::string& name, int a, int b) override;
    using WndBase::OnMsg;

private:
    void ShowTapHint();
};

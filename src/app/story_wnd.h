#pragma once

#include "ui/wnd_base.h"

// The story window over the intro comic: its skip button goes straight to the player's own world.
class StoryWnd : public WndBase {
public:
    bool init(const WndSpec& row) override;
    void OnMsg(const std::string&, int, int) override {}
    using WndBase::OnMsg;

private:
    void OnSkip();
};

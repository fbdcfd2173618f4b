/*
 * Places the skip button of the story window and handles its tap: a click sound, a step event,
 * then the change to the player's world. A layout without "SkipBtn" still opens, just without a
 * way to skip.
 */
#include "app/story_wnd.h"

#include "common/sound_manager.h"
#include "engine/app/director.h"
#include "engine/ui/widget.h"
#include "online/client_manager.h"
#include "online/net_manager.h"

using namespace engine;

namespace {

const float kSkipFromRight = 62.0f;
const float kSkipFromTop = 18.0f;

}  // namespace

bool StoryWnd::init(const WndSpec& row) {
    if (!WndBase::init(row)) return false;
    if (auto* skip = FindWidget<ui::Widget>("SkipBtn")) {
        Size win = Director::getInstance()->getWinSize();
        // Measured from the top right corner: a 1600 x 900 window puts the button at (1538, 882).
        skip->setPosition(Vec2(win.width - kSkipFromRight, win.height - kSkipFromTop));
        skip->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
            if (type == ui::Widget::TouchEventType::ENDED) OnSkip();
        });
    }
    return true;
}

void StoryWnd::OnSkip() {
    SoundManager::GetInstance()->PlayEffect("click");
    NetManager::GetInstance()->sendEvent(NET_EVENT_STEP, "SkipStory", "1");
    ClientManager::GetInstance()->GoToMyGame();
}

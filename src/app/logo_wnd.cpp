/*
 * Scales the logo background to the window height and fills in the version at init, then waits for
 * a message to put up the pulsing tap hint. Widgets are looked up by name, and a missing one is
 * skipped.
 */
#include "app/logo_wnd.h"

#include "data/data_center.h"
#include "effects/particle_manager.h"
#include "engine/app/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/text.h"
#include "online/analytics_manager.h"

using namespace engine;

namespace {

const float kLogoDesignHeight = 1280.0f;
const float kTipsHeightShare = 0.45f;

}  // namespace

bool LogoWnd::init(const WndSpec& row) {
    if (!WndBase::init(row)) return false;
    float height = Director::getInstance()->getWinSize().height;
    // One factor serves both axes, so proportions hold: a height of 1920 gives 1920 / 1280 = 1.5.
    if (Node* bg = FindWidget("bg")) bg->setScale(height / kLogoDesignHeight);
    if (auto* version = FindWidget<ui::Text>("versionText")) {
        version->setString("v" + AnalyticsManager::GetInstance()->GetVersion());
    }
    return true;
}

void LogoWnd::OnMsg(const std::string&, int, int) {
    ShowTapHint();
}

void LogoWnd::ShowTapHint() {
    Node* tips = FindWidget("TipsNode");
    if (!tips) return;
    // Old children and actions go first, so a repeated message replaces the hint and doesn't stack
    // a second pulse.
    tips->removeAllChildren();
    tips->setPositionY(kTipsHeightShare * Director::getInstance()->getWinSize().height);
    tips->stopAllActions();
    if (Action* pulse = ParticleManager::GetInstance()->GeneralAction("ui_LogoWnd_Tips", nullptr)) {
        tips->runAction(pulse);
    }
    if (Sprite* hint = Sprite::create(DataCenter::GetInstance()->GetStringResInfo("LogoClickDesc"))) {
        hint->setPosition(0, 0);
        tips->addChild(hint);
    }
}

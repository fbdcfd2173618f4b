/*
 * Starts the game and passes application events on to the managers. Launching prepares the view
 * and its design size, connects the folders' windows and callbacks, and then runs the logo scene.
 * Going to the background stops the animation before the managers are told, and returning starts
 * it again before they are.
 */
#include "app/game_app.h"

#include "app/app_windows.h"
#include "app/game_scene.h"
#include "app/logo_scene.h"
#include "app/mid_scene.h"
#include "boss/boss_windows.h"
#include "common/sound_manager.h"
#include "engine/app/director.h"
#include "engine/app/gl_view.h"
#include "engine/base/log.h"
#include "online/client_manager.h"
#include "online/net_manager.h"
#include "online/offline_prize_manager.h"
#include "online/online_windows.h"
#include "panels/panel_windows.h"
#include "ui/ui_manager.h"
#include "ui/ui_windows.h"
#include "world/angle_manager.h"

using namespace engine;

namespace {

// Screens relatively wider than this get the short design height, stretched to fit.
const float kTallScreenRatio = 1.6f;

// The window table of each folder that has windows.
const std::vector<WndSpec>& (*const kWindowTables[])() = {&UiWindows, &AppWindows, &PanelWindows,
                                                          &BossWindows, &OnlineWindows};

}  // namespace

void GameApp::initGLContextAttrs() {
    GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    GLView::setGLContextAttrs(attrs);
}

bool GameApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    // A view that the director already has is kept; one is created only when there is none.
    if (!view) {
        view = GLView::create("TarrowProject");
        director->setOpenGLView(view);
    }
    director->setAnimationInterval(1.0 / 60.0);
    const Size& frame = view->getFrameSize();
    // A 768 x 1024 frame has ratio 1.33 and is stretched from 480 x 768; a 480 x 800 frame has
    // 1.67 and takes the fixed-width design.
    if (frame.height / frame.width < kTallScreenRatio) {
        view->setDesignResolutionSize(480, 768, ResolutionPolicy::EXACT_FIT);
    } else {
        view->setDesignResolutionSize(480, 900, ResolutionPolicy::FIXED_WIDTH);
    }
    // Must come before the first scene runs, so that the window tables and callbacks are in place
    // when it starts.
    ConnectFolders();
    director->runWithScene(LogoScene::create());
    return true;
}

void GameApp::ConnectFolders() {
    for (auto table : kWindowTables) UIManager::GetInstance()->RegisterWindows(table());
    ClientManager::GetInstance()->SetGoToMyGameScene(&MidScene::ChangeToGameScene);
    // The scene is looked up at each check, not captured, so the answer follows whichever game
    // scene exists then. It is false with no scene or while its enter transition is still running.
    OfflinePrizeManager::GetInstance()->SetSceneReadyCheck([] {
        const GameScene* scene = GameScene::GetInstance();
        return scene && scene->IsEnterTransitionDidFinish();
    });
}

void GameApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    SoundManager::GetInstance()->OnEnterBackground();
    NetManager::GetInstance()->OnEnterBackground();
    ClientManager::GetInstance()->OnEnterBackground();
    AngleManager::GetInstance()->OnEnterBackground();
}

void GameApp::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    SoundManager::GetInstance()->OnEnterForeground();
    NetManager::GetInstance()->OnEnterForeground();
    ClientManager::GetInstance()->OnEnterForeground();
    // OfflinePrizeManager is told only of the return; it has no matching call on the way to the
    // background.
    OfflinePrizeManager::GetInstance()->OnEnterForeground();
    AngleManager::GetInstance()->OnEnterForeground();
}

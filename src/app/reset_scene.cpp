/*
 * Resets a run behind the clouds. Reset closes them over the running scene, their finish event
 * brings in this scene, onEnter clears the data and tells the windows, and the timer set in init
 * then brings in a fresh battle scene.
 */
#include "app/reset_scene.h"

#include "app/game_scene.h"
#include "app/scene_cloud.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/armature/armature.h"
#include "online/client_manager.h"
#include "ui/ui_manager.h"
#include "world/angle_manager.h"

using namespace engine;

namespace {

const float kGameSceneDelay = 0.2f;

void ReplaceWithResetScene() {
    Director::getInstance()->replaceScene(ResetScene::create());
}

void SendToWnd(int type, const char* msg) {
    if (WndBase* wnd = UIManager::GetInstance()->GetWndByType(type)) wnd->OnMsg(msg, 0, 0);
}

}  // namespace

void ResetScene::Reset() {
    AngleManager::GetInstance()->ForceDestroyCurAngle();
    Scene* running = Director::getInstance()->getRunningScene();
    Armature* cloud = running ? SceneCloud::Add(running, "chuchang") : nullptr;
    if (!cloud) {
        ReplaceWithResetScene();
        return;
    }
    SceneCloud::OnFinished(cloud, ReplaceWithResetScene);
}

ResetScene* ResetScene::create() {
    return engine::create<ResetScene>();
}

bool ResetScene::init() {
    if (!Scene::init()) return false;
    SceneCloud::Add(this, "guodu");
    // GameScene::create runs inside the callback and not here, so the new scene is not built until
    // the delay is over.
    scheduleOnce([](float) { Director::getInstance()->replaceScene(GameScene::create()); }, kGameSceneDelay,
                 "ResetScene");
    return true;
}

void ResetScene::onEnter() {
    Scene::onEnter();
    // The data has to be reset before the windows are told and before SaveData, which would
    // otherwise still work with the old run.
    SaveDataCenter::GetInstance()->ResetData();
    AngleManager::GetInstance()->Reset();
    SendToWnd(WND_FUNC, "reset");
    SendToWnd(WND_SOCIAL, "reset");
    ClientManager::GetInstance()->SaveData();
    SendToWnd(WND_FORMATION, "OnUpdateContent");
}

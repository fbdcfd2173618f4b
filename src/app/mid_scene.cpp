/*
 * Carries a world change across two scene replacements. The end of the closing cloud's movement
 * brings in this scene, and a one-shot timer set on entering it brings in the battle scene. The
 * switch to the pending world sits between the two.
 */
#include "app/mid_scene.h"

#include "app/game_scene.h"
#include "app/scene_cloud.h"
#include "common/node_tools.h"
#include "engine/app/director.h"
#include "engine/armature/armature.h"
#include "online/client_manager.h"
#include "world/angle_manager.h"

using namespace engine;

namespace {

const float kGameSceneDelay = 0.2f;

void ReplaceWithMidScene() {
    Director::getInstance()->replaceScene(MidScene::create());
}

}  // namespace

void MidScene::ChangeToGameScene() {
    AngleManager::GetInstance()->ForceDestroyCurAngle();
    Scene* running = Director::getInstance()->getRunningScene();
    Armature* cloud = running ? SceneCloud::Add(running, "chuchang") : nullptr;
    if (!cloud) {
        // Nothing to wait for: the change goes on at once.
        ReplaceWithMidScene();
        return;
    }
    SceneCloud::OnFinished(cloud, ReplaceWithMidScene);
    // The cloud has to keep playing while the scene stands still, since its finish event is what
    // triggers the replacement.
    PauseNode(running, cloud);
}

MidScene* MidScene::create() {
    return engine::create<MidScene>();
}

bool MidScene::init() {
    if (!Scene::init()) return false;
    SceneCloud::Add(this, "guodu");
    return true;
}

void MidScene::onEnter() {
    ClientManager::GetInstance()->OnGotoComplete();
    Scene::onEnter();
    scheduleOnce([](float) { Director::getInstance()->replaceScene(GameScene::create()); }, kGameSceneDelay,
                 "midScene");
}

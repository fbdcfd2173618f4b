/*
 * Builds the ground collider and reports the ground height from one source, the scene row of the
 * currently shown player, so the top of the box and GetGroundY agree while that player's scene
 * level stays the same.
 */
#include "app/platform.h"

#include "app/game_scene.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "online/client_manager.h"
#include "world/collider_shape.h"

using namespace engine;

namespace {

const sSceneInfo* ShownScene() {
    const sGlobalData* shown = ClientManager::GetInstance()->GetCurSceneUserGlobalData();
    return shown ? DataCenter::GetInstance()->GetSceneInfo(shown->m_nSceneLevel) : nullptr;
}

}  // namespace

Platform* Platform::create() {
    return engine::create<Platform>();
}

bool Platform::init() {
    if (!Thing::init()) return false;
    const sSceneInfo* scene = ShownScene();
    if (!scene) return false;
    float width = scene->size.width;
    // Centred on the node: a width of 2000 spans -1000 to 1000 here, and the move to x 1000 makes
    // that 0 to 2000.
    AddCollider(ColliderBox::Create(Rect(-width / 2, 0, width, scene->groundHeight)));
    setPosition(width / 2, 0);
    return true;
}

float Platform::GetGroundY() {
    const sSceneInfo* scene = ShownScene();
    return scene ? scene->groundHeight : 0;
}

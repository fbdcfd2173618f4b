#include "app/game_app.h"
#include "engine/base/log.h"

namespace {

// The one delegate of the process; it lives until the process ends.
GameApp* s_pGameApp = nullptr;

}  // namespace

void engine_android_app_init() {
    engine::androidLog(3, "TarrowProject", "engine_android_app_init");
    if (!s_pGameApp) s_pGameApp = new GameApp();
}

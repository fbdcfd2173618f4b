#include "app/game_services.h"

#include "app/game_scene.h"
#include "app/test_manager.h"
#include "boss/boss.h"
#include "boss/boss_manager.h"
#include "common/sound_manager.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "effects/particle_manager.h"
#include "online/ad_manager.h"
#include "online/analytics_manager.h"
#include "online/client_manager.h"
#include "online/energy_manager.h"
#include "online/fb_head_node.h"
#include "online/http_manager.h"
#include "online/iap_manager.h"
#include "online/net_manager.h"
#include "online/offline_prize_manager.h"
#include "online/social_manager.h"
#include "panels/ui_remind_manager.h"
#include "ui/localize_manager.h"
#include "ui/ui_manager.h"
#include "world/angle_manager.h"
#include "world/bullets/bullet_bubble.h"
#include "world/item_manager.h"
#include "world/thing.h"

template <class Manager>
void GameServices::DeleteInstance() {
    delete Manager::s_Instance;
    Manager::s_Instance = nullptr;
}

// Managers with a reset of their own reset in place (the window and sound managers hold engine objects, and
// the saved state's reset also stands for a restart in its tests); the others are deleted. The window manager
// goes first: its windows are the last engine objects a service holds.
const std::vector<GameServices::sService>& GameServices::All() {
    static const std::vector<sService> services = {
        {"UIManager", [] { UIManager::GetInstance()->ResetForTest(); }},
        {"UIRemindManager", DeleteInstance<UIRemindManager>},
        // Also the language the configuration store reads its strings in.
        {"LocalizeManager", [] { LocalizeManager::GetInstance()->ResetForTest(); }},
        {"DataCenter", DeleteInstance<DataCenter>},
        {"SaveDataCenter", [] { SaveDataCenter::GetInstance()->ResetForTest(); }},
        {"SoundManager", [] { SoundManager::GetInstance()->ResetForTest(); }},
        {"ParticleManager", DeleteInstance<ParticleManager>},
        {"NetManager",
         [] {
             DeleteInstance<NetManager>();
             NetManager::ResetAddressForTest();
         }},
        {"ClientManager", DeleteInstance<ClientManager>},
        {"HttpManager", DeleteInstance<HttpManager>},
        {"AnalyticsManager", DeleteInstance<AnalyticsManager>},
        {"SocialManager", DeleteInstance<SocialManager>},
        {"ADManager", DeleteInstance<ADManager>},
        {"AngleManager", DeleteInstance<AngleManager>},
        {"BossManager", DeleteInstance<BossManager>},
        {"ItemManager", DeleteInstance<ItemManager>},
        {"EnergyManager", DeleteInstance<EnergyManager>},
        {"OfflinePrizeManager", DeleteInstance<OfflinePrizeManager>},
        {"IAPManager", DeleteInstance<IAPManager>},
        {"TestManager", DeleteInstance<TestManager>},
        {"GameScene", GameScene::ResetForTest},
        {"Thing", Thing::ResetForTest},
        {"BulletBubble", BulletBubble::ResetForTest},
        {"Boss", Boss::ResetForTest},
        {"FBHeadNode", FBHeadNode::ResetForTest},
    };
    return services;
}

void ResetGameForTest(const engine::testing::EngineTestOptions& options) {
    engine::testing::resetEngineForTest(options);
    for (const GameServices::sService& service : GameServices::All()) service.reset();
}

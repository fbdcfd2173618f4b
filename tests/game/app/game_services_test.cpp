// The services table: what a test leaves in a manager is gone after ResetGameForTest.

#include <functional>

#include "../game_fixture.h"
#include "app/game_scene.h"
#include "app/test_manager.h"
#include "common/sound_manager.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "effects/particle_manager.h"
#include "engine/storage/user_default.h"
#include "online/analytics_manager.h"
#include "online/net_manager.h"
#include "ui/localize_manager.h"
#include "world/angle_manager.h"

namespace {

using GameServicesTest = GameFixture;

// A row pairs a change to one service with a test for its starting state. The test must be false
// after the change, or the row would prove nothing.
struct TouchedService {
    const char* name;
    std::function<void()> touch;
    std::function<bool()> isAtStart;
};

TEST_F(GameServicesTest, ResetGameForTestPutsEveryTouchedServiceBackAtItsStart) {
    const TouchedService cases[] = {
        {"DataCenter",
         [] {
             // The scene row comes from a file set up by the test, so the lookup of scene 0 finds
             // something until the reset drops the table.
             SetFile("Config/SceneConfig.xml", R"(<root><s cost="0"/></root>)");
             DataCenter::GetInstance()->LoadSceneConfig(true);
         },
         [] { return DataCenter::GetInstance()->GetSceneInfo(0) == nullptr; }},
        {"SaveDataCenter", [] { SaveDataCenter::GetInstance()->GetGlobalData(false)->m_llMoney = 5; },
         [] { return SaveDataCenter::GetInstance()->GetMoney() == 0; }},
        {"ParticleManager",
         [] {
             SetFile("Config/P.xml", R"(<root><Particle id="a" type="general"/></root>)");
             ParticleManager::GetInstance()->Create("Config/P.xml");
         },
         [] { return ParticleManager::GetInstance()->GetAllParticleInfo().empty(); }},
        {"NetManager",
         [] {
             NetManager::sOtherUserInfo info;
             info.m_nID = 7;
             NetManager::GetInstance()->UpdateCacheInfo(info);
         },
         [] { return NetManager::GetInstance()->GetOtherData(7) == nullptr; }},
        {"AnalyticsManager", [] { AnalyticsManager::GetInstance()->putEvent("event"); },
         [] { return AnalyticsManager::GetInstance()->GetEventsForTest().empty(); }},
        {"LocalizeManager", [] { LocalizeManager::GetInstance()->Create(); },
         [] { return LocalizeManager::GetInstance()->GetCurLanguageType() == LANG_NONE; }},
        {"SoundManager", [] { SoundManager::GetInstance()->SwitchMusic(false); },
         [] { return SoundManager::GetInstance()->IsMusicOpen(); }},
        {"AngleManager", [] { AngleManager::GetInstance()->Create(); },
         [] {
             // This state is seen through its effect: once created, the manager stores the record
             // when the game goes to the background. The check made before the reset therefore
             // writes data itself, and the one after it passes only if the reset also empties the
             // stored settings.
             AngleManager::GetInstance()->OnEnterBackground();
             return engine::UserDefault::getInstance()->getDataForKey("GlobalData").getSize() == 0;
         }},
        {"TestManager",
         [] {
             SetFile("Config/TestConfig.xml", R"(<root><a key="1" type="tower" param="101"/></root>)");
             TestManager::GetInstance()->LoadCfgInfo();
             // Running the tower entry sets the tower id to build to 101, a static value that
             // outlives the run, so the reset has to clear it.
             TestManager::GetInstance()->Run(TestManager::GetInstance()->GetAllTestInfo().front());
         },
         [] { return TestManager::GetToBuildTowerID() == 0; }},
        {"GameScene", [] { GameScene::SetShowLeftRightSide(true); },
         [] { return !GameScene::IsNeedShowLeftRightSide(); }},
    };
    for (const TouchedService& c : cases) {
        c.touch();
        // This guards against a change that has no effect, which would let the check after the
        // reset pass without the reset doing anything.
        EXPECT_FALSE(c.isAtStart()) << c.name << " was touched";
        // The whole game is reset for each row, so nothing one row leaves behind can help or spoil
        // the next.
        ResetGameForTest(options());
        EXPECT_TRUE(c.isAtStart()) << c.name;
    }
}

}  // namespace

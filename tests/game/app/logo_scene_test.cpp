/*
 * Runs the logo scene frame by frame and checks when its start-up chain runs, what it leaves
 * loaded, how it stops at a failing step and where a tap leads. RunLogo puts the scene on, and the
 * tests step past the delay before they read the loaded flag, the captured log, the windows and
 * the running scene. Broken files go in before the scene starts, so that the chain meets them. The
 * story flag is kept in UserDefault, so one test can start the logo twice and get two different
 * paths.
 */
#include <algorithm>
#include <ostream>
#include <string>

#include "app/game_scene.h"
#include "app/logo_scene.h"
#include "app/logo_wnd.h"
#include "app/story_scene.h"
#include "app_test_support.h"
#include "engine/audio/simple_audio_engine.h"
#include "engine/storage/user_default.h"
#include "engine/testing/test_support.h"
#include "ui/wnd_base.h"

using namespace engine;
using engine::testing::step;
using engine::testing::tap;

namespace {

class LogoSceneTest : public AppTest {
protected:
    // Takes one frame itself, so a caller's step(12) makes 13 frames since the start. The delay
    // checks count on that.
    LogoScene* RunLogo() {
        auto* logo = LogoScene::create();
        Director::getInstance()->runWithScene(logo);
        step();
        return logo;
    }

    // Lines of the chain: a manager's name and " fail" (the tables log longer texts of their own).
    static size_t FailLines(const engine::testing::LogCapture& log) {
        // The cut is at the first space and the rest must match in full: "DataCenter fail" counts,
        // "DataCenter fail: text" or a line without a space does not.
        return std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
            size_t space = line.find(' ');
            return space != std::string::npos && line.substr(space) == " fail";
        });
    }
};

TEST_F(LogoSceneTest, TheChainRunsAfterTheLoadDelayAndThenTheLogoInvitesATap) {
    LogoScene* logo = RunLogo();
    EXPECT_EQ(logo->GetPreloadSounds(), (std::vector<std::string>{"bg", "click"}));
    step(10);  // 11 frames: not yet 0.2 s
    EXPECT_FALSE(logo->IsLoaded());
    tap(240, 450);
    step();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), logo) << "a tap before the chain is not taken";
    EXPECT_TRUE(FunnelEvents().empty());

    // Frame 13 since the start (1 + 10 + 1 + 1), the count that step(12) after RunLogo also
    // reaches.
    step();
    ASSERT_TRUE(logo->IsLoaded());
    EXPECT_EQ(FailLines(logCapture), 0u);
    for (int type = 0; type < WND_NONE; ++type) {
        if (type == WND_LOGO || type == WND_STORY || type == WND_CONFIRM || type == WND_WAIT) {
            EXPECT_NE(UIManager::GetInstance()->GetWndByType(type), nullptr) << type;
        }
    }
    Node* tips = UIManager::GetInstance()->GetWidgetByName(WND_LOGO, "TipsNode");
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->getChildrenCount(), 1) << "the tap hint picture";
    EXPECT_NEAR(tips->getPositionY(), 0.45f * Director::getInstance()->getWinSize().height, 1.0f);
    EXPECT_TRUE(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(SimpleAudioEngine::getInstance()->getMusicState().path,
              SoundManager::GetInstance()->GetSoundInfo("bg")->m_strName);
}

// The failure text must start with the manager's name and a space, because the case name is cut
// from it.
struct BrokenStartUp {
    std::vector<const char*> brokenFiles;
    const char* failure;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
void PrintTo(const BrokenStartUp& broken, std::ostream* out) {
    *out << '"' << broken.failure << '"';
}

// A case is named after the manager its failure names ("DataCenter fail": DataCenter).
std::string FailingManager(const ::testing::TestParamInfo<BrokenStartUp>& info) {
    const std::string failure = info.param.failure;
    return failure.substr(0, failure.find(' '));
}

class LogoSceneFailureTest : public LogoSceneTest, public ::testing::WithParamInterface<BrokenStartUp> {};

TEST_P(LogoSceneFailureTest, TheFirstFailingStepNamesItsManagerAndStopsTheChain) {
    for (const char* file : GetParam().brokenFiles) SetFile(file, "not xml <");
    LogoScene* logo = RunLogo();
    // 21 frames with RunLogo's own, well past the 13 a good chain needs, so "not loaded" means
    // stopped and not merely late.
    step(20);
    EXPECT_FALSE(logo->IsLoaded());
    EXPECT_TRUE(logCapture.contains(GetParam().failure));
    EXPECT_EQ(FailLines(logCapture), 1u);
    EXPECT_EQ(UIManager::GetInstance()->GetWndByType(WND_CONFIRM), nullptr) << "no window preloaded";
    EXPECT_FALSE(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    tap(240, 450);
    step();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), logo);
}

// Two broken files: the earlier step in the chain is the one named.
INSTANTIATE_TEST_SUITE_P(
    , LogoSceneFailureTest,
    ::testing::Values(BrokenStartUp{{"Config/SceneConfig.xml"}, "DataCenter fail"},
                      BrokenStartUp{{"Config/SoundConfig.xml", "Config/ParticleConfig.xml"},
                                    "SoundManager fail"},
                      BrokenStartUp{{"Config/ParticleConfig.xml"}, "ParticleManager fail"}),
    FailingManager);

TEST_F(LogoSceneTest, TheFirstTapOpensTheStoryUntilTheStoryHasBeenSeen) {
    RunLogo();
    step(12);
    tap(240, 450);
    step();
    EXPECT_NE(dynamic_cast<StoryScene*>(Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(FunnelEvents(), std::vector<std::string>{"StartClick=1"});

    // The story scene is left: the flag is stored, and a new logo goes past the comic.
    RunLogo();
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("story", false));
    step(12);
    // StartClick was already sent by the first logo; the mark goes before the tap so that the
    // check below concerns this tap alone.
    MarkRequests();
    tap(240, 450);
    step();
    EXPECT_EQ(dynamic_cast<StoryScene*>(Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_TRUE(FunnelEvents().empty());
    EXPECT_TRUE(engine::testing::stepUntil([] { return GameScene::GetInstance() != nullptr; }, 120))
        << "straight on through the clouds into the own world";
}

}  // namespace

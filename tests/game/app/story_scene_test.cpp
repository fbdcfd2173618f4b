/*
 * Plays the story comic segment by segment and checks when a tap counts, which sounds run, which
 * events are sent and when the story is stored as seen. The fixture puts the scene on without the
 * start-up chain, so it loads the sound table and the comics itself. Tests wait for IsTapAllowed
 * before tapping, because a tap during a segment is dropped.
 */
#include "app/story_scene.h"
#include "app/story_wnd.h"
#include "app_test_support.h"
#include "engine/armature/armature.h"
#include "engine/audio/simple_audio_engine.h"
#include "engine/storage/user_default.h"
#include "engine/testing/test_support.h"
#include "engine/ui/widget.h"

using namespace engine;
using engine::testing::step;
using engine::testing::stepUntil;
using engine::testing::tap;

namespace {

// The comic of the shipped content: each segment's own movement lasts 30 frames and plays its sound ids at
// frame 5.
class StorySceneTest : public AppTest {
protected:
    // The sound table and the comics are loaded before the scene is created, since its first
    // segment starts with it.
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(SoundManager::GetInstance()->Create());
        StoryScene::PreloadComics();
        m_pStory = StoryScene::create();
        Director::getInstance()->runWithScene(m_pStory);
        step();
    }

    // Empty when the front node has no child; otherwise the first child is taken to be an armature
    // without a check.
    std::string FrontArmature() const {
        auto children = m_pStory->GetFrontNode()->getChildren();
        return children.empty() ? "" : static_cast<Armature*>(children.at(0))->getArmatureData()->name;
    }

    StoryScene* m_pStory = nullptr;
};

TEST_F(StorySceneTest, EachSegmentWaitsForItsEndThenATapMovesOn) {
    EXPECT_FALSE(m_pStory->IsTapAllowed());
    EXPECT_FALSE(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    tap(240, 450);
    step();
    EXPECT_EQ(m_pStory->GetSegment(), 0) << "a tap before the segment has finished does nothing";

    // GetSegment is 0 while the first segment plays and 1 once it may be tapped away, so the loop
    // counts finished segments from 1.
    for (int segment = 1; segment <= 4; ++segment) {
        ASSERT_TRUE(stepUntil([&] { return m_pStory->IsTapAllowed(); }, 60)) << segment;
        EXPECT_EQ(m_pStory->GetSegment(), segment);
        bool cloudLoop = segment == 1 || segment == 3;
        EXPECT_EQ(m_pStory->GetBackNode()->getChildrenCount(), cloudLoop ? 1 : 0) << segment;
        tap(240, 450);
    }
    EXPECT_EQ(FunnelEvents(),
              (std::vector<std::string>{"StoryClick=1", "StoryClick=2", "StoryClick=3", "StoryClick=4"}));
}

TEST_F(StorySceneTest, FrameEventSoundsPlayAndTheNextTapStopsThem) {
    ASSERT_TRUE(stepUntil([&] { return m_pStory->IsTapAllowed(); }, 60));
    auto* audio = SimpleAudioEngine::getInstance();
    // The sounds start at frame 5 and the tap is allowed after the segment's 30 frames, so both
    // ids must be playing by now.
    std::vector<unsigned int> playing = audio->getPlayingEffectIds();
    ASSERT_EQ(playing.size(), 2u) << "\"story1,story2\" plays two sound ids";
    EXPECT_EQ(audio->getEffect(playing[0])->path,
              SoundManager::GetInstance()->GetSoundInfo("story1")->m_strName);
    EXPECT_EQ(audio->getEffect(playing[1])->path,
              SoundManager::GetInstance()->GetSoundInfo("story2")->m_strName);
    tap(240, 450);
    EXPECT_TRUE(audio->getPlayingEffectIds().empty());
    EXPECT_EQ(FrontArmature(), "12-29manhua2");
}

TEST_F(StorySceneTest, SkippingSendsItsEventAndLeavingStoresThatTheStoryWasSeen) {
    auto* skip = dynamic_cast<ui::Widget*>(UIManager::GetInstance()->GetWidgetByName(WND_STORY, "SkipBtn"));
    ASSERT_NE(skip, nullptr);
    Size win = Director::getInstance()->getWinSize();
    EXPECT_EQ(skip->getPosition(), Vec2(win.width - 62, win.height - 18));
    skip->dispatchTouchEventForTest(ui::Widget::TouchEventType::ENDED, skip->getPosition());
    EXPECT_EQ(FunnelEvents(), std::vector<std::string>{"SkipStory=1"});

    // Skipping alone does not store the flag; it is set when the scene is left, which the
    // replacement and one frame bring about.
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("story", false));
    Director::getInstance()->replaceScene(Scene::create());
    step();
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("story", false));
}

}  // namespace

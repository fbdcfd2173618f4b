/*
 * Follows the changes between scenes under the cloud animation: from the story to the battle
 * scene, through a reset, and without a cloud at all. Each test starts a change, then steps until
 * Running finds the expected scene type and looks at what must hold at that moment. MidScene or
 * ResetScene stands between the old scene and the new GameScene, and a touch blocker covers the
 * new one while its cloud opens.
 */
#include "app/mid_scene.h"
#include "app/reset_scene.h"
#include "app/story_scene.h"
#include "app/story_wnd.h"
#include "battle_test_support.h"
#include "engine/armature/armature.h"
#include "engine/storage/user_default.h"
#include "engine/ui/widget.h"

using namespace engine;
using engine::testing::step;
using engine::testing::stepUntil;

namespace {

using SceneFlowTest = BattleTest;

// Null when another type of scene is running, so it serves both as a check and as a stepUntil
// condition.
template <class T>
T* Running() {
    return dynamic_cast<T*>(Director::getInstance()->getRunningScene());
}

// Looks at direct children only and gives the first match, or null once the cloud has been
// removed.
Armature* CloudOf(Node* scene) {
    for (Node* child : scene->getChildren()) {
        auto* armature = dynamic_cast<Armature*>(child);
        if (armature && armature->getArmatureData()->name == "yuntiaozhuan") return armature;
    }
    return nullptr;
}

TEST_F(SceneFlowTest, SkippingTheStoryFreezesItUnderTheCloudsAndEntersTheOwnWorld) {
    StoryScene::PreloadComics();
    Director::getInstance()->runWithScene(StoryScene::create());
    step();
    StoryScene* story = Running<StoryScene>();
    ASSERT_NE(story, nullptr);
    auto* skip = dynamic_cast<ui::Widget*>(UIManager::GetInstance()->GetWidgetByName(WND_STORY, "SkipBtn"));
    skip->dispatchTouchEventForTest(ui::Widget::TouchEventType::ENDED, skip->getPosition());

    Armature* cloud = CloudOf(story);
    ASSERT_NE(cloud, nullptr);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // The cloud is a child of the story too, so the freeze has to leave it out; a paused cloud
    // would not play on.
    EXPECT_TRUE(scheduler->isTargetPaused(story->GetFrontNode()->getChildren().at(0)))
        << "the comic stands still";
    EXPECT_FALSE(scheduler->isTargetPaused(cloud));

    ASSERT_TRUE(stepUntil([] { return Running<MidScene>() != nullptr; }, 60));
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("story", false));
    // Still the middle scene after 12 frames and at most 5 more to wait: the delay is bounded from
    // both sides.
    step(12);
    EXPECT_NE(Running<MidScene>(), nullptr) << "the battle scene follows 0.2 s later";
    ASSERT_TRUE(stepUntil([] { return Running<GameScene>() != nullptr; }, 5));

    GameScene* scene = Running<GameScene>();
    EXPECT_EQ(GameScene::GetInstance(), scene);
    EXPECT_NE(scene->getChildByTag(GameScene::TAG_TOUCH_BLOCKER), nullptr) << "blocked while the clouds open";
    Armature* opening = CloudOf(scene);
    ASSERT_NE(opening, nullptr);
    ASSERT_TRUE(stepUntil([scene] { return !scene->getChildByTag(GameScene::TAG_TOUCH_BLOCKER); }, 60));
    EXPECT_EQ(CloudOf(scene), opening) << "the cloud goes on the next frame";
    step();
    EXPECT_EQ(CloudOf(scene), nullptr);
    EXPECT_TRUE(scene->IsEnterTransitionDidFinish());
    EXPECT_EQ(UIManager::GetInstance()->GetCanvas(), scene->GetLayer(SCENE_LAYER_UI));
}

TEST_F(SceneFlowTest, AResetKeepsTheOldWorldRunningThenClearsTheRun) {
    GameScene* old = EnterBattle();
    SaveDataCenter::GetInstance()->AddMoney(500, true);
    ResetScene::Reset();
    step(5);
    EXPECT_EQ(Running<GameScene>(), old);
    EXPECT_FALSE(Director::getInstance()->getScheduler()->isTargetPaused(old->GetMainLayer()))
        << "the old world keeps running under the clouds";
    // The record is cleared when ResetScene takes over, not when the reset is asked for, so the
    // old world still shows its 500.
    EXPECT_EQ(Record()->m_llMoney, 500);

    ASSERT_TRUE(stepUntil([] { return Running<ResetScene>() != nullptr; }, 60));
    EXPECT_EQ(Record()->m_llMoney, 0);
    EXPECT_EQ(Record()->m_nResetCount, 1);
    EXPECT_EQ(GameScene::GetInstance(), nullptr) << "the old battle scene is gone";
    ASSERT_TRUE(stepUntil([] { return Running<GameScene>() != nullptr; }, 20));
}

TEST_F(SceneFlowTest, WithoutTheCloudTheWorldChangeGoesOnAtOnce) {
    // An export file without any armature in it leaves no cloud to play, so nothing can signal the
    // end of an animation.
    SetFile("Image/Misc/yuntiaozhuan/yuntiaozhuan.ExportJson", "{}");
    Director::getInstance()->runWithScene(Scene::create());
    step();
    MidScene::ChangeToGameScene();
    step();
    EXPECT_NE(Running<MidScene>(), nullptr);
    ASSERT_TRUE(stepUntil([] { return Running<GameScene>() != nullptr; }, 20));
    step();
    EXPECT_EQ(Running<GameScene>()->getChildByTag(GameScene::TAG_TOUCH_BLOCKER), nullptr)
        << "no entry cloud: the blocker comes down at once";
}

}  // namespace

/*
 * Plays frame animations on a sprite and checks which frame shows, and which notices are sent, as
 * time is stepped by hand. SetUp loads three frames from a sheet, puts a sprite in the scene and
 * listens for the frame-displayed event; the listener records each notice's name and then calls an
 * optional hook. Tests build an animation with makeAnimation, run it through Animate and advance
 * the clock with step. The last test leaves animation aside and checks how frame lists are read,
 * replaced and rejected.
 */
#include <string>
#include <vector>

#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/app/director.h"
#include "engine/effects/animate.h"
#include "engine/events/event_custom.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_custom.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"
#include "scene_test_support.h"

using namespace engine;

namespace {

class EffectsAnimateTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(cache->addSpriteFramesWithFile("effects/frames.plist"));
        for (const char* name : {"a.png", "b.png", "c.png"})
            frames.push_back(cache->getSpriteFrameByName(name));
        sprite = Sprite::createWithSpriteFrame(frames[0]);
        scene->addChild(sprite);
        // The callback captures this, so TearDown must remove the listener before the fixture
        // goes; otherwise a later event would call into a dead object.
        listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            AnimationFrameDisplayedEvent::NAME, [this](EventCustom* event) {
                auto* shown = static_cast<AnimationFrameDisplayedEvent*>(event->getUserData());
                EXPECT_EQ(shown->target, sprite);
                notices.push_back(shown->userInfo->at("event").asString());
                // The hook runs after the notice is recorded and while the animation is still
                // inside its step, so a test can interfere at that moment.
                if (onNotice) onNotice();
            });
    }

    void TearDown() override {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        SceneTest::TearDown();
    }

    // Frames a, b, c lasting 1, 2 and 1 units of 0.25 s; each named frame carries {"event": name}.
    Animation* makeAnimation(const std::vector<std::string>& events, unsigned loops = 1) {
        // Four units in all, so at 0.25 s a unit one pass lasts 1 s, with the frames starting at
        // 0, 0.25 and 0.75 s.
        const float units[] = {1, 2, 1};
        Vector<AnimationFrame*> animationFrames;
        for (size_t i = 0; i < frames.size(); ++i) {
            ValueMap info;
            // An empty name leaves the frame's info empty, and such a frame sends no notice.
            if (!events[i].empty()) info["event"] = Value(events[i]);
            animationFrames.pushBack(AnimationFrame::create(frames[i], units[i], info));
        }
        return Animation::create(animationFrames, 0.25f, loops);
    }

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> frames;
    Sprite* sprite = nullptr;
    EventListenerCustom* listener = nullptr;
    std::vector<std::string> notices;
    std::function<void()> onNotice;
};

TEST_F(EffectsAnimateTest, FramesAreShownWhenTheirStartTimeIsReached) {
    Animation* animation = makeAnimation({"", "hit", ""});
    EXPECT_FLOAT_EQ(animation->getDuration(), 1.0f);
    // Start on the last frame, so that the switch to the first one can be seen.
    sprite->setSpriteFrame(frames[2]);
    sprite->runAction(Animate::create(animation));
    const struct {
        int frames;  // steps of 1/64 s since the previous row
        int shown;
        size_t notices;
    } timeline[] = {{1, 0, 0}, {14, 0, 0}, {1, 1, 1}, {31, 1, 1}, {1, 2, 1}, {16, 2, 1}};
    // The steps add up to 1, 15, 16, 47, 48 and 64. Frame b appears at exactly 16/64 = 0.25 s and
    // not one step earlier, c at 48/64 = 0.75 s, and the action is over at 1 s.
    for (const auto& row : timeline) {
        step(row.frames);
        EXPECT_EQ(sprite->getSpriteFrame(), frames[row.shown]);
        EXPECT_EQ(notices.size(), row.notices);
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
    EXPECT_EQ(notices, std::vector<std::string>{"hit"});
}

TEST_F(EffectsAnimateTest, ALongStepShowsEveryPassedFrameInOrder) {
    sprite->runAction(Animate::create(makeAnimation({"a", "b", "c"}, 2)));
    // One step of 5 s outlasts both passes of 1 s, yet no frame or notice may be skipped.
    step(1, 5);
    EXPECT_EQ(notices, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
    EXPECT_EQ(sprite->getSpriteFrame(), frames[2]);
}

TEST_F(EffectsAnimateTest, ALoopedAnimationStartsEachPassFromItsFirstFrame) {
    int passes = 0;
    sprite->runAction(RepeatForever::create(Sequence::create(Animate::create(makeAnimation({"a", "b", "c"})),
                                                             CallFunc::create([&] { ++passes; }), nullptr)));
    step(160);  // 2.5 passes of 1 s
    EXPECT_EQ(passes, 2);
    // Two full passes give six notices. The third is 0.5 s in, past the starts of a and b but not
    // of c at 0.75 s.
    EXPECT_EQ(notices, (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "a", "b"}));
    EXPECT_EQ(sprite->getSpriteFrame(), frames[1]);
}

TEST_F(EffectsAnimateTest, AListenerMayStopTheAnimationItIsToldAbout) {
    onNotice = [this] { sprite->stopAllActions(); };
    sprite->runAction(Animate::create(makeAnimation({"a", "b", "c"})));
    // The step covers the whole animation, but once the listener stops it after the first notice,
    // b and c must not be shown.
    step(1, 5);
    EXPECT_EQ(notices, std::vector<std::string>{"a"});
    EXPECT_EQ(sprite->getSpriteFrame(), frames[0]);
}

TEST_F(EffectsAnimateTest, TheOriginalFrameComesBackWhenAsked) {
    Animation* animation = makeAnimation({"", "", ""});
    animation->setRestoreOriginalFrame(true);
    // The frame to be restored is the one showing when the action starts, here b.
    sprite->setSpriteFrame(frames[1]);
    sprite->runAction(Animate::create(animation));
    // At 0.8 s the last frame, which starts at 0.75 s, is showing; the next step passes the end at
    // 1 s and brings b back.
    step(1, 0.8f);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[2]);
    step(1, 0.5f);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[1]);

    // Other targets are left alone.
    Node* plain = Node::create();
    scene->addChild(plain);
    // A plain node has no frame to show, so running the animation on it changes nothing and sends
    // no notices, although these frames are named.
    plain->runAction(Animate::create(makeAnimation({"a", "b", "c"})));
    step(1, 2);
    EXPECT_TRUE(notices.empty());
}

TEST_F(EffectsAnimateTest, SpriteFrameListsAreReadWithTheirDefaults) {
    SpriteFrame* a = frames[0];
    EXPECT_EQ(a->getRect().origin, Vec2(0, 0));
    EXPECT_EQ(a->getRect().size.width, 8);
    EXPECT_TRUE(a->isRotated());
    EXPECT_EQ(a->getOffset(), Vec2(1, -2));
    EXPECT_EQ(a->getOriginalSize().height, 20);
    SpriteFrame* b = frames[1];
    EXPECT_FALSE(b->isRotated());
    EXPECT_EQ(b->getOffset(), Vec2::ZERO);
    EXPECT_EQ(b->getOriginalSize().width, 8);  // the rectangle's size when no source size is given
    EXPECT_EQ(cache->getSpriteFrameByName("z.png"), nullptr);

    // The same file twice changes nothing; a later list's frame of the same name replaces the earlier.
    EXPECT_TRUE(cache->addSpriteFramesWithFile("effects/frames.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("b.png"), b);
    EXPECT_TRUE(cache->addSpriteFramesWithFile("effects/atlas.plist"));  // its atlas is effects/atlas.png
    // The later list moves b.png to x = 24, while a.png keeps its earlier frame object.
    EXPECT_EQ(cache->getSpriteFrameByName("b.png")->getRect().origin.x, 24);
    EXPECT_EQ(cache->getSpriteFrameByName("a.png"), a);

    // Clear earlier output so the counts below cover just the two failing lists, each of which
    // must be named in the log once.
    logCapture.clear();
    EXPECT_FALSE(cache->addSpriteFramesWithFile("effects/absent.plist"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("effects/no_atlas.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("lost.png"), nullptr);
    for (const char* list : {"effects/absent.plist", "effects/no_atlas.plist"})
        EXPECT_EQ(logCapture.count(list), 1u) << list;
    EXPECT_EQ(Sprite::createWithSpriteFrameName("lost.png"), nullptr);

    // A sprite shows a frame at its original size; one made from a file has a frame of its whole picture.
    Sprite* trimmed = Sprite::createWithSpriteFrameName("a.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getSpriteFrame(), a);
    // The content size is the original width of 10, not the 8 packed in the sheet; the texture
    // rectangle keeps the packed size.
    EXPECT_EQ(trimmed->getContentSize().width, 10);
    EXPECT_EQ(trimmed->getTextureRect().size.height, 16);
    Sprite* whole = Sprite::create("effects/spark.png");
    ASSERT_NE(whole->getSpriteFrame(), nullptr);
    EXPECT_EQ(whole->getSpriteFrame()->getRect().size.width, 4);
    EXPECT_EQ(SpriteFrame::create("effects/absent.png", Rect(0, 0, 1, 1)), nullptr);

    cache->removeSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameByName("a.png"), nullptr);
}

}  // namespace

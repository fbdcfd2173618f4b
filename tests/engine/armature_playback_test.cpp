/*
 * Checks the timing and order of the events an armature animation sends while it plays. The
 * fixture records each movement and frame event with the number of the update it arrived in, and
 * run() advances that number together with the engine. Expected values follow from the playhead
 * moving 0.9375 frames per update at speed 1. The later tests replace the recording callbacks with
 * ones that remove the armature, clear themselves or start another movement while the update is
 * still in progress.
 */
#include <string>
#include <vector>

#include "engine/armature/armature.h"
#include "engine/armature/armature_data_manager.h"
#include "scene_test_support.h"

using namespace engine;

namespace {

// One delivered event: the update it came in (1 = the first after play), what it was.
struct Seen {
    int update;
    std::string what;
    // Needed by the EXPECT_EQ checks that compare whole vectors of these.
    bool operator==(const Seen& other) const { return update == other.update && what == other.what; }
};

// Lets a failed comparison print readable entries such as 32:COMPLETE attack. It has to stay in
// the namespace of Seen, where the test library finds it by argument type.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << seen.update << ":" << seen.what;
}

const char* nameOf(MovementEventType type) {
    switch (type) {
        case MovementEventType::START:
            return "START";
        case MovementEventType::COMPLETE:
            return "COMPLETE";
        case MovementEventType::LOOP_COMPLETE:
            return "LOOP_COMPLETE";
    }
    // Reached only by a value outside the three enumerators; leaving out a default case lets the
    // compiler warn when one is added.
    return "?";
}

class ArmaturePlaybackTest : public SceneTest {
protected:
    // Both callbacks capture the fixture and read update at the moment of delivery, so an event is
    // stamped with the update that sent it. A test that wants its own numbering sets update and
    // seen back itself.
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/sample.ExportJson"));
        armature = Armature::create("sample");
        ASSERT_NE(armature, nullptr);
        scene->addChild(armature);
        animation = armature->getAnimation();
        animation->setMovementEventCallFunc(
            [this](Armature* source, MovementEventType type, const std::string& id) {
                EXPECT_EQ(source, armature);
                seen.push_back({update, std::string(nameOf(type)) + " " + id});
            });
        animation->setFrameEventCallFunc(
            [this](Bone* bone, const std::string& event, int origin, int current) {
                // The text reads event@origin/current bone, where origin is the frame the event is
                // set on and current is where the playhead stands. A missing bone is written as a
                // dash.
                seen.push_back({update, event + "@" + std::to_string(origin) + "/" + std::to_string(current) +
                                            " " + (bone ? bone->getName() : "-")});
            });
    }

    // Steps frames of 1/64 s (0.9375 armature frames each at speed 1), counting updates since play.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the step, so that events sent during the first step carry the number
            // 1.
            ++update;
            step(1);
        }
    }

    Armature* armature = nullptr;
    ArmatureAnimation* animation = nullptr;
    std::vector<Seen> seen;
    int update = 0;
};

// The update of an event is the movement's length divided by the frames per update, rounded up.
// Attack at speed 2 moves 1.875 frames each time, so its 30 frames end in update 16. Since 1/64 s
// is exact in binary, such ends fall on the update itself and not one later.
TEST_F(ArmaturePlaybackTest, MovementEventsArriveAtTheEndOfEachPass) {
    struct Case {
        const char* movement;
        int loop;
        float speed;
        int frames;
        std::vector<Seen> expected;
    };
    const std::vector<Case> cases = {
        // 30 frames at 0.9375 per update end in update 32; the blend of 4 frames does not delay it.
        {"attack", 0, 1, 40, {{32, "COMPLETE attack"}}},
        {"attack", 1, 1, 64, {{32, "LOOP_COMPLETE attack"}, {64, "LOOP_COMPLETE attack"}}},
        {"attack", 0, 2, 20, {{16, "COMPLETE attack"}}},
        // The movement's own scale 0.5 halves the speed; -1 takes its loop flag.
        {"slow", -1, 1, 64, {{64, "LOOP_COMPLETE slow"}}},
        // 40 frames at 3.75 per update: passes end in updates 11 and 22, the excess carried.
        {"idle", -1, 4, 22, {{11, "LOOP_COMPLETE idle"}, {22, "LOOP_COMPLETE idle"}}},
        // Two passes in one update each send their event; a single play sends one completion only.
        {"idle",
         9999,
         128,
         1,
         {{1, "LOOP_COMPLETE idle"}, {1, "LOOP_COMPLETE idle"}, {1, "LOOP_COMPLETE idle"}}},
        {"idle", 0, 128, 3, {{1, "COMPLETE idle"}}},
    };
    // Attack also has frame events, which would mix with the movement events compared here.
    animation->setFrameEventCallFunc(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + " loop " + std::to_string(c.loop) + " speed " +
                     std::to_string(c.speed));
        seen.clear();
        update = 0;
        animation->setSpeedScale(c.speed);
        // At speed 128 one update covers 120 frames, which is three passes of the 40 frames of
        // idle and so three loop events. With loop 0 the same step stops at the first end and
        // sends a single completion.
        animation->play(c.movement, -1, c.loop);
        run(c.frames);
        EXPECT_EQ(seen, c.expected);
        // Only a single play ever counts as complete; a looping one, asked for by argument or by
        // the movement's own flag, does not.
        EXPECT_EQ(animation->isComplete(), c.loop == 0);
    }
}

// An event fires in the first update that reaches its frame. After 12 updates the playhead is at
// 11.25 and after 13 at 12.1875, so frame 12 fires in update 13 and is reported as the whole
// number 12. In the same way frame 20 is reached in update 22, at 20.625.
TEST_F(ArmaturePlaybackTest, FrameEventsFireWhenThePlayheadPassesTheirFrame) {
    animation->play("attack", -1, 0);
    run(32);
    const std::vector<Seen> expected = {
        {1, "begin@0/0 body"},  // no bone named: the first bone
        {13, "fire@12/12 pos1"}, {13, "fire2@12/12 pos1"}, {22, "late@20/20 arm"}, {32, "COMPLETE attack"},
    };
    EXPECT_EQ(seen, expected);
}

// The current frame in an event is the end of the whole step: begin, fire and fire2 all report 15,
// although they lie at 0 and 12. The second update ends at 30 and sends late before the
// completion; the third sends nothing.
TEST_F(ArmaturePlaybackTest, FrameEventsSkippedOverByHighSpeedStillFireInOrder) {
    animation->setSpeedScale(16);  // 15 frames per update
    animation->play("attack", -1, 0);
    run(3);
    const std::vector<Seen> expected = {
        {1, "begin@0/15 body"}, {1, "fire@12/15 pos1"}, {1, "fire2@12/15 pos1"},
        {2, "late@20/30 arm"},  {2, "COMPLETE attack"},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(ArmaturePlaybackTest, PlayStopAndPauseControlThePlayhead) {
    animation->play("attack", 0, 0);
    run(10);
    animation->play("attack", 0, 0);  // the running movement starts over
    EXPECT_EQ(animation->getCurrentFrame(), 0);
    animation->play("missing");  // unknown: nothing changes
    EXPECT_EQ(animation->getCurrentMovementID(), "attack");
    EXPECT_TRUE(animation->isPlaying());

    seen.clear();
    update = 0;
    animation->pause();
    run(5);
    animation->resume();
    armature->pause();  // a paused node freezes its armature, events included
    run(5);
    armature->resume();
    run(32);
    // The 5 updates with the animation paused and the 5 with the node paused are counted but move
    // nothing, so the 32 updates that attack needs end at 5 + 5 + 32 = 42.
    EXPECT_EQ(seen.back(), (Seen{42, "COMPLETE attack"}));

    animation->play("idle");
    run(3);
    float frame = animation->getCurrentFrame();
    seen.clear();
    animation->stop();
    run(100);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(animation->isPlaying());
    // Stopping leaves the playhead where it was and does not rewind it.
    EXPECT_EQ(animation->getCurrentFrame(), frame);
}

// The hooks deliver at once, without a frame being run. The movement event carries the current
// movement's name; the frame event takes a name that need not exist in the data and is sent for
// the first bone.
TEST_F(ArmaturePlaybackTest, DebugHooksCallTheCallbacks) {
    animation->play("idle");
    animation->debugEmitMovementEvent(MovementEventType::COMPLETE);
    animation->debugEmitFrameEvent("zidan");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].what, "COMPLETE idle");
    EXPECT_EQ(seen[1].what, "zidan@0/0 body");
}

TEST_F(ArmaturePlaybackTest, ACallbackMayRemoveTheArmatureItPlays) {
    int calls = 0;
    animation->setMovementEventCallFunc([&](Armature* source, MovementEventType, const std::string&) {
        ++calls;
        source->removeFromParent();  // drops the last owner while the update runs
    });
    animation->setSpeedScale(128);
    animation->play("idle", -1, 1);
    // The fixture's pointer would dangle once the callback has removed the armature. The animation
    // pointer goes the same way and must not be used after run().
    armature = nullptr;
    run(3);
    EXPECT_EQ(calls, 1);  // the second pass of that update is never reported
}

// At speed 64 one update covers 60 frames, so all events of attack and its end are due together.
// Removing the armature at fire has to suppress the rest, even fire2, which lies on the same
// frame.
TEST_F(ArmaturePlaybackTest, AFrameCallbackMayRemoveTheArmature) {
    std::vector<std::string> events;
    animation->setFrameEventCallFunc([&](Bone* bone, const std::string& event, int, int) {
        events.push_back(event);
        if (event == "fire") bone->getArmature()->removeFromParent();
    });
    animation->setMovementEventCallFunc(
        [&](Armature*, MovementEventType, const std::string&) { events.push_back("end"); });
    animation->setSpeedScale(64);
    animation->play("attack", -1, 0);
    run(3);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "fire"}));
}

TEST_F(ArmaturePlaybackTest, ACallbackMayClearItselfOrStartAnotherMovement) {
    std::string marker = "cleared";
    std::vector<std::string> events;
    // marker is captured by copy so that it lives inside the callback object. Read after the
    // callback has been cleared, it shows that the object is kept alive until the call returns; a
    // captured reference would prove nothing.
    animation->setMovementEventCallFunc([&, marker](Armature*, MovementEventType, const std::string&) {
        animation->setMovementEventCallFunc(nullptr);
        events.push_back(marker);  // the captured state outlives the clearing
    });
    animation->setSpeedScale(128);
    animation->play("idle", -1, 1);
    run(2);
    EXPECT_EQ(events, (std::vector<std::string>{"cleared"}));

    // Switching movement inside the event abandons the rest of the old one: no stale completion.
    events.clear();
    animation->setMovementEventCallFunc([&](Armature*, MovementEventType type, const std::string& id) {
        events.push_back(std::string(nameOf(type)) + " " + id);
        if (id == "idle") animation->play("attack", -1, 0);
    });
    animation->setFrameEventCallFunc(nullptr);
    animation->play("idle", -1, 1);
    // Three passes of idle are due in this update, but the switch made in the first event drops
    // the other two. The new movement does not use up the rest of the step either and stays at
    // frame 0.
    run(1);
    EXPECT_EQ(events, (std::vector<std::string>{"LOOP_COMPLETE idle"}));
    EXPECT_EQ(animation->getCurrentMovementID(), "attack");
    EXPECT_EQ(animation->getCurrentFrame(), 0);
    // The speed is still 128, so the next update runs through all 30 frames of attack and
    // completes it.
    run(1);
    EXPECT_EQ(events.back(), "COMPLETE attack");
}

}  // namespace

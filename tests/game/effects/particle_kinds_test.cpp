// The seven effect kinds: what each shows, when it reports, and when it leaves the tree.

#include <string>
#include <vector>

#include "effects/particle_action.h"
#include "effects/particle_animate.h"
#include "effects/particle_complex.h"
#include "effects/particle_fram.h"
#include "effects/particle_general.h"
#include "effects/particle_real.h"
#include "effects/particle_streak.h"
#include "effects_test_support.h"
#include "engine/actions/action_interval.h"
#include "engine/actions/action_scale_rotate_skew.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/effects/motion_streak.h"
#include "engine/effects/particle_system_quad.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/sprite_frame_cache.h"

using namespace engine;

namespace {

// Pictures: effects/spark.png 4 x 4, armature/sample_arm.png 10 x 40; frames a.png, b.png, c.png of
// effects/frames.plist. effects/burst.plist emits for 0.5 s, each particle living 0.25 s.
const char* const kEffects = R"(
    <Particle id="still" type="fram" scale="2,3"><Fram res="effects/spark.png"/></Particle>
    <Particle id="missing" type="fram"><Fram res="effects/none.png"/><Fram res="effects/spark.png"/></Particle>
    <Particle id="empty" type="fram"/>
    <Particle id="twinkle" type="fram" rate="0.25"><Fram res="effects/spark.png"/><Fram res="armature/sample_arm.png"/></Particle>
    <Particle id="flash" type="fram" rate="0.125" loop="false">
      <Fram res="effects/spark.png"/><Fram res="effects/none.png"/><Fram res="armature/sample_arm.png"/>
    </Particle>
    <Particle id="once" type="fram" rate="0.25" loop="false" deleteSelf="false">
      <Fram res="effects/spark.png"/><Fram res="armature/sample_arm.png" event="hit"/><Fram res="effects/spark.png" event="end"/>
    </Particle>
    <Particle id="atlas" type="fram" resType="plist" res="effects/frames.plist" rate="0.25">
      <Fram res="b.png"/><Fram res="c.png"/>
    </Particle>
    <Particle id="burstLoop" type="real" res="effects/burst.plist" posType="relative" loop="true" deleteSelf="false"/>
    <Particle id="burstOnce" type="real" res="effects/burst.plist" loop="false" deleteSelf="true" offset="3,4"/>
    <Particle id="burstStay" type="real" res="effects/burst.plist" loop="false" deleteSelf="false"/>
    <Particle id="burstNone" type="real" res="effects/none.plist" loop="false" deleteSelf="false"/>
    <Particle id="pair" type="complex" loop="false" deleteSelf="true">
      <a name="flash"/><b name="flash" delay="0.5" offset="5,6" scale="2,2"/>
    </Particle>
    <Particle id="pairStays" type="complex" loop="false" deleteSelf="false"><a name="flash"/></Particle>
    <Particle id="pairLoop" type="complex" loop="true" deleteSelf="false"><a name="flash"/><b name="twinkle"/></Particle>
    <Particle id="emitter" type="general" loop="false" deleteSelf="false"><a name="flash" rate="0.25"/></Particle>
    <Particle id="attack" type="animate" resPath="armature/sample.ExportJson" res="sample" movement="attack" loop="false" deleteSelf="true" scale="0.5,0.5"/>
    <Particle id="idle" type="animate" resPath="armature/sample.ExportJson" res="sample" movement="idle" loop="true" deleteSelf="false"/>
    <Particle id="nobody" type="animate" resPath="armature/none.ExportJson" res="none" movement="idle" loop="true" deleteSelf="false"/>
    <Particle id="trail" type="streak" fade="0.5" minSeg="1" stroke="4" color="255,0,0" res="effects/spark.png"/>
    <Particle id="trailNone" type="streak" res="effects/none.png"/>
    <Particle id="pop" type="action" res="still" scale="2,2" loop="false" deleteSelf="true">
      <Sequence><ScaleTo tag="5" time="0.25" x="3" y="3"/></Sequence>
    </Particle>
    <Particle id="bob" type="action" res="twinkle" loop="true" deleteSelf="false">
      <Sequence><MoveBy time="0.25" x="0" y="4"/><MoveBy time="0.25" x="0" y="-4"/></Sequence>
    </Particle>
    <Particle id="popNothing" type="action" res="nowhere" loop="false" deleteSelf="false"><DelayTime time="1"/></Particle>
)";

// Shows effects of each kind from one shared effect file, steps the scene by exact frames and
// compares what they report and whether they are still in the tree. SetUp loads the file once the
// base has set the search root and the running scene. Show creates an effect, adds it and connects
// it to the movement and event lists of the fixture. Those lists are shared by all effects shown
// in one test and are not cleared on the way, so counts are running totals. An effect that deletes
// itself is retained before stepping whenever its pointer is read afterwards.
class ParticleKindsTest : public EffectsTest {
protected:
    // The base must come first, since it sets the fixture folder in which pictures and armatures
    // are looked up. A fatal failure here keeps the test body from running.
    void SetUp() override {
        EffectsTest::SetUp();
        ASSERT_TRUE(LoadEffects(kEffects));
    }
    // Gives null both when the effect was not made and when it is of another kind. The failure
    // recorded here does not end the test, so callers check the pointer before using it.
    template <class Kind>
    Kind* ShowAs(const std::string& id) {
        Kind* effect = dynamic_cast<Kind*>(Show(id));
        EXPECT_NE(effect, nullptr) << id;
        return effect;
    }
    // Looks at the direct parent only. The node must still be alive, as the pointer is read.
    bool InScene(Node* node) const { return node->getParent() == scene; }
};

// Each id lacks something it cannot do without, such as its picture, armature or visual. In
// "missing" the first picture is the absent one and the second exists, yet nothing is made;
// "flash" lacks only a middle picture and is made without it.
TEST_F(ParticleKindsTest, EffectsThatCannotBeSetUpAreNotMade) {
    for (const char* id : {"missing", "empty", "burstNone", "nobody", "trailNone", "popNothing"}) {
        EXPECT_EQ(Manager()->CreateParticle(id), nullptr) << id;
    }
}

TEST_F(ParticleKindsTest, AFrameEffectOfOnePictureIsStillAndSilent) {
    auto* still = ShowAs<ParticleFram>("still");
    ASSERT_NE(still, nullptr);
    // The 4 x 4 picture is scaled by 2 and 3, giving 8 x 12.
    EXPECT_EQ(still->getContentSize(), Size(8, 12));
    EXPECT_FLOAT_EQ(still->GetSprite()->getScaleY(), 3);
    // With a single picture there is nothing to play, so a restart must neither start an action
    // nor cause a report in the two seconds that follow.
    still->Restart();
    stepSeconds(2);
    EXPECT_TRUE(movements.empty());
    EXPECT_EQ(still->GetSprite()->getNumberOfRunningActions(), 0);
}

TEST_F(ParticleKindsTest, ALoopingFrameEffectReportsEveryPass) {
    auto* twinkle = ShowAs<ParticleFram>("twinkle");
    ASSERT_NE(twinkle, nullptr);
    // 16 frames are 0.25 s, the time of one picture, so the second one is up now.
    step(16);
    EXPECT_EQ(twinkle->GetSprite()->getContentSize(), Size(10, 40));
    // One pass is two pictures of 0.25 s, or 32 frames. After 33 frames one pass has ended, after
    // 65 two.
    step(17);
    EXPECT_EQ(movements, std::vector<ParticleBase::MovementEventType>{ParticleBase::MOVEMENT_LOOP_COMPLETE});
    step(32);
    EXPECT_EQ(Count(ParticleBase::MOVEMENT_LOOP_COMPLETE), 2u);
    EXPECT_TRUE(InScene(twinkle));
}

TEST_F(ParticleKindsTest, AOnceFrameEffectCompletesOnceAndLeavesWhenItDeletesItself) {
    ParticleBase* flash = Show("flash");  // two pictures found of three: 0.25 s
    // Three pictures of 0.25 s each take 0.75 s, so this one ends after the flash.
    ParticleBase* once = Show("once");
    ASSERT_TRUE(flash && once);
    // The flash deletes itself, and without this reference its parent could not be read
    // afterwards.
    flash->retain();
    stepSeconds(0.25f);
    step(1);
    EXPECT_EQ(flash->getParent(), nullptr);
    flash->release();
    stepSeconds(1);
    // One report from each effect, both in the same list; "once" stays in the scene but does not
    // report again.
    EXPECT_EQ(Count(ParticleBase::MOVEMENT_COMPLETE), 2u);
    EXPECT_EQ(Count(ParticleBase::MOVEMENT_LOOP_COMPLETE), 0u);
    EXPECT_TRUE(InScene(once));
}

TEST_F(ParticleKindsTest, FrameEventsReachOnlyTheirOwnEffect) {
    ParticleBase* first = Show("once");
    // Created without Show, so its reports do not go into the fixture's list but into the one
    // connected below.
    ParticleBase* second = Manager()->CreateParticle("once");
    scene->addChild(second);
    std::vector<std::string> secondEvents;
    second->setEventCallFunc([&](ParticleBase*, std::string& text) { secondEvents.push_back(text); });
    ASSERT_TRUE(first && second);
    stepSeconds(0.25f);
    step(1);
    // The event belongs to the second picture and comes when that picture appears, at 0.25 s. Were
    // events passed between effects of one id, "hit" would be here twice.
    EXPECT_EQ(events, std::vector<std::string>{"hit"});
    stepSeconds(0.25f);
    // The third picture appears at 0.5 s, which is frame 32 of the 33 stepped so far.
    EXPECT_EQ(events, (std::vector<std::string>{"hit", "end"}));
    EXPECT_EQ(secondEvents, events);
    // Only the first effect starts over, and its events come again from the beginning.
    first->Restart();
    stepSeconds(0.25f);
    step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"hit", "end", "hit"}));
}

TEST_F(ParticleKindsTest, FramesFromAFrameListAndAppearancePassedToThePicture) {
    auto* atlas = ShowAs<ParticleFram>("atlas");
    ASSERT_NE(atlas, nullptr);
    // The first picture is there before any frame has been stepped.
    EXPECT_EQ(atlas->GetSprite()->getSpriteFrame(),
              SpriteFrameCache::getInstance()->getSpriteFrameByName("b.png"));
    step(17);
    EXPECT_EQ(atlas->GetSprite()->getSpriteFrame(),
              SpriteFrameCache::getInstance()->getSpriteFrameByName("c.png"));

    // The setters are called on the effect, but the picture is a separate node inside it and has
    // to receive the values. The getters of the effect must agree with it.
    atlas->setAnchorPoint(Vec2(0, 1));
    atlas->setOpacity(100);
    atlas->setColor(Color3B(1, 2, 3));
    EXPECT_EQ(atlas->GetSprite()->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(atlas->GetSprite()->getOpacity(), 100);
    EXPECT_EQ(atlas->getOpacity(), 100);
    EXPECT_EQ(atlas->GetSprite()->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(atlas->getColor(), Color3B(1, 2, 3));
}

// The burst emits for 0.5 s and its last particles live 0.25 s longer, so a pass ends at 0.75 s
// and not when emission stops. The three entries differ in loop and deleteSelf, and so in what
// follows.
TEST_F(ParticleKindsTest, AParticleEffectLoopsCompletesOrStaysSilentOnceItsParticlesDie) {
    auto* loop = ShowAs<ParticleReal>("burstLoop");
    auto* once = ShowAs<ParticleReal>("burstOnce");
    auto* stay = ShowAs<ParticleReal>("burstStay");
    ASSERT_TRUE(loop && once && stay);
    EXPECT_EQ(loop->GetSystem()->getPositionType(), ParticleSystem::PositionType::RELATIVE);
    // The offset of the entry moves the particle system inside the effect.
    EXPECT_EQ(once->GetSystem()->getPosition(), Vec2(3, 4));
    once->retain();
    stepSeconds(0.75f);
    step(2);
    // One loop report and one completion: the third burst ended at the same time and said nothing.
    EXPECT_EQ(Count(ParticleBase::MOVEMENT_LOOP_COMPLETE), 1u);
    EXPECT_EQ(Count(ParticleBase::MOVEMENT_COMPLETE), 1u);
    // The looping system has already been started again.
    EXPECT_TRUE(loop->GetSystem()->isActive());
    EXPECT_EQ(once->getParent(), nullptr);
    once->release();
    stepSeconds(2);
    // Still one after two more seconds, so the effect that neither loops nor deletes itself stays
    // silent for good.
    EXPECT_EQ(Count(ParticleBase::MOVEMENT_COMPLETE), 1u);
    EXPECT_TRUE(InScene(stay));
    EXPECT_EQ(stay->GetSystem()->getParticleCount(), 0);
    // The particles are gone but the system is kept, so it can emit again.
    stay->Restart();
    EXPECT_TRUE(stay->GetSystem()->isActive());
}

// The first flash runs from 0 to 0.25 s, the second from 0.5 to 0.75 s. The whole is complete only
// when the later one is, although no child is present between 0.25 and 0.5 s.
TEST_F(ParticleKindsTest, AComplexStartsItsChildrenOnTimeAndCompletesWhenAllHave) {
    auto* pair = ShowAs<ParticleComplex>("pair");
    ASSERT_NE(pair, nullptr);
    pair->retain();
    step(1);
    ASSERT_NE(pair->GetSlotChild(0), nullptr);
    EXPECT_EQ(pair->GetSlotChild(0)->getAnchorPoint(), Vec2(0, 0));  // a frame effect keeps its node's anchor
    EXPECT_EQ(static_cast<ParticleFram*>(pair->GetSlotChild(0))->GetSprite()->getAnchorPoint(),
              Vec2(0.5f, 0.5f));
    // The slot of a child whose delay has not passed is null.
    EXPECT_EQ(pair->GetSlotChild(1), nullptr);
    stepSeconds(0.5f);
    ParticleBase* late = pair->GetSlotChild(1);
    ASSERT_NE(late, nullptr);
    // Offset and scale come from the child's line in the complex entry, not from the entry of
    // "flash".
    EXPECT_EQ(late->getPosition(), Vec2(5, 6));
    EXPECT_FLOAT_EQ(late->getScaleX(), 2);
    // The first flash completed long ago, but reports of children do not come out as reports of
    // the complex.
    EXPECT_TRUE(movements.empty());
    stepSeconds(0.25f);
    EXPECT_EQ(Count(ParticleBase::MOVEMENT_COMPLETE), 1u);
    step(2);
    EXPECT_EQ(pair->getParent(), nullptr);
    EXPECT_EQ(pair->GetStartCount(0), 1);
    pair->release();

    auto* stays = ShowAs<ParticleComplex>("pairStays");
    stepSeconds(1);
    // The total includes the completion of the pair above.
    EXPECT_EQ(Count(ParticleBase::MOVEMENT_COMPLETE), 2u);
    EXPECT_TRUE(InScene(stays));
    stays->Restart();
    // Restart itself starts no child; that happens in the frames that follow.
    EXPECT_EQ(stays->getChildrenCount(), 0);
    step(2);
    // The count is 1 and not 2, so Restart sets it back to zero.
    EXPECT_EQ(stays->GetStartCount(0), 1);
    EXPECT_NE(stays->GetSlotChild(0), nullptr);
}

TEST_F(ParticleKindsTest, ALoopingComplexNeverCompletesAndDoesNotRespawnAChildThatLeft) {
    auto* loop = ShowAs<ParticleComplex>("pairLoop");
    ASSERT_NE(loop, nullptr);
    // Set before the first frame, when no child exists yet, so children that start later must
    // still take it over.
    loop->setAnchorPoint(Vec2(1, 1));
    step(1);
    EXPECT_EQ(static_cast<ParticleFram*>(loop->GetSlotChild(1))->GetSprite()->getAnchorPoint(), Vec2(1, 1));
    // The self-deleting child leaves after 0.25 s; its slot lets go of it and stays empty.
    stepSeconds(1.1f);
    EXPECT_EQ(loop->GetStartCount(0), 1);
    EXPECT_EQ(loop->GetSlotChild(0), nullptr);
    EXPECT_EQ(loop->GetStartCount(1), 1);
    // The other child has looped at least once by now; neither its reports nor the end of the
    // flash may show here.
    EXPECT_TRUE(movements.empty());
    // A restart plays the timeline again from the start.
    loop->Restart();
    step(1);
    EXPECT_EQ(loop->GetStartCount(0), 1);
    EXPECT_NE(loop->GetSlotChild(0), nullptr);
    // Taken out in the middle of playing. The frames after it check that nothing still steps the
    // removed effect, and the pointer is not used again.
    loop->removeFromParent();
    step(2);
}

TEST_F(ParticleKindsTest, AnEmitterLeavesItsSpawnsWhereTheyWereEmittedAndLetsGoOfThemWhenTheyLeave) {
    auto* emitter = ShowAs<ParticleGeneral>("emitter");
    ASSERT_NE(emitter, nullptr);
    emitter->setPosition(100, 50);
    // The rate of the child's line is 0.25 s, so one spawn is there after 16 frames.
    stepSeconds(0.25f);
    ASSERT_EQ(emitter->GetSpawnedCount(), 1u);
    ParticleBase* spawn = static_cast<ParticleBase*>(emitter->getChildren().at(0));
    emitter->setPosition(160, 50);
    step(1);
    // Moving the emitter by 60 must not carry the spawn along. Its world position stays at 100, so
    // its local x becomes 100 - 160 = -60.
    EXPECT_EQ(spawn->convertToWorldSpace(Vec2::ZERO), Vec2(100, 50));
    EXPECT_EQ(spawn->getPosition(), Vec2(-60, 0));
    // 0.3 s is 19 frames, 36 in all. The spawn from frame 16 has left and the one from frame 32 is
    // there, so exactly one remains and the old pointer must not be used.
    stepSeconds(0.3f);
    // Each spawn deletes itself 0.25 s after it came.
    EXPECT_EQ(emitter->GetSpawnedCount(), 1u);
    EXPECT_EQ(emitter->getChildrenCount(), 1);
    EXPECT_TRUE(movements.empty());
}

TEST_F(ParticleKindsTest, AnArmatureEffectTurnsEveryMovementEventIntoTheEndOfAPass) {
    auto* attack = ShowAs<ParticleAnimate>("attack");
    auto* idle = ShowAs<ParticleAnimate>("idle");
    ASSERT_TRUE(attack && idle);
    // The scale of the entry goes to the armature inside the effect.
    EXPECT_FLOAT_EQ(attack->GetArmature()->getScaleX(), 0.5f);
    attack->retain();
    stepSeconds(0.5f);
    step(2);
    // Both effects write to this list; the names come in the order in which the movement reaches
    // them.
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "fire", "fire2", "late"}));
    EXPECT_EQ(Count(ParticleBase::MOVEMENT_COMPLETE), 1u);
    EXPECT_EQ(attack->getParent(), nullptr);
    attack->release();
    stepSeconds(1);
    // These come from the idle effect, the only one still playing.
    EXPECT_EQ(Count(ParticleBase::MOVEMENT_LOOP_COMPLETE), 2u);

    // A movement played by hand is not remembered: Restart goes back to the one named in the
    // entry.
    idle->PlayAnimation("attack", 0, 0);
    EXPECT_EQ(idle->GetArmature()->getAnimation()->getCurrentMovementID(), "attack");
    idle->Restart();
    EXPECT_EQ(idle->GetArmature()->getAnimation()->getCurrentMovementID(), "idle");
    EXPECT_TRUE(InScene(idle));
}

TEST_F(ParticleKindsTest, MovingAStreakEffectDrawsTheTrailWhileTheContainerStays) {
    // Constructed directly instead of by the manager, a streak effect must already accept position
    // calls.
    ParticleStreak bare;
    EXPECT_EQ(bare.getPosition(), Vec2::ZERO);
    bare.setPosition(3, 3);

    auto* trail = ShowAs<ParticleStreak>("trail");
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->GetStreak()->getColor(), Color3B(255, 0, 0));
    // An ordinary move action works on the effect, because the position setter and getter are
    // redirected to the streak.
    trail->runAction(MoveBy::create(0.25f, Vec2(40, 0)));
    stepSeconds(0.25f);
    step(1);
    EXPECT_EQ(trail->getPosition(), Vec2(40, 0));
    EXPECT_EQ(trail->GetStreak()->getPosition(), Vec2(40, 0));
    // The container itself has not moved. If it had, the trail points already laid would have
    // moved with it.
    EXPECT_EQ(trail->convertToWorldSpace(Vec2::ZERO), Vec2::ZERO);
    EXPECT_GT(trail->GetStreak()->getPointCount(), 2u);
    // The setters for a single axis must be redirected too; each keeps the other coordinate.
    trail->setPositionX(50);
    trail->setPositionY(5);
    EXPECT_EQ(trail->GetStreak()->getPosition(), Vec2(50, 5));
    // Drops the points laid so far, so that no line is drawn from the old place to the next one.
    trail->Reset();
    EXPECT_EQ(trail->GetStreak()->getPointCount(), 0u);
    EXPECT_TRUE(movements.empty());
}

TEST_F(ParticleKindsTest, AnActionEffectRunsItsTreeOnItselfAroundItsVisual) {
    auto* pop = ShowAs<ParticleAction>("pop");
    auto* bob = ShowAs<ParticleAction>("bob");
    ASSERT_TRUE(pop && bob);
    EXPECT_EQ(pop->getChildrenCount(), 1);
    // This scale is the one from the entry and sits on the visual. The tree scales the effect node
    // itself, so the two do not overwrite each other.
    EXPECT_FLOAT_EQ(pop->GetVisual()->getScaleX(), 2);
    // The visual measures 8 x 12 by its own entry, and the scale of 2 makes it 16 x 24.
    EXPECT_EQ(pop->getContentSize(), Size(16, 24));
    EXPECT_NE(dynamic_cast<ScaleTo*>(pop->GetActionByTag(5)), nullptr);
    EXPECT_EQ(pop->GetActionByTag(6), nullptr);
    // The effect's own anchor stays at the origin whatever is set.
    pop->setAnchorPoint(Vec2(1, 1));
    EXPECT_EQ(pop->getAnchorPoint(), Vec2(0, 0));
    pop->retain();
    stepSeconds(0.25f);
    step(1);
    // Still readable after removal thanks to the retain, and shows that the tree ran to its end
    // before the effect left.
    EXPECT_FLOAT_EQ(pop->getScaleX(), 3);
    EXPECT_EQ(pop->getParent(), nullptr);
    EXPECT_EQ(Count(ParticleBase::MOVEMENT_COMPLETE), 1u);
    pop->release();
    stepSeconds(1);
    // One pass of the tree is 0.5 s, and 81 frames (1.27 s) hold two. The looping picture inside
    // also makes passes of 0.5 s; if its reports came through, the count would be higher.
    EXPECT_EQ(Count(ParticleBase::MOVEMENT_LOOP_COMPLETE), 2u);
    EXPECT_TRUE(InScene(bob));
}

}  // namespace

#include "engine/armature/armature.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/scene/draw_command.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"
#include "scene_test_support.h"

using namespace engine;

namespace {

class ArmatureBoneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/sample.ExportJson"));
        armature = Armature::create("sample");
        ASSERT_NE(armature, nullptr);
        scene->addChild(armature);
    }

    Armature* armature = nullptr;
};

void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

TEST_F(ArmatureBoneTest, AnArmatureIsANodeSizedByItsData) {
    EXPECT_EQ(Armature::create("unknown"), nullptr);
    EXPECT_EQ(armature->getContentSize().width, 120);
    EXPECT_EQ(armature->getAnchorPoint(), Vec2::ZERO);
    armature->setPosition(Vec2(10, 20));
    Rect box = armature->getBoundingBox();
    EXPECT_EQ(box.origin, Vec2(10, 20));
    EXPECT_EQ(box.size.height, 160);
    EXPECT_EQ(armature->getBone("nothing"), nullptr);
    EXPECT_EQ(armature->getBone("pos1")->getName(), "pos1");
}

TEST_F(ArmatureBoneTest, BonePositionsFollowTheParentChainAndTheMovement) {
    // arm stands on body at (60, 100) turned to point up; pos1 lies 20 along the arm.
    Bone* pos1 = armature->getBone("pos1");
    expectNear(pos1->getArmaturePosition(), Vec2(60, 120));
    EXPECT_FLOAT_EQ(pos1->getBoneData()->x, 20);

    // Displays are drawn at their bone: the node tree gives the same place in world space.
    armature->setPosition(Vec2(100, 50));
    expectNear(pos1->convertToWorldSpace(Vec2::ZERO), Vec2(160, 170));
    expectNear(pos1->convertToWorldSpace(Vec2(1, 0)) - pos1->convertToWorldSpace(Vec2::ZERO), Vec2(0, 1));

    // Displays are drawn at their bones in bone z order: the arm (z -1), turned to point up, before the body.
    Director::getInstance()->setCaptureEnabled(true);
    step(1);
    const std::vector<DrawCommand>& drawn = Director::getInstance()->getLastFrameDrawList().commands;
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].node, armature->getBone("arm")->getDisplay(0));
    Rect arm = drawn[0].getBounds();
    expectNear(Vec2(arm.getMidX(), arm.getMidY()), Vec2(160, 150));
    EXPECT_NEAR(arm.size.width, 40, 1e-3);
    EXPECT_NEAR(arm.size.height, 10, 1e-3);
    EXPECT_EQ(drawn[1].node, armature->getBone("body")->getDisplay(0));
    Rect body = drawn[1].getBounds();
    expectNear(Vec2(body.getMidX(), body.getMidY()), Vec2(160, 50));

    // At frame 10 of "attack" body is 6 lower and squashed to 0.9 in y, which carries down the chain.
    ArmatureAnimation* animation = armature->getAnimation();
    animation->play("attack", 0, 0);
    step(1, 10.0f / 60);
    EXPECT_NEAR(animation->getCurrentFrame(), 10, 1e-3);
    expectNear(armature->getBone("arm")->getArmaturePosition(), Vec2(60, 84));
    expectNear(pos1->getArmaturePosition(), Vec2(60, 102));
}

TEST_F(ArmatureBoneTest, BlendingEasesThePoseOnly) {
    ArmatureAnimation* animation = armature->getAnimation();
    animation->play("attack", 0, 0);
    step(1, 10.0f / 60);          // body lowered by 6
    animation->play("idle", 10);  // idle has no track: body goes back to its set-up pose over 10 frames
    step(1, 5.0f / 60);
    expectNear(armature->getBone("body")->getArmaturePosition(), Vec2(60, -3));
    step(1, 5.0f / 60);
    expectNear(armature->getBone("body")->getArmaturePosition(), Vec2(60, 0));
}

TEST_F(ArmatureBoneTest, OwnBoneDataStaysWithOneArmature) {
    Armature* twin = Armature::create("sample");
    scene->addChild(twin);
    Bone* pos1 = armature->getBone("pos1");
    BoneData* own = pos1->makeOwnBoneData();
    EXPECT_EQ(pos1->makeOwnBoneData(), own);
    own->x = 30;
    pos1->setTransformDirty();
    expectNear(pos1->getArmaturePosition(), Vec2(60, 130));
    expectNear(twin->getBone("pos1")->getArmaturePosition(), Vec2(60, 120));
    EXPECT_FLOAT_EQ(twin->getBone("pos1")->getBoneData()->x, 20);
}

TEST_F(ArmatureBoneTest, DisplaysCanBeReadReplacedAndSwitched) {
    Bone* body = armature->getBone("body");
    auto* bodySprite = dynamic_cast<Sprite*>(body->getDisplay(0));
    ASSERT_NE(bodySprite, nullptr);
    EXPECT_EQ(bodySprite->getSpriteFrame(),
              SpriteFrameCache::getInstance()->getSpriteFrameByName("sample_body.png"));
    EXPECT_EQ(bodySprite->getParent(), body);
    EXPECT_EQ(body->getCurrentDisplayIndex(), 0);
    EXPECT_EQ(armature->getBone("effect1")->getCurrentDisplayIndex(), -1);

    // The replacement is owned by the bone and shown in place of the old display.
    Sprite* replacement = Sprite::createWithSpriteFrame(bodySprite->getSpriteFrame());
    bodySprite->retain();
    body->setDisplay(0, replacement);
    step(1);  // drain: only the bone holds the replacement now
    EXPECT_EQ(body->getDisplay(0), replacement);
    EXPECT_EQ(replacement->getParent(), body);
    EXPECT_EQ(bodySprite->getParent(), nullptr);
    EXPECT_EQ(bodySprite->getReferenceCount(), 1u);
    bodySprite->release();

    body->showDisplay(-1);
    EXPECT_EQ(replacement->getParent(), nullptr);
    EXPECT_EQ(body->getDisplay(0), replacement);
    body->showDisplay(0);
    EXPECT_EQ(replacement->getParent(), body);
}

TEST_F(ArmatureBoneTest, ATrackSwitchesTheDisplayAtItsFrame) {
    Bone* arm = armature->getBone("arm");
    ArmatureAnimation* animation = armature->getAnimation();
    animation->play("attack", 0, 0);
    step(16);  // frame 15
    EXPECT_EQ(arm->getCurrentDisplayIndex(), 1);
    auto* hand = dynamic_cast<Sprite*>(arm->getDisplay(1));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getParent(), arm);
    EXPECT_EQ(arm->getDisplay(0)->getParent(), nullptr);
    animation->play("attack", 0, 0);  // back at frame 0 the track shows display 0 again
    EXPECT_EQ(arm->getCurrentDisplayIndex(), 0);
}

}  // namespace

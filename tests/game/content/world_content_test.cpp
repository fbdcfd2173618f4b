/*
 * Checks the shipped collector and angle armatures against the tables that name them. Both tests
 * gather resource names from the tables into a set, then register each export file, build the
 * armature and examine its movements and the displays of its bones. The fixture sets the search
 * roots before it loads the scene and collector tables, and the angle test loads the bullet and
 * angle tables on top. That test also writes the scene level into the global save record before
 * its lookups, because GetAngleInfo is given a level but no scene.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "data/bullet_config.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/armature/bone.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/sprite.h"
#include "world/angle_manager.h"

// Every collector armature the shipped tables name loads, walks with a looping "move" and shows pictures.
class WorldContentTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
        ASSERT_TRUE(DataCenter::GetInstance()->LoadSceneConfig(true));
        ASSERT_TRUE(DataCenter::GetInstance()->LoadCollectorConfig(true));
    }
};

TEST_F(WorldContentTest, CollectorArmaturesWalkAndShowPictures) {
    DataCenter* tables = DataCenter::GetInstance();
    // A set, so an armature shared by several levels or scenes is loaded and checked once.
    std::set<std::string> names;
    for (int scene = 0; scene <= tables->GetSceneMaxLevel(); ++scene) {
        // The levels of a scene end at the first null, so they must run from 0 without a gap; a
        // level after a gap would not be checked.
        for (int level = 0; const sCollectorInfo* info = tables->GetCollectorInfo(level, scene); ++level) {
            if (!info->src.empty()) names.insert(info->src);
        }
    }
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(
            "Image/Collect/" + name + "/" + name + ".ExportJson"));
        engine::Armature* armature = engine::Armature::create(name);
        ASSERT_NE(armature, nullptr);
        const engine::MovementData* move = armature->getAnimation()->getAnimationData()->getMovement("move");
        ASSERT_NE(move, nullptr);
        EXPECT_TRUE(move->loop);
        int pictures = 0;
        for (engine::Bone* bone : armature->getBones()) {
            // Goes through all displays of a bone, not just the one now shown, so a picture
            // lacking from a later frame is found too.
            for (int i = 0; i < bone->getDisplayCount(); ++i) {
                auto* sprite = dynamic_cast<engine::Sprite*>(bone->getDisplay(i));
                // A display that is not a Sprite fails here as well, since the cast gives null for
                // it.
                ASSERT_NE(sprite, nullptr);
                EXPECT_NE(sprite->getTexture(), nullptr);
                ++pictures;
            }
        }
        // An armature without bones or displays would pass the loops above untested; the count
        // rules that out.
        EXPECT_GT(pictures, 0);
    }
}

// AngleConfig: one group per scene, each with the levels 0..M (M at least 1); every level's armature has a
// looping "fly" and a once-played "attack" with pictures; prize bullets are split-line (17) and vacuum (1000)
// rows or 0.
TEST_F(WorldContentTest, AngelLevelsCoverEveryScene) {
    DataCenter* tables = DataCenter::GetInstance();
    ASSERT_TRUE(tables->LoadBulletConfig(true));
    AngleManager* angels = AngleManager::GetInstance();
    ASSERT_TRUE(angels->LoadAngleConfig(false));
    // One top level holds for all scenes: with a top level of 1, each scene must have levels 0 and
    // 1.
    const int maxLevel = angels->GetAngleMaxLevel();
    ASSERT_GE(maxLevel, 1);
    // An id without a row gives -1, which equals neither 17 nor 1000, so a dangling id fails below
    // instead of crashing.
    const auto bulletType = [tables](int id) {
        const sBulletInfo* bullet = tables->GetBulletInfo(id);
        return bullet ? bullet->type : -1;
    };
    std::set<std::string> armatures;
    sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(false);
    for (int scene = 0; scene <= tables->GetSceneMaxLevel(); ++scene) {
        // Changes the live record through its pointer, so the GetAngleInfo calls that follow
        // answer for this scene.
        record->m_nSceneLevel = scene;
        for (int level = 0; level <= maxLevel; ++level) {
            SCOPED_TRACE(testing::Message() << "scene " << scene << " level " << level);
            const sAngleInfo* info = angels->GetAngleInfo(level);
            ASSERT_NE(info, nullptr);
            armatures.insert(info->m_strRes);
            // An id of 0 means no prize bullet and is accepted before the table is asked.
            for (int id : {info->m_nSplitBulletID, info->m_nExtraSplitBulletID})
                EXPECT_TRUE(id == 0 || bulletType(id) == 17) << id;
            for (int id : {info->m_nXichenqiBulletID, info->m_nExtraXichenqiBulletID})
                EXPECT_TRUE(id == 0 || bulletType(id) == 1000) << id;
        }
    }
    for (const std::string& name : armatures) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(
            "Image/Angle/" + name + "/" + name + ".ExportJson"));
        engine::Armature* armature = engine::Armature::create(name);
        ASSERT_NE(armature, nullptr);
        const engine::AnimationData* moves = armature->getAnimation()->getAnimationData();
        // The second value is the expected loop flag, and both directions are checked: a "fly"
        // that stops and an "attack" that repeats each fail.
        for (const auto& [movement, loops] : {std::pair{"fly", true}, std::pair{"attack", false}}) {
            const engine::MovementData* move = moves->getMovement(movement);
            ASSERT_NE(move, nullptr) << movement;
            EXPECT_EQ(move->loop, loops) << movement;
            EXPECT_GT(move->duration, 0) << movement;
        }
        int pictures = 0;
        for (engine::Bone* bone : armature->getBones())
            for (int i = 0; i < bone->getDisplayCount(); ++i) {
                auto* sprite = dynamic_cast<engine::Sprite*>(bone->getDisplay(i));
                ASSERT_NE(sprite, nullptr);
                EXPECT_NE(sprite->getTexture(), nullptr);
                ++pictures;
            }
        // The total is taken over all bones, so three displays on one bone are enough.
        EXPECT_GE(pictures, 3);
    }
}

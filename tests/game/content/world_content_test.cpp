#include <set>
#include <string>

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "data/data_center.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/armature/bone.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/sprite.h"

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
    std::set<std::string> names;
    for (int scene = 0; scene <= tables->GetSceneMaxLevel(); ++scene) {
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
            for (int i = 0; i < bone->getDisplayCount(); ++i) {
                auto* sprite = dynamic_cast<engine::Sprite*>(bone->getDisplay(i));
                ASSERT_NE(sprite, nullptr);
                EXPECT_NE(sprite->getTexture(), nullptr);
                ++pictures;
            }
        }
        EXPECT_GT(pictures, 0);
    }
}

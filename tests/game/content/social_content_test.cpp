// The social window's layout loads cleanly, and the armatures the social screens play have their movements
// and pictures (the layout's widgets are checked with the other panels').

#include <string>
#include <vector>

#include "../game_fixture.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/armature/bone.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/sprite.h"
#include "engine/ui/layout_loader.h"

namespace {

// An armature and the movements the code plays, with whether each loops.
struct ArmatureRow {
    const char* file;
    // Passed to Armature::create once the file has been registered, so it must be the name the
    // file defines.
    const char* name;
    std::vector<std::pair<const char*, bool>> movements;
};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const std::vector<ArmatureRow>& Armatures() {
    static const std::vector<ArmatureRow> rows = {
        {"Image/Collect/woniu/woniu.ExportJson", "woniu", {{"likemove", true}}},
    };
    return rows;
}

class SocialContentTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
    }
};

}  // namespace

TEST_F(SocialContentTest, TheSocialLayoutLoadsWithoutALogLine) {
    ASSERT_NE(engine::ui::LayoutLoader::load("UI/SocialWnd.csb"), nullptr);
    // The first captured line is read only when the check fails, and then there is at least one,
    // so front() is not called on an empty list.
    EXPECT_TRUE(logCapture.lines().empty()) << logCapture.lines().front();
}

// Does not step the animation: loop flag and duration are read from the animation data. A new
// armature needs only a row in Armatures.
TEST_F(SocialContentTest, TheSocialArmaturesPlayTheirMovementsWithPictures) {
    for (const ArmatureRow& row : Armatures()) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(row.file));
        engine::Armature* armature = engine::Armature::create(row.name);
        ASSERT_NE(armature, nullptr);
        const engine::AnimationData* moves = armature->getAnimation()->getAnimationData();
        for (const auto& [movement, loops] : row.movements) {
            const engine::MovementData* move = moves->getMovement(movement);
            ASSERT_NE(move, nullptr) << movement;
            EXPECT_EQ(move->loop, loops) << movement;
            EXPECT_GT(move->duration, 0) << movement;
        }
        for (engine::Bone* bone : armature->getBones())
            for (int i = 0; i < bone->getDisplayCount(); ++i) {
                // Every display must be a Sprite with a texture, including displays the bone is
                // not showing at the moment.
                auto* sprite = dynamic_cast<engine::Sprite*>(bone->getDisplay(i));
                ASSERT_NE(sprite, nullptr);
                EXPECT_NE(sprite->getTexture(), nullptr);
            }
    }
}

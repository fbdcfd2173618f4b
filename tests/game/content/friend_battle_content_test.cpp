// The visited world's shipped layout and the steal game's armatures against what FriendBattleWnd and
// StealPart look up and play: every widget under its parent with its kind, the two "StealBtn"s apart, and
// every movement with its loop flag, the once-played house movements ending with COMPLETE.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/armature/bone.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_loader.h"
#include "ui/wnd_base.h"

namespace {

// Keeps the expected widget tree as rows of parent name, widget name and kind, which
// FriendBattleWidgets builds and the first test walks after loading the layout once. CountNamed
// adds what a lookup by name cannot tell, how often a name occurs in the whole tree. The second
// test has its own table of armatures: it registers each file, creates the armature, inspects what
// its bones display and then steps the non-looping movements frame by frame. The fixture sets the
// search roots before either test opens a file.
struct sWidget {
    const char* under;  // "" for the window's root
    // Owns its text because the cloud and hand names are built at run time, while under and kind
    // only point at literals.
    std::string name;
    const char* kind;  // "" for any kind (holders)
};

// The parent of a row is itself found by name from the window's root, so a nested parent such as
// "Bg" is given without its own parent.
std::vector<sWidget> FriendBattleWidgets() {
    std::vector<sWidget> widgets = {
        {"", "GreyBg", "Layout"},
        {"", "ReturnBtn", "Button"},
        {"", "TopLeftPart", "Layout"},
        {"TopLeftPart", "Bg", ""},
        {"Bg", "HeadNode", ""},
        {"Bg", "PlayerName", "Text"},
        {"Bg", "DPSNum", "Text"},
        {"", "AddFriendBtn", "Button"},
        {"", "DeleteFriendBtn", "Button"},
        {"", "BottomPart", "Layout"},
        {"BottomPart", "LikeBtn", "Button"},
        {"LikeBtn", "RedBg", "ImageView"},
        {"RedBg", "LikeNum", "Text"},
        {"BottomPart", "StealBtn", "Button"},
        {"", "likeTips", ""},
        {"", "StealPart", "Layout"},
        {"StealPart", "StealBtn", "Button"},
        {"StealPart", "FillBtn", "Button"},
        {"FillBtn", "prize", "Text"},
        {"StealPart", "StoryBg", ""},
        {"StoryBg", "ClippingPart", "Layout"},
        {"ClippingPart", "FangziNode", ""},
        {"ClippingPart", "LuoBoNode", ""},
        {"ClippingPart", "TangLangNode", ""},
        {"StealPart", "HandBoard", ""},
        {"StealPart", "RemainTimeBoard", ""},
        {"RemainTimeBoard", "RemainTimeText", "Text"},
    };
    // Nine rows, three for each cloud: i = 1 gives Cloud1Node, Cloud1LeftSidePos and
    // Cloud1RightSidePos.
    for (int i = 1; i <= 3; ++i) {
        const std::string cloud = "Cloud" + std::to_string(i);
        for (const char* suffix : {"Node", "LeftSidePos", "RightSidePos"})
            widgets.push_back({"ClippingPart", cloud + suffix, ""});
    }
    // The hands count from 0 and the end is included, so this adds Hand0 to Hand4, five rows.
    for (int i = 0; i <= 4; ++i) widgets.push_back({"HandBoard", "Hand" + std::to_string(i), "ImageView"});
    return widgets;
}

// Counts the given node as well as everything below it, so a match on the root itself adds to the
// result.
int CountNamed(engine::Node* node, const std::string& name) {
    int count = node->getName() == name ? 1 : 0;
    for (engine::Node* child : node->childrenInOrder()) count += CountNamed(child, name);
    return count;
}

class FriendBattleContentTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
    }
};

TEST_F(FriendBattleContentTest, TheLayoutHasEveryWidgetUnderItsParent) {
    engine::Node* root = engine::ui::LayoutLoader::load("UI/FriendBattleWnd.csb");
    ASSERT_NE(root, nullptr);
    // A missing parent or widget ends the test at that row, since the node is dereferenced next; a
    // wrong kind is only recorded and the walk goes on.
    for (const sWidget& widget : FriendBattleWidgets()) {
        engine::Node* parent = *widget.under ? WndBase::GetWidgetByName(root, widget.under) : root;
        ASSERT_NE(parent, nullptr) << widget.under;
        engine::Node* node = WndBase::GetWidgetByName(parent, widget.name);
        ASSERT_NE(node, nullptr) << widget.under << " > " << widget.name;
        if (*widget.kind) {
            EXPECT_EQ(node->getDescription(), widget.kind) << widget.name;
        }
    }
    // With two nodes of this name, only a search that starts from the right parent tells them
    // apart. The next check compares the pointers found under each parent; it would also fail if
    // both lookups returned null.
    EXPECT_EQ(CountNamed(root, "StealBtn"), 2);
    EXPECT_NE(WndBase::GetWidgetByName(WndBase::GetWidgetByName(root, "BottomPart"), "StealBtn"),
              WndBase::GetWidgetByName(WndBase::GetWidgetByName(root, "StealPart"), "StealBtn"));
    // A count of exactly 1 rules out both a missing name and a second node that a search from the
    // root could return instead.
    for (const char* name : {"GreyBg", "ReturnBtn", "TopLeftPart", "AddFriendBtn", "DeleteFriendBtn",
                             "BottomPart", "likeTips", "StealPart", "LikeBtn"})
        EXPECT_EQ(CountNamed(root, name), 1) << name;
    auto* clipping = WndBase::FindWidget<engine::ui::Layout>(root, "ClippingPart");
    ASSERT_NE(clipping, nullptr);
    // Clipping and scale-9 are properties of the node, which the name and kind rows do not cover,
    // so they are read from the typed widgets.
    EXPECT_TRUE(clipping->isClippingEnabled());
    auto* badge = WndBase::FindWidget<engine::ui::ImageView>(root, "RedBg");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isScale9Enabled());
}

// One steal-game armature: its file, and its movements with whether each loops.
struct sArmature {
    // Serves as folder, file name and armature name at once: "tanglang" is read from
    // Image/Misc/tanglang/tanglang.ExportJson.
    const char* name;
    std::vector<std::pair<const char*, bool>> movements;
};

TEST_F(FriendBattleContentTest, TheStealArmaturesHaveTheirMovementsAndPictures) {
    const sArmature armatures[] = {
        {"tanglang", {{"daiji", true}}},
        {"fangzi_1",
         {{"fangzi1", true},
          {"fangzi2", true},
          {"fangzi3", true},
          {"da_zhong", false},
          {"zhong_xiao", false}}},
        {"luobo1Steal", {{"idle", true}, {"attack", true}, {"shuijiao", true}}},
    };
    for (const sArmature& want : armatures) {
        SCOPED_TRACE(want.name);
        const std::string name = want.name;
        // Registering the file comes before create, which is given only the armature's name.
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(
            "Image/Misc/" + name + "/" + name + ".ExportJson"));
        engine::Armature* armature = engine::Armature::create(name);
        ASSERT_NE(armature, nullptr);
        for (engine::Bone* bone : armature->getBones()) {
            // Goes through all displays of the bone, not just the one showing now. A display that
            // is not a Sprite makes the cast null and fails the test too.
            for (int i = 0; i < bone->getDisplayCount(); ++i) {
                auto* sprite = dynamic_cast<engine::Sprite*>(bone->getDisplay(i));
                ASSERT_NE(sprite, nullptr) << bone->getName();
                EXPECT_NE(sprite->getTexture(), nullptr) << bone->getName();
            }
        }
        for (const auto& [movementName, loops] : want.movements) {
            const engine::MovementData* movement =
                armature->getAnimation()->getAnimationData()->getMovement(movementName);
            ASSERT_NE(movement, nullptr) << movementName;
            EXPECT_GT(movement->duration, 0) << movementName;
            EXPECT_EQ(movement->loop, loops) << movementName;
            if (loops) continue;
            // Played once, it ends with one COMPLETE.
            int completes = 0;
            // The callback refers to this iteration's counter, so each non-looping movement
            // installs its own, and does so before play.
            armature->getAnimation()->setMovementEventCallFunc(
                [&](engine::Armature*, engine::MovementEventType type, const std::string& id) {
                    if (type == engine::MovementEventType::COMPLETE && id == movementName) ++completes;
                });
            armature->getAnimation()->play(movementName, -1, 0);
            // Runs three updates per unit of duration, so a duration of 20 gives 60 updates, one
            // second in all. Going on well past the end lets a repeated COMPLETE show up as a
            // count above 1.
            for (int frame = 0; frame < movement->duration * 3; ++frame) armature->update(1.0f / 60);
            EXPECT_EQ(completes, 1) << movementName;
        }
    }
}

}  // namespace

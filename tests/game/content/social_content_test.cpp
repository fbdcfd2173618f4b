// The social window's shipped layout against what its tabs look up (names under their parents, kinds,
// names searched window-wide), and the armatures the social screens play with their movements.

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
#include "engine/ui/widget.h"
#include "ui/wnd_base.h"

namespace {

struct NamedWidget {
    std::string under;  // "" for the window's root
    std::string name;
    std::string kind;  // "" for any kind
};

struct SocialLayout {
    const char* file;
    std::vector<NamedWidget> widgets;
    std::vector<std::string> unique;
};

// Widgets and, for the repeated names, the parent they are looked up from.
std::vector<NamedWidget> SocialWidgets() {
    std::vector<NamedWidget> widgets = {
        {"", "topPart", ""},
        {"topPart", "MoneyText", "Text"},
        {"topPart", "TicketText", "Text"},
        {"topPart", "ReturnBtn", "Button"},
        {"topPart", "ShareBtn", "Button"},
        {"", "bottomPart", "Layout"},
        {"friendPart", "btnInvite", "Button"},
        {"friendPart", "btnPrize", "Button"},
        {"btnPrize", "prizeNumBg", ""},
        {"prizeNumBg", "Num", "Text"},
        {"friendPart", "bar", "LoadingBar"},
        {"prize3", "num", "Text"},
        {"friendPart", "friendList", "ListView"},
        {"friendPart", "upShadow", ""},
        {"friendPart", "downShadow", ""},
        {"friendPart", "doorTemple", ""},
        {"doorTemple", "name", "Text"},
        {"doorTemple", "dps", "Text"},
        {"doorTemple", "remainTime", "Text"},
        {"btnVisit", "text", "Text"},
        {"btnRandVisit", "text", "Text"},
        {"likePart", "likeBg", ""},
        {"likeBg", "btnPrize", "Button"},
        {"likeBg", "targetLikeNum", "Text"},
        {"collectorPart", "collectorNode", ""},
        {"collectorPart", "curLikeNum", "Text"},
        {"likePart", "tipsBg", ""},
        {"likePart", "noneLikeDesc", ""},
        {"likePart", "list", "ListView"},
        {"likePart", "upShadow", ""},
        {"likePart", "downShadow", ""},
        {"likeTemple", "btnVisit", "Button"},
        {"likeTemple", "headPos", ""},
        {"likeTemple", "name", "Text"},
        {"rankPart", "selfBg", ""},
        {"selfBg", "selfName", "Text"},
        {"selfBg", "selfDps", "Text"},
        {"selfBg", "addPer", "Text"},
        {"selfBg", "selfRank", "Text"},
        {"rankPart", "list", "ListView"},
        {"rankPart", "upShadow", ""},
        {"rankPart", "downShadow", ""},
        {"rankPart", "noRankTips", ""},
        {"temple", "name", "Text"},
        {"temple", "dps", "Text"},
        {"temple", "rank", "TextBMFont"},
        {"temple", "rankIcon", "ImageView"},
        {"rankPart", "TouchMask", "Layout"},
        {"settingPart", "list", "ListView"},
        {"settingPart", "upShadow", ""},
        {"settingPart", "downShadow", ""},
        {"settingPart", "headPos", ""},
        {"settingPart", "dps", "Text"},
        {"settingPart", "name", "Text"},
        {"btnBind", "textBind", "Text"},
    };
    for (const char* name : {"door", "normal", "random", "headNode"})
        widgets.push_back({"doorTemple", name, ""});
    for (const char* name : {"btnVisit", "btnRandVisit"}) widgets.push_back({"doorTemple", name, "Button"});
    for (const char* name : {"likeBg", "posStart", "posEnd", "rewardNode", "collectorPart"})
        widgets.push_back({"likePart", name, ""});
    for (const char* name : {"selfHeadPos", "rankUp", "rankDown"}) widgets.push_back({"selfBg", name, ""});
    for (const char* name : {"bg1", "bg2", "headPos"}) widgets.push_back({"temple", name, ""});
    for (const char* part : {"friendPart", "likePart"})
        for (const char* pos : {"pos1", "pos2", "pos3"}) widgets.push_back({part, pos, ""});
    for (const char* prize : {"prize1", "prize2", "prize3"}) {
        widgets.push_back({"friendPart", prize, ""});
        widgets.push_back({prize, "getBg", ""});
        widgets.push_back({prize, "prizeNode", ""});
        widgets.push_back({prize, "gotTag", "ImageView"});
    }
    for (const char* tab : {"Friend", "Like", "Rank", "Setting"}) {
        const std::string button = std::string("btn") + tab;
        std::string select = std::string(tab) + "Select";
        select[0] = static_cast<char>(select[0] - 'A' + 'a');
        widgets.push_back({"", button, "Button"});
        widgets.push_back({button, "remindMark", ""});
        widgets.push_back({"", select, "ImageView"});
        widgets.push_back({select, "remindMark", ""});
    }
    for (const char* name : {"btnBind", "btnMusicOn", "btnMusicOff", "btnSoundOn", "btnSoundOff"})
        widgets.push_back({"settingPart", name, "Button"});
    for (int i = 1; i <= 6; ++i) widgets.push_back({"langPart", "btn" + std::to_string(i), "Button"});
    return widgets;
}

std::vector<SocialLayout> Layouts() {
    return {{"UI/SocialWnd.csb",
             SocialWidgets(),
             {"topPart",      "bottomPart", "friendPart", "likePart",      "rankPart",
              "settingPart",  "btnFriend",  "btnLike",    "btnRank",       "btnSetting",
              "friendSelect", "likeSelect", "rankSelect", "settingSelect", "TouchMask",
              "selfBg",       "friendList", "doorTemple", "likeTemple",    "temple"}}};
}

// An armature and the movements the code plays, with whether each loops.
struct ArmatureRow {
    const char* file;
    const char* name;
    std::vector<std::pair<const char*, bool>> movements;
};

const std::vector<ArmatureRow>& Armatures() {
    static const std::vector<ArmatureRow> rows = {
        {"Image/Collect/woniu/woniu.ExportJson", "woniu", {{"likemove", true}}},
    };
    return rows;
}

int CountNamed(engine::Node* node, const std::string& name) {
    int count = node->getName() == name ? 1 : 0;
    for (engine::Node* child : node->childrenInOrder()) count += CountNamed(child, name);
    return count;
}

class SocialContentTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
    }
};

}  // namespace

TEST_F(SocialContentTest, EverySocialLayoutHasTheWidgetsItsTabsLookUp) {
    for (const SocialLayout& layout : Layouts()) {
        SCOPED_TRACE(layout.file);
        logCapture.clear();
        engine::Node* root = engine::ui::LayoutLoader::load(layout.file);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(logCapture.lines().empty()) << logCapture.lines().front();
        for (const NamedWidget& widget : layout.widgets) {
            engine::Node* parent = widget.under.empty() ? root : WndBase::GetWidgetByName(root, widget.under);
            ASSERT_NE(parent, nullptr) << widget.under;
            engine::Node* node = WndBase::GetWidgetByName(parent, widget.name);
            ASSERT_NE(node, nullptr) << widget.under << " > " << widget.name;
            if (!widget.kind.empty()) {
                EXPECT_EQ(node->getDescription(), widget.kind) << widget.name;
            }
        }
        for (const std::string& name : layout.unique) EXPECT_EQ(CountNamed(root, name), 1) << name;
    }
}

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
                auto* sprite = dynamic_cast<engine::Sprite*>(bone->getDisplay(i));
                ASSERT_NE(sprite, nullptr);
                EXPECT_NE(sprite->getTexture(), nullptr);
            }
    }
}

// The panels' shipped layouts and item table against what their windows look up (names under their
// parents, kinds, names searched window-wide) and what the items need of their rows.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "effects/particle_manager.h"
#include "engine/platform/file_utils.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/widget.h"
#include "ui/wnd_base.h"
#include "world/item_manager.h"

namespace {

// Describes each window as a PanelLayout, a layout file with its widget rows and the names that
// may occur only once, and checks the loaded trees against these tables. Small helpers append the
// row groups that several windows or parts share, and Layouts gathers the results of all builders
// into one list for the first test. The other two tests do not use the tables: one walks the
// battle window's nodes with ForEachNode to look at touch flags, the other loads the particle and
// item configurations and checks the item rows. The fixture sets the search roots before any of
// them reads a file.
struct NamedWidget {
    std::string under;  // "" for the window's root
    // The three strings own their text, because the helpers pass names put together from a prefix
    // and a number, such as "haloPart2".
    std::string name;
    std::string kind;  // "" for any kind
};

// One window's expectations. The rows say where a widget must be found; the unique names are
// counted over the whole tree, whatever their parent.
struct PanelLayout {
    const char* file;
    std::vector<NamedWidget> widgets;
    // Each must occur exactly once, so a name listed here is checked for existence even when no
    // widget row mentions it.
    std::vector<const char*> unique;
};

// "Name" and "Name1".."Name5" under one parent.
void AddNumbered(std::vector<NamedWidget>& widgets, const char* under, const char* prefix, const char* kind) {
    // Adds five rows with the number appended and none for the bare prefix: "Hand" under
    // "StealFlag" gives Hand1 to Hand5.
    for (int i = 1; i <= 5; ++i) widgets.push_back({under, prefix + std::to_string(i), kind});
}

// A video-double card: both faces under the part, each with its icon holder and text.
void AddCard(std::vector<NamedWidget>& widgets, const std::string& part) {
    // Six rows for a card: two that tie the faces to the part, then an icon holder and a text for
    // each face.
    for (const char* face : {"bg1", "bg2"}) widgets.push_back({part, face, ""});
    for (const char* face : {"bg1", "bg2"}) {
        widgets.push_back({face, "iconPos", ""});
        widgets.push_back({face, "desc", "Text"});
    }
}

// Both halves may be of any kind; only their place under the part is checked.
void AddHalo(std::vector<NamedWidget>& widgets, const std::string& part) {
    for (const char* halo : {"haloBack", "haloFront"}) widgets.push_back({part, halo, ""});
}

// The three video-double windows.
std::vector<PanelLayout> PrizeLayouts() {
    // The button's caption is looked up from btnAd, not from the window, because "text" is too
    // common a name to search for without a parent.
    std::vector<NamedWidget> ad = {{"titlePart", "title", "Text"},
                                   {"", "btnGet", "Button"},
                                   {"", "btnAd", "Button"},
                                   {"btnAd", "text", "Text"},
                                   {"", "btnDoubleGet", "Button"}};
    AddHalo(ad, "haloPart");
    AddCard(ad, "prizePart");
    std::vector<NamedWidget> angel = {{"", "btnGet", "Button"},
                                      {"", "btnAd", "Button"},
                                      {"", "btnDoubleGet", "Button"},
                                      {"pointPart", "pointNum", "Text"}};
    // The pos names have no widget row, so the count is their only check. They run from posN_1 to
    // posN_N: one for 1, two for 2 and three for 3. Names that repeat from card to card, such as
    // "bg1", cannot be listed here, as each of the three cards has its own.
    std::vector<const char*> angelUnique = {"btnGet",    "btnAd",      "btnDoubleGet", "pointPart",
                                            "pos1_1",    "pos2_1",     "pos2_2",       "pos3_1",
                                            "pos3_2",    "pos3_3",     "haloPart1",    "haloPart2",
                                            "haloPart3", "prizePart1", "prizePart2",   "prizePart3"};
    // Each round adds two halo rows and six card rows, 24 in all, for the parts numbered 1 to 3.
    for (int i = 1; i <= 3; ++i) {
        AddHalo(angel, "haloPart" + std::to_string(i));
        AddCard(angel, "prizePart" + std::to_string(i));
    }
    // Rows under stealTemp and stealPart find their parent by name from the root, which is why
    // both names are also in this window's unique list.
    std::vector<NamedWidget> offline = {{"", "titlePart", ""},
                                        {"", "btnGet", "Button"},
                                        {"", "btnAd", "Button"},
                                        {"", "btnHome", "Button"},
                                        {"stealTemp", "btnVisit", "Button"},
                                        {"stealTemp", "headPos", ""},
                                        {"stealTemp", "name", "Text"},
                                        {"stealPart", "listView", "ListView"}};
    AddHalo(offline, "haloPart");
    AddCard(offline, "prizePart");
    return {
        {"UI/AdPrizeWnd.csb", ad, {"haloPart", "prizePart", "titlePart", "btnGet", "btnAd", "btnDoubleGet"}},
        {"UI/AngelPrizeWnd.csb", angel, angelUnique},
        {"UI/OfflinePrizeWnd.csb",
         offline,
         {"haloPart", "prizePart", "titlePart", "btnGet", "btnAd", "btnHome", "stealTemp", "stealPart"}}};
}

// The social window's widgets and, for the repeated names, the parent they are looked up from.
std::vector<NamedWidget> SocialWidgets() {
    // Several names recur in this window: "name" is expected under doorTemple, likeTemple, temple
    // and settingPart, and "list" under likePart, rankPart and settingPart. The parent in the row
    // is what makes such a lookup definite, so a new row for a repeated name needs its nearest
    // distinctive parent.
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
    // The loops from here on group names that share a parent and a kind; the kind stays empty
    // where the node only has to exist.
    for (const char* name : {"door", "normal", "random", "headNode"})
        widgets.push_back({"doorTemple", name, ""});
    for (const char* name : {"btnVisit", "btnRandVisit"}) widgets.push_back({"doorTemple", name, "Button"});
    for (const char* name : {"likeBg", "posStart", "posEnd", "rewardNode", "collectorPart"})
        widgets.push_back({"likePart", name, ""});
    for (const char* name : {"selfHeadPos", "rankUp", "rankDown"}) widgets.push_back({"selfBg", name, ""});
    for (const char* name : {"bg1", "bg2", "headPos"}) widgets.push_back({"temple", name, ""});
    // The same three position names are expected in both parts, which makes six rows.
    for (const char* part : {"friendPart", "likePart"})
        for (const char* pos : {"pos1", "pos2", "pos3"}) widgets.push_back({part, pos, ""});
    // Four rows for each prize. The "num" text is expected under prize3 alone and therefore stands
    // in the table above instead of in this loop.
    for (const char* prize : {"prize1", "prize2", "prize3"}) {
        widgets.push_back({"friendPart", prize, ""});
        widgets.push_back({prize, "getBg", ""});
        widgets.push_back({prize, "prizeNode", ""});
        widgets.push_back({prize, "gotTag", "ImageView"});
    }
    // Each tab has a button for one state and an image for the other, and the reminder mark must
    // be present under both.
    for (const char* tab : {"Friend", "Like", "Rank", "Setting"}) {
        const std::string button = std::string("btn") + tab;
        std::string select = std::string(tab) + "Select";
        // Lowers the first letter, so "Friend" gives the button "btnFriend" but the image
        // "friendSelect": 'F' - 'A' is 5, and 'a' + 5 is 'f'. The arithmetic holds only for a
        // capital A to Z, so a new tab name must start with one.
        select[0] = static_cast<char>(select[0] - 'A' + 'a');
        widgets.push_back({"", button, "Button"});
        widgets.push_back({button, "remindMark", ""});
        widgets.push_back({"", select, "ImageView"});
        widgets.push_back({select, "remindMark", ""});
    }
    for (const char* name : {"btnBind", "btnMusicOn", "btnMusicOff", "btnSoundOn", "btnSoundOff"})
        widgets.push_back({"settingPart", name, "Button"});
    // The end is included: btn1 to btn6.
    for (int i = 1; i <= 6; ++i) widgets.push_back({"langPart", "btn" + std::to_string(i), "Button"});
    return widgets;
}

// The social window.
std::vector<PanelLayout> SocialLayouts() {
    // The list holds the parts and templates that rows use as parents, the tab widgets and a few
    // others. Repeated names such as "list" and "remindMark" are left out, since a count of 1
    // would fail for them.
    return {{"UI/SocialWnd.csb",
             SocialWidgets(),
             {"topPart",      "bottomPart", "friendPart", "likePart",      "rankPart",
              "settingPart",  "btnFriend",  "btnLike",    "btnRank",       "btnSetting",
              "friendSelect", "likeSelect", "rankSelect", "settingSelect", "TouchMask",
              "selfBg",       "friendList", "doorTemple", "likeTemple",    "temple"}}};
}

// Returns nine layouts: five described here, three from PrizeLayouts and one from SocialLayouts. A
// window added to this list is covered by the first test with no further change.
std::vector<PanelLayout> Layouts() {
    std::vector<NamedWidget> battle = {
        {"", "BottomPart", "Layout"},
        {"BottomPart", "FuncBtn", "Button"},
        {"FuncBtn", "remindMark", ""},
        {"BottomPart", "SocialBtn", "Button"},
        {"SocialBtn", "remindMark", ""},
        {"", "BarnPart", "Layout"},
        {"CoinFlag", "Num", "Text"},
        {"TicketFlag", "Num", "Text"},
        {"DPSFlag", "Num", "Text"},
        {"BarnPart", "CoinNum", "Text"},
        {"BarnPart", "BarnBar", "LoadingBar"},
        {"BarnPart", "BarnWarnBar", "LoadingBar"},
        {"", "AnimalToCoinPart", "Layout"},
        {"AnimalToCoinPart", "Text", "Text"},
        {"", "MaxDpsNode", "Layout"},
        {"MaxDpsNode", "Num", "Text"},
        {"", "TalkBg", ""},
        {"TalkBg", "Text", "Text"},
    };
    // Ten images under one parent: Hand1 to Hand5 and HandDark1 to HandDark5.
    AddNumbered(battle, "StealFlag", "Hand", "ImageView");
    AddNumbered(battle, "StealFlag", "HandDark", "ImageView");
    // "MoneyText" is expected under both TopPart and CellPart, and "ListView" under
    // BuildTowerPart, TechPart and BossPart, so these are checked by parent and do not appear
    // among the unique names.
    std::vector<NamedWidget> func = {
        {"", "GreyBg", "Layout"},
        {"bottomPart", "btnBuild", "Button"},
        {"bottomPart", "techSelect", "ImageView"},
        {"bottomPart", "FormationBtn", "Button"},
        {"TopPart", "MoneyText", "Text"},
        {"TopPart", "ReturnBtn", "Button"},
        {"GridPart", "CellPart", "Layout"},
        {"CellPart", "Bg", "ImageView"},
        {"CellPart", "BgWhite", "Layout"},
        {"CellPart", "MoneyText", "Text"},
        {"UpgradeTowerPart", "UpgradeTowerBtn", "Button"},
        {"UpgradeTowerPart", "ProgressBar", "LoadingBar"},
        {"TagContainer", "Tag2", ""},
        {"UnlockBasePart", "UnlockText", "Text"},
        {"BuildTowerPart", "ListView", "ListView"},
        {"BuildTowerPart", "BuildTowerBtn", "Button"},
        {"BuildTowerPart", "LockingDesc", "Text"},
        {"TechPart", "ListView", "ListView"},
        {"TechPart", "ClipTemp", ""},
        {"TechPart", "UpgradeBtn", "Button"},
        {"resetPart", "btnReset", "Button"},
        {"resetPart", "title", "ImageView"},
        {"ShopPart", "RollBtn", "Button"},
        {"", "BossPart", "Layout"},
        {"BossPart", "ItemPart", "Layout"},
        {"UnlockPart", "ItemNode", ""},
        {"prizeItem", "towerNum", "Text"},
        {"prizeItem", "dpsNum", "Text"},
        {"BossPart", "ListView", "ListView"},
        {"BossPart", "TouchMask", "Layout"},
        {"BossTemplate", "ShowPartSize", "Layout"},
        {"BossTemplate", "HideKilledPartSize", "Layout"},
        {"CoinPart", "Text", "Text"},
        {"TicketPart", "Icon", ""},
        {"ChallengeBtn", "remindMark", "ImageView"},
        {"WatchAdsBtn", "CDText", "Text"},
        {"WatchAdsBtn", "JumpText", "Text"},
        {"KilledAllPart", "BossIcon", ""},
    };
    for (const char* slot : {"Item1", "Item2", "Item3"}) func.push_back({"ItemPart", slot, "Layout"});
    // The masks count from 0, unlike the icons added below: mask0 to mask8, nine rows.
    for (int j = 0; j < 9; ++j) func.push_back({"prizeItem", "mask" + std::to_string(j), "ImageView"});
    // Three of the bottom tabs are expected as buttons here; techSelect, under the same parent, is
    // an ImageView and has its own row above.
    for (const char* name : {"btnTech", "btnBoss", "btnShop"}) func.push_back({"bottomPart", name, "Button"});
    AddNumbered(func, "TopPart", "StealIcon", "ImageView");
    AddNumbered(func, "TopPart", "StealIconDark", "ImageView");
    // "root" is the name of a node to look up, not the empty parent that stands for the loaded
    // root. It is also the one unique name of this window.
    std::vector<NamedWidget> prize = {
        {"", "GreyBg", "Layout"}, {"root", "haloBack", ""}, {"root", "haloFront", ""}};
    for (const char* part : {"moneyPart", "pointPart", "towerFreePart"}) {
        prize.push_back({part, "iconPos", ""});
        prize.push_back({part, "num", "Text"});
    }
    // towerFreePart is in this loop and in the one before, so it needs an icon holder, a number, a
    // tower holder and a name. towerNumPart gets its number from a row of its own below.
    for (const char* part : {"towerNewPart", "towerFreePart", "towerNumPart"}) {
        prize.push_back({part, "towerPos", ""});
        prize.push_back({part, "name", "Text"});
    }
    prize.push_back({"dpsPart", "num", "Text"});
    prize.push_back({"towerNumPart", "num", "Text"});
    // The names are exact lookup keys, so spellings such as "startDealyText" and "btnCancle" have
    // to stay as the layout has them.
    std::vector<NamedWidget> detail = {{"", "GreyBg", "Layout"},
                                       {"delayPart", "startDealyText", "Text"},
                                       {"delayPart", "endDealyText", "Text"},
                                       {"delayPart", "startDelaySlide", "Slider"},
                                       {"delayPart", "endDelaySlide", "Slider"},
                                       {"", "btnCancle", "Button"},
                                       {"", "btnConfirm", "Button"}};
    for (const char* name : {"startDelaySub", "startDelayAdd", "endDelaySub", "endDelayAdd"})
        detail.push_back({"delayPart", name, "Button"});
    // Both panels need the same three holders, which gives six rows.
    for (const char* panel : {"generalPart", "wordPart"})
        for (const char* holder : {"delayPos", "cancelPos", "confirmPos"})
            detail.push_back({panel, holder, ""});
    // Four rows for each of 32 places, 128 in all. Of pos1, lock1, select1 and unlock1 only the
    // last has a required kind, Button.
    for (int i = 1; i <= 32; ++i) {
        for (const char* prefix : {"pos", "lock", "select"})
            detail.push_back({"wordPart", prefix + std::to_string(i), ""});
        detail.push_back({"wordPart", "unlock" + std::to_string(i), "Button"});
    }
    // The rows under FormationTemplate describe one template node, which the unique list expects
    // once in the file.
    std::vector<NamedWidget> formation = {{"", "FormationPart", "Layout"},
                                          {"FormationPart", "ListView", "ListView"},
                                          {"FormationPart", "FormationTemplate", "Layout"},
                                          {"FormationTemplate", "Bg", ""},
                                          {"FormationTemplate", "SwapBtn", "Button"},
                                          {"SwapBtn", "Text", "Text"},
                                          {"FormationTemplate", "CleanBtn", "Button"},
                                          {"FormationTemplate", "BasePart", ""},
                                          {"", "ReturnBtn", "Button"}};
    // FuncWnd's unique names UnlockBtn, RightBtn, LeftBtn and SellTowerBtn have no widget row, so
    // the count tests that they exist but not their parent or kind.
    std::vector<PanelLayout> layouts = {
        {"UI/BattleWnd.csb", battle, {"FuncBtn", "SocialBtn"}},
        {"UI/FuncWnd.csb", func, {"UnlockBtn", "RightBtn", "LeftBtn", "SellTowerBtn", "techSelect"}},
        {"UI/PrizeTipsWnd.csb", prize, {"root"}},
        {"UI/FormationWnd.csb", formation, {"FormationTemplate", "ReturnBtn"}},
        {"UI/TowerDetailWnd.csb", detail, {"delayPart", "btnCancle", "btnConfirm"}}};
    // The returned vector lives until the loop ends, so its elements can be moved out instead of
    // copying their rows.
    for (PanelLayout& layout : PrizeLayouts()) layouts.push_back(std::move(layout));
    for (PanelLayout& layout : SocialLayouts()) layouts.push_back(std::move(layout));
    return layouts;
}

// Includes the starting node in the count, so a layout whose own root bears the name is counted as
// well.
int CountNamed(engine::Node* node, const std::string& name) {
    int count = node->getName() == name ? 1 : 0;
    for (engine::Node* child : node->childrenInOrder()) count += CountNamed(child, name);
    return count;
}

// Visits a node before its children and reads the child list only after the visit returns.
void ForEachNode(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
    visit(node);
    for (engine::Node* child : node->childrenInOrder()) ForEachNode(child, visit);
}

class PanelsContentTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
    }
};

}  // namespace

// Each layout is loaded afresh and traced by its file name, so a failure tells which window it
// belongs to. The first missing layout, parent or widget ends the whole test, and windows later in
// the list are then not checked; wrong kinds and counts are recorded and the walk goes on.
TEST_F(PanelsContentTest, EveryPanelLayoutHasTheWidgetsItsWindowLooksUp) {
    for (const PanelLayout& layout : Layouts()) {
        SCOPED_TRACE(layout.file);
        engine::Node* root = engine::ui::LayoutLoader::load(layout.file);
        ASSERT_NE(root, nullptr);
        for (const NamedWidget& widget : layout.widgets) {
            // The parent may lie at any depth, as the search starts from the root with nothing but
            // its name.
            engine::Node* parent = widget.under.empty() ? root : WndBase::GetWidgetByName(root, widget.under);
            ASSERT_NE(parent, nullptr) << widget.under;
            engine::Node* node = WndBase::GetWidgetByName(parent, widget.name);
            ASSERT_NE(node, nullptr) << widget.under << " > " << widget.name;
            // Rows without a kind only ask that the node exists.
            if (!widget.kind.empty()) {
                EXPECT_EQ(node->getDescription(), widget.kind) << widget.name;
            }
        }
        for (const char* name : layout.unique) EXPECT_EQ(CountNamed(root, name), 1) << name;
    }
}

// Tests one direction only: a widget that takes touches must be a Button, while a Button with
// touches turned off passes.
TEST_F(PanelsContentTest, OnlyTheHudsButtonsTakeTouches) {
    engine::Node* root = engine::ui::LayoutLoader::load("UI/BattleWnd.csb");
    ASSERT_NE(root, nullptr);
    ForEachNode(root, [](engine::Node* node) {
        auto* widget = dynamic_cast<engine::ui::Widget*>(node);
        // Nodes that are not widgets give a null cast and are skipped, as are widgets with touches
        // off.
        if (!widget || !widget->isTouchEnabled()) return;
        EXPECT_EQ(widget->getDescription(), "Button") << widget->getName();
    });
}

// The shipped item table: types 0..2 only, each with consecutive levels from 1, existing icons, and three
// effects for a time lock.
TEST_F(PanelsContentTest, TheItemTableGivesEveryTypeItsLevelsAndEffects) {
    // The particle configuration has to be loaded first, because the icons and lock effects below
    // are checked by creating them through ParticleManager.
    ASSERT_TRUE(ParticleManager::GetInstance()->Create("Config/ParticleConfig.xml"));
    ItemManager* items = ItemManager::GetInstance();
    ASSERT_TRUE(items->LoadItemConfig(false));
    // One list of levels per type, indexed by the type's number.
    std::vector<int> levels[kItemTypeCount];
    for (const auto& [id, info] : items->GetAllItemInfo()) {
        SCOPED_TRACE(id);
        // Ends the test on an unknown type before that number is used as an index into levels.
        ASSERT_TRUE(IsItemType(info.m_nType));
        levels[info.m_nType].push_back(info.m_nLevel);
        EXPECT_NE(ParticleManager::GetInstance()->CreateParticle(info.m_strIcon), nullptr) << info.m_strIcon;
        // Only rows whose parameters are of the time-lock kind enter this block; for the others
        // GetParam gives null.
        if (const auto* lock = info.GetParam<sItemInfo::sLockTimeParamInfo>()) {
            for (const std::string& effect : {lock->m_strFlyRes, lock->m_strLockRes, lock->m_strEndRes})
                EXPECT_NE(ParticleManager::GetInstance()->CreateParticle(effect), nullptr) << effect;
        }
    }
    for (int type = 0; type < kItemTypeCount; ++type) {
        // Rows may come in any order, so the levels are sorted before they are compared with 1, 2,
        // 3 and so on. {3, 1, 2} passes; {1, 3} fails at index 1, where 2 is expected, and so does
        // {1, 1, 2}.
        std::sort(levels[type].begin(), levels[type].end());
        // With no levels at all the loop below would have nothing to compare and would pass, so an
        // empty type is refused here.
        ASSERT_FALSE(levels[type].empty()) << type;
        for (size_t i = 0; i < levels[type].size(); ++i) EXPECT_EQ(levels[type][i], static_cast<int>(i) + 1);
    }
}

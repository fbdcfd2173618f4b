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

struct NamedWidget {
    std::string under;  // "" for the window's root
    std::string name;
    std::string kind;  // "" for any kind
};

struct PanelLayout {
    const char* file;
    std::vector<NamedWidget> widgets;
    std::vector<const char*> unique;
};

// "Name" and "Name1".."Name5" under one parent.
void AddNumbered(std::vector<NamedWidget>& widgets, const char* under, const char* prefix, const char* kind) {
    for (int i = 1; i <= 5; ++i) widgets.push_back({under, prefix + std::to_string(i), kind});
}

// A video-double card: both faces under the part, each with its icon holder and text.
void AddCard(std::vector<NamedWidget>& widgets, const std::string& part) {
    for (const char* face : {"bg1", "bg2"}) widgets.push_back({part, face, ""});
    for (const char* face : {"bg1", "bg2"}) {
        widgets.push_back({face, "iconPos", ""});
        widgets.push_back({face, "desc", "Text"});
    }
}

void AddHalo(std::vector<NamedWidget>& widgets, const std::string& part) {
    for (const char* halo : {"haloBack", "haloFront"}) widgets.push_back({part, halo, ""});
}

// The three video-double windows.
std::vector<PanelLayout> PrizeLayouts() {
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
    std::vector<const char*> angelUnique = {"btnGet",    "btnAd",      "btnDoubleGet", "pointPart",
                                            "pos1_1",    "pos2_1",     "pos2_2",       "pos3_1",
                                            "pos3_2",    "pos3_3",     "haloPart1",    "haloPart2",
                                            "haloPart3", "prizePart1", "prizePart2",   "prizePart3"};
    for (int i = 1; i <= 3; ++i) {
        AddHalo(angel, "haloPart" + std::to_string(i));
        AddCard(angel, "prizePart" + std::to_string(i));
    }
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
    AddNumbered(battle, "StealFlag", "Hand", "ImageView");
    AddNumbered(battle, "StealFlag", "HandDark", "ImageView");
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
    for (int j = 0; j < 9; ++j) func.push_back({"prizeItem", "mask" + std::to_string(j), "ImageView"});
    for (const char* name : {"btnTech", "btnBoss", "btnShop"}) func.push_back({"bottomPart", name, "Button"});
    AddNumbered(func, "TopPart", "StealIcon", "ImageView");
    AddNumbered(func, "TopPart", "StealIconDark", "ImageView");
    std::vector<NamedWidget> prize = {
        {"", "GreyBg", "Layout"}, {"root", "haloBack", ""}, {"root", "haloFront", ""}};
    for (const char* part : {"moneyPart", "pointPart", "towerFreePart"}) {
        prize.push_back({part, "iconPos", ""});
        prize.push_back({part, "num", "Text"});
    }
    for (const char* part : {"towerNewPart", "towerFreePart", "towerNumPart"}) {
        prize.push_back({part, "towerPos", ""});
        prize.push_back({part, "name", "Text"});
    }
    prize.push_back({"dpsPart", "num", "Text"});
    prize.push_back({"towerNumPart", "num", "Text"});
    std::vector<NamedWidget> detail = {{"", "GreyBg", "Layout"},
                                       {"delayPart", "startDealyText", "Text"},
                                       {"delayPart", "endDealyText", "Text"},
                                       {"delayPart", "startDelaySlide", "Slider"},
                                       {"delayPart", "endDelaySlide", "Slider"},
                                       {"", "btnCancle", "Button"},
                                       {"", "btnConfirm", "Button"}};
    for (const char* name : {"startDelaySub", "startDelayAdd", "endDelaySub", "endDelayAdd"})
        detail.push_back({"delayPart", name, "Button"});
    for (const char* panel : {"generalPart", "wordPart"})
        for (const char* holder : {"delayPos", "cancelPos", "confirmPos"})
            detail.push_back({panel, holder, ""});
    for (int i = 1; i <= 32; ++i) {
        for (const char* prefix : {"pos", "lock", "select"})
            detail.push_back({"wordPart", prefix + std::to_string(i), ""});
        detail.push_back({"wordPart", "unlock" + std::to_string(i), "Button"});
    }
    std::vector<NamedWidget> formation = {{"", "FormationPart", "Layout"},
                                          {"FormationPart", "ListView", "ListView"},
                                          {"FormationPart", "FormationTemplate", "Layout"},
                                          {"FormationTemplate", "Bg", ""},
                                          {"FormationTemplate", "SwapBtn", "Button"},
                                          {"SwapBtn", "Text", "Text"},
                                          {"FormationTemplate", "CleanBtn", "Button"},
                                          {"FormationTemplate", "BasePart", ""},
                                          {"", "ReturnBtn", "Button"}};
    std::vector<PanelLayout> layouts = {
        {"UI/BattleWnd.csb", battle, {"FuncBtn", "SocialBtn"}},
        {"UI/FuncWnd.csb", func, {"UnlockBtn", "RightBtn", "LeftBtn", "SellTowerBtn", "techSelect"}},
        {"UI/PrizeTipsWnd.csb", prize, {"root"}},
        {"UI/FormationWnd.csb", formation, {"FormationTemplate", "ReturnBtn"}},
        {"UI/TowerDetailWnd.csb", detail, {"delayPart", "btnCancle", "btnConfirm"}}};
    for (PanelLayout& layout : PrizeLayouts()) layouts.push_back(std::move(layout));
    return layouts;
}

int CountNamed(engine::Node* node, const std::string& name) {
    int count = node->getName() == name ? 1 : 0;
    for (engine::Node* child : node->childrenInOrder()) count += CountNamed(child, name);
    return count;
}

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

TEST_F(PanelsContentTest, EveryPanelLayoutHasTheWidgetsItsWindowLooksUp) {
    for (const PanelLayout& layout : Layouts()) {
        SCOPED_TRACE(layout.file);
        engine::Node* root = engine::ui::LayoutLoader::load(layout.file);
        ASSERT_NE(root, nullptr);
        for (const NamedWidget& widget : layout.widgets) {
            engine::Node* parent = widget.under.empty() ? root : WndBase::GetWidgetByName(root, widget.under);
            ASSERT_NE(parent, nullptr) << widget.under;
            engine::Node* node = WndBase::GetWidgetByName(parent, widget.name);
            ASSERT_NE(node, nullptr) << widget.under << " > " << widget.name;
            if (!widget.kind.empty()) {
                EXPECT_EQ(node->getDescription(), widget.kind) << widget.name;
            }
        }
        for (const char* name : layout.unique) EXPECT_EQ(CountNamed(root, name), 1) << name;
    }
}

TEST_F(PanelsContentTest, OnlyTheHudsButtonsTakeTouches) {
    engine::Node* root = engine::ui::LayoutLoader::load("UI/BattleWnd.csb");
    ASSERT_NE(root, nullptr);
    ForEachNode(root, [](engine::Node* node) {
        auto* widget = dynamic_cast<engine::ui::Widget*>(node);
        if (!widget || !widget->isTouchEnabled()) return;
        EXPECT_EQ(widget->getDescription(), "Button") << widget->getName();
    });
}

// The shipped item table: types 0..2 only, each with consecutive levels from 1, existing icons, and three
// effects for a time lock.
TEST_F(PanelsContentTest, TheItemTableGivesEveryTypeItsLevelsAndEffects) {
    ASSERT_TRUE(ParticleManager::GetInstance()->Create("Config/ParticleConfig.xml"));
    ItemManager* items = ItemManager::GetInstance();
    ASSERT_TRUE(items->LoadItemConfig(false));
    std::vector<int> levels[kItemTypeCount];
    for (const auto& [id, info] : items->GetAllItemInfo()) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(IsItemType(info.m_nType));
        levels[info.m_nType].push_back(info.m_nLevel);
        EXPECT_NE(ParticleManager::GetInstance()->CreateParticle(info.m_strIcon), nullptr) << info.m_strIcon;
        if (const auto* lock = info.GetParam<sItemInfo::sLockTimeParamInfo>()) {
            for (const std::string& effect : {lock->m_strFlyRes, lock->m_strLockRes, lock->m_strEndRes})
                EXPECT_NE(ParticleManager::GetInstance()->CreateParticle(effect), nullptr) << effect;
        }
    }
    for (int type = 0; type < kItemTypeCount; ++type) {
        std::sort(levels[type].begin(), levels[type].end());
        ASSERT_FALSE(levels[type].empty()) << type;
        for (size_t i = 0; i < levels[type].size(); ++i) EXPECT_EQ(levels[type][i], static_cast<int>(i) + 1);
    }
}

// The shipped configuration set, loaded through DataCenter::Create, against the rules that keep its tables
// consistent with each other and with the code. Each rule lists every broken reference it finds.

#include <functional>
#include <regex>
#include <set>

#include <tinyxml2.h>

#include "common/tools.h"
#include "data_test_support.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/widget.h"
#include "tutorial/guid_step_info.h"

namespace {

using Problems = std::vector<std::string>;
using B = sBulletInfo;
using View = sTowerViewInfo;

// Keys the code asks for, with the printf conversions its texts must carry ("" for plain texts).
const std::pair<const char*, const char*> kCodeKeys[] = {
    {"LogoClickDesc", ""},
    {"misc_CoinNum", "%d%d"},
    {"TryBuildThisTower", ""},
    {"misc_buildNumMax", ""},
    {"misc_buildNum", "%d"},
    {"TryUpgradeThisTower", ""},
    {"UpgradeTower", ""},
    {"MaxTowerLevel", ""},
    {"SellTowerConfirmText", "%s"},
    {"LockingBaseTalk1", ""},
    {"LockingBaseTalk2", ""},
    {"LockingBaseTalk3", ""},
    {"misc_FloatTimeS", "%.2f"},
    {"Tips_ConfirmToCleanFormation", ""},
    {"Tips_BaseHideInSceneLevel", ""},
    {"Tips_FormationTowerLocking", ""},
    {"Tips_FormationNumTypeTowerLess", ""},
    {"Tips_ConfirmToSwapFormation", ""},
    {"Tips_UnlockBaseNotEnoughForFormation", "%d"},
    {"Tips_MoneyNotEnoughForFormation", "%s"},
    {"UpgradeTechText", ""},
    {"MaxTechLevel", ""},
    {"Tips_ResetTips", ""},
    {"misc_DpsPerDesc", "%d"},
    {"misc_PointDesc", "%d"},
    {"ResetTitleImg", ""},
    {"Tips_PaySuc", ""},
    {"Tips_PayFail", ""},
    {"BindAccountText", ""},
    {"DisconnectFromFBText", ""},
    {"Tips_ConfirmLogout", ""},
    {"Tips_LogoutFailed", ""},
    {"Tips_BindFailed", ""},
    {"Tips_BindSucceed", ""},
    {"Tips_ConfirmChangeFB", ""},
    {"Tips_ReplaceLocal", ""},
    {"misc_TowerNum", "%d"},
    {"Tips_NoAd", ""},
    {"GotoStealerHome", ""},
    {"Tips_StealVisitFail", ""},
    {"misc_TimeS", "%d"},
    {"likeDouble", ""},
    {"Tips_LikeAd", ""},
    {"stealDouble", ""},
    {"Tips_StealAd", ""},
    {"FirstAngleTips1", ""},
    {"FirstAngleTips2", ""},
    {"FirstAngleTips3", ""},
    {"FirstAngleTips4", ""},
    {"FirstAngleTips5", ""},
    {"BossChanllenge", ""},
    {"BossSkipCD", ""},
    {"ConfirmLeaveBossMsg", ""},
    {"misc_xNum", "%d"},
    {"Tips_NetDataError", ""},
    {"Tips_ConfirmToSyncData", ""},
    {"Tips_RandVisitFail", ""},
    {"Tips_VisitFail", ""},
    {"Tips_NoSingleInvitePrize", ""},
    {"InviteSentMsg", ""},
    {"InviteFailedMsg", ""},
    {"ConfirmLoginFb", ""},
    {"VisitFriendText", ""},
    {"VisitRandText", ""},
    {"Tips_AddFriendSuc", ""},
    {"Tips_AddFriendFail", ""},
    {"Tips_DeleteFriendTips", ""},
    {"Tips_DeleteFriendSuc", ""},
    {"Tips_DeleteFriendFail", ""},
    {"Tips_LikeFail", ""},
    {"Tips_NoSteal", ""},
    {"StealFillPrice", ""},
    {"Tips_LikeCoolDown", "%d%d"},
    {"Tips_LikeNoPrize", ""},
    {"Tips_LikeVisitFail", ""},
    {"GotoLikeFriendText", ""},
    {"misc_DpsPerDescShow", "%d"},
    {"VisiteFriendName1", ""},
    {"VisiteFriendName2", ""},
    {"TouchScreenAndCollectAnimal", "%d"},
    {"CollectMoreAnimal", "%d"},
    {"TouchTowerAndHitAnimal", "%d"},
    {"CoinReachTo", "%lld"},
    {"CoinReachTo300", "%lld"},
    {"TouchScreenAndCollectAnimalDone", ""},
    {"BuildFirstTower", ""},
    {"UpgradeTowerGuidText", ""},
    {"CollectBaoYa", ""},
    {"BuyMoreBase", ""},
    {"NeedCompany", ""},
    {"UpgradeTechGuidText", ""},
    {"CollectBaoYa2", ""},
    {"VisiteFriend1", ""},
    {"UpgradeTech2", ""},
    {"UpgradeTech3", ""},
    {"CollectBaoZhu", ""},
    {"VisiteFriend2", ""},
    {"UpgradeLanGuaTower", ""},
    {"CollectBaoZhu2", ""},
    {"YouClickIJump", ""},
    {"HeyIAmWaiting", ""},
    {"NoClickNoJump", ""},
    {"IWorth1Coin", ""},
    {"CollectMe", ""},
    {"ClickMeGiveYouSupprise", ""},
    {"CollectBaoYaAniamlTalk", ""},
    {"CollectBaoYa2AniamlTalk", ""},
    {"CollectBaoZhuAniamlTalk", ""},
    {"CollectBaoZhuAniamlTalk2", ""},
    {"SthUnderFuncBtn", ""},
    {"TryUnlockBase", ""},
    {"TryUpgradeTowerFuncBtn", ""},
    {"GoToBuyMoreBase", ""},
    {"SellTowerTalk", ""},
    {"TryBuildLanHuaTalk", ""},
    {"SellTowerClickThisBtnTalk", ""},
    {"TryUpgradeTech", ""},
    {"ClickTechBtn", ""},
    {"ClickUpgradeTechBtn", ""},
};

// The printf conversions of a text in order, "%%" left out.
std::string Conversions(const std::string& text) {
    // The first alternative takes "%%" as one match, so its second percent sign can't open a
    // conversion: "100%%d" yields only "%%", which the loop drops, and the result is empty. Flags,
    // width, precision and length stay in the match, so "%.2f" and "%f" compare as different. A
    // space is a flag, as in printf, so "5% discount" counts as carrying "% d".
    static const std::regex kConversion("%(%|[-+ #0]*[0-9]*(\\.[0-9]+)?(ll|l)?[diufsxc])");
    std::string found;
    // The iterator keeps a pointer to the pattern and iterators into the text, so both must
    // outlive the loop. Matches are joined with nothing between them: "%d of %d" gives "%d%d", the
    // form used in kCodeKeys.
    for (std::sregex_iterator it(text.begin(), text.end(), kConversion), end; it != end; ++it)
        if (it->str() != "%%") found += it->str();
    return found;
}

// The helpers add lines to a Problems list instead of asserting, so a rule goes on after a broken
// reference and reports the later ones too.
class DataContentTest : public DataTableTest {
protected:
    // The const view limits the rules to const lookups, so one rule can't change the tables that
    // the next one reads.
    const DataCenter& store() { return Store(); }

    // The rows of a shipped table file, read apart from the store (for what the store does not keep).
    static std::vector<const tinyxml2::XMLElement*> RawRows(tinyxml2::XMLDocument& document,
                                                            const char* path) {
        // The returned pointers lead into the caller's document, which must therefore outlive
        // them. Parsing a second file into the same document would destroy these rows, which is
        // why each caller declares its own.
        std::vector<const tinyxml2::XMLElement*> rows;
        std::string text = GetEncFileData(path);
        // A text that does not parse gives an empty list. The local text may go out of scope
        // afterwards, because the document parses its own copy.
        if (document.Parse(text.c_str()) != tinyxml2::XML_SUCCESS) return rows;
        for (auto* row = document.RootElement()->FirstChildElement(); row; row = row->NextSiblingElement())
            rows.push_back(row);
        return rows;
    }

    // Nothing stops here when the condition fails, so a rule that goes on to use a pointer needs
    // its own guard, as R2 has with its continue. The message is built before the call even when
    // the condition holds, so it must not read through the pointer being tested.
    void Require(Problems& problems, bool holds, const std::string& what) {
        if (!holds) problems.push_back(what);
    }

    // No id is exempt, not even 0. A caller whose field may mean "no bullet" has to filter it
    // first, as R8 does for the fire list.
    void RequireBullet(Problems& problems, int id, const std::string& where) {
        Require(problems, store().GetBulletInfo(id) != nullptr,
                where + " names bullet " + std::to_string(id));
    }

    // An empty key means that the row names no text, and it passes. Otherwise the text in language
    // 0, English, must not be empty.
    void RequireKey(Problems& problems, const std::string& key, const std::string& where) {
        if (key.empty()) return;
        Require(problems, !store().GetStringResInfo(key, 0).empty(), where + " names key " + key);
    }

    // The store gives the highest scene index, counted from 0, so an answer of 3 means four
    // scenes.
    int SceneCount() { return store().GetSceneMaxLevel() + 1; }
};

// The tables are loaded once, then every rule of the array runs against them. To add a rule, add a
// pair of a title and a check; the loop at the end needs no change.
TEST_F(DataContentTest, ShippedSetKeepsTheConsistencyRules) {
    // This has to come before Create, since Create is what loads the tables.
    UseShippedContent();
    // A failed load ends the test here, because the rules would otherwise read through tables that
    // were never filled.
    ASSERT_TRUE(Store().Create());
    // R2 depends on walking this table in ascending id order.
    const auto& towers = store().GetAllTowerInfo();

    // Every lambda has a type of its own, so std::function is what lets them share one array. They
    // capture by reference, which holds because they run before the test body ends.
    const std::pair<const char*, std::function<void(Problems&)>> rules[] = {
        {"R1 every tower's view has its id",
         [&](Problems& p) {
             for (const auto& [id, tower] : towers) {
                 // The field and the lookup are both checked, so the other rules may find a view
                 // by the tower's own id or by towerViewID and reach the same row.
                 Require(p, tower.towerViewID == id, "tower " + std::to_string(id) + " towerViewID");
                 Require(p, store().GetTowerViewInfo(id) != nullptr, "view of tower " + std::to_string(id));
             }
         }},
        {"R2 chains are consecutive from one first level",
         [&](Problems& p) {
             // Suppose a type has ids 501, 502 and 503. Then 501 must be the flagged first level,
             // 501 and 502 must name 502 and 503 as nextLevel, and 503 must have 0 because 504 is
             // missing or belongs to another type.
             for (int type : store().GetAllTowerType()) {
                 const sTowerInfo* first = store().GetTowerTypeFirstLevelTowerInfo(type);
                 Require(p, first != nullptr, "first level of type " + std::to_string(type));
                 if (!first) continue;
                 // A previous of 0 means that no tower of this type has been met yet. The flagged
                 // rows are counted separately because the lookup above returns a single tower and
                 // would not show a second one.
                 int firsts = 0, previous = 0;
                 for (const auto& [id, tower] : towers) {
                     if (tower.type != type) continue;
                     firsts += tower.first;
                     if (!previous)
                         Require(p, id == first->id,
                                 "first level of type " + std::to_string(type) + " is its lowest id");
                     // Ids must rise by exactly one within a type: 502 followed by 504 is reported
                     // as a gap at 504.
                     if (previous)
                         Require(p, id == previous + 1,
                                 "type " + std::to_string(type) + " gap at " + std::to_string(id));
                     const sTowerInfo* next = store().GetTowerInfo(id + 1);
                     // The end of a chain is worked out from the neighbouring id, not from
                     // nextLevel, so the field is compared with something independent of it.
                     bool last = !next || next->type != type;
                     Require(p, tower.nextLevel == (last ? 0 : id + 1), "nextLevel of " + std::to_string(id));
                     previous = id;
                 }
                 Require(p, firsts == 1, "one first level of type " + std::to_string(type));
             }
         }},
        {"R3 tower 101 is a first level one can build",
         [&](Problems& p) {
             // R31 and R32 read through tower 101, so its existence matters beyond this rule.
             const sTowerInfo* tower = store().GetTowerInfo(101);
             Require(p, tower && tower->first && !tower->unlockByShop, "tower 101");
         }},
        {"R4 save types: 0 for normal towers, 1 with a word node",
         [&](Problems& p) {
             for (const auto& [id, tower] : towers) {
                 Require(p, tower.saveType == 0 || tower.saveType == 1, "saveType of " + std::to_string(id));
                 // The word node matters only for save type 1; for type 0 the wordID is not looked
                 // at.
                 if (tower.saveType == 1)
                     Require(p, store().GetTowerWordInfo(tower.wordID) != nullptr,
                             "word node of " + std::to_string(id));
             }
         }},
        {"R5 views have a class and its block",
         [&](Problems& p) {
             for (const auto& [id, tower] : towers) {
                 const View* view = store().GetTowerViewInfo(tower.towerViewID);
                 // The tests run left to right, so a missing view is reported without its fields
                 // being read. The parameter block must exist too, because R8 finds a view's
                 // bullets through it.
                 Require(p, view && view->type >= 1 && view->type <= 5 && view->pParam,
                         "view " + std::to_string(id));
             }
         }},
        {"R6 numbered entries have no gaps",
         [&](Problems& p) {
             tinyxml2::XMLDocument document;
             for (const tinyxml2::XMLElement* row : RawRows(document, "Config/TowerViewConfig.xml"))
                 for (const char* name : {"bullet", "effect"}) {
                     // The flag is raised by the first absent number, and a later number that is
                     // present is then a problem. With bullet1, bullet2 and bullet4, the gap opens
                     // at 3 and bullet4 is reported. A row with none of the ten entries passes,
                     // and each name starts with a fresh flag.
                     bool gap = false;
                     for (int n = 1; n <= 10; ++n) {
                         bool present = row->Attribute((name + std::to_string(n)).c_str()) != nullptr;
                         Require(
                             p, !(gap && present),
                             std::string("view ") + row->Attribute("id") + " " + name + std::to_string(n));
                         gap = gap || !present;
                     }
                 }
         }},
        {"R8 bullets named by towers, words and bullets exist",
         [&](Problems& p) {
             for (const auto& [id, tower] : towers) {
                 const View* view = store().GetTowerViewInfo(tower.towerViewID);
                 // Missing views and blocks are already reported by R1 and R5, so they are skipped
                 // here rather than listed twice.
                 if (!view || !view->pParam) continue;
                 // The cast picks the block by its concrete class and gives null for the others,
                 // so a view is checked only for the bullets its class really has.
                 if (auto* general = dynamic_cast<const View::sGeneralParamInfo*>(view->pParam.get()))
                     for (const auto& fire : general->fireList)
                         if (fire.bulletID >= 1)
                             RequireBullet(p, fire.bulletID, "view " + std::to_string(id));
                 if (auto* eat = dynamic_cast<const View::sEatInOutParamInfo*>(view->pParam.get()))
                     RequireBullet(p, eat->bossBulletID, "view " + std::to_string(id));
             }
             // A missing node is passed over because R10 reports it.
             for (int node : {1, 2})
                 if (const sTowerWordInfo* word = store().GetTowerWordInfo(node))
                     for (int bullet : word->bulletList)
                         RequireBullet(p, bullet, "word node " + std::to_string(node));
             tinyxml2::XMLDocument bullets;
             // Ids come from the file itself, so a row that is in the file but did not reach the
             // store is also found.
             for (const tinyxml2::XMLElement* row : RawRows(bullets, "Config/BulletConfig.xml")) {
                 int id = row->IntAttribute("id");
                 const B* bullet = store().GetBulletInfo(id);
                 std::string where = "bullet " + std::to_string(id);
                 Require(p, bullet != nullptr, where + " is in the store");
                 if (!bullet) continue;
                 if (auto* shotGun = dynamic_cast<const B::sShotGunParamInfo*>(bullet->pParam.get())) {
                     for (int child : shotGun->bulletID) RequireBullet(p, child, where);
                     // The four lists of a shot gun must be equally long: three bullet ids need
                     // three angles, three times and three nums.
                     size_t n = shotGun->bulletID.size();
                     Require(
                         p,
                         shotGun->angle.size() == n && shotGun->time.size() == n && shotGun->num.size() == n,
                         where + " lists");
                 }
                 if (auto* produce = dynamic_cast<const B::sProduceParamInfo*>(bullet->pParam.get()))
                     RequireBullet(p, produce->bulletID, where);
                 if (auto* delay = dynamic_cast<const B::sDelayParamInfo*>(bullet->pParam.get()))
                     for (int target : delay->targetBulletID) RequireBullet(p, target, where);
                 if (auto* satellite = dynamic_cast<const B::sSatelliteParamInfo*>(bullet->pParam.get()))
                     RequireBullet(p, satellite->fireBulletID, where);
                 // Word bullets name rows of the position table, not other bullets, so they get a
                 // lookup of their own.
                 if (auto* word = dynamic_cast<const B::sWordParamInfo*>(bullet->pParam.get()))
                     for (int position : word->posIDList)
                         Require(p, store().GetPositionInfo(position) != nullptr,
                                 where + " position " + std::to_string(position));
             }
         }},
        {"every bullet kind has a row with its block",
         [&](Problems& p) {
             // For each kind there must be a bullet whose id equals the kind number: kind 7 is
             // looked up as bullet 7, which must have type 7 and a parameter block. Other bullets
             // may share a kind, but this row has to stay.
             for (int kind :
                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 999, 1000}) {
                 const B* bullet = store().GetBulletInfo(kind);
                 Require(p, bullet && bullet->type == kind && bullet->pParam,
                         "bullet kind " + std::to_string(kind));
             }
             // These two only have to exist; their kind is not checked.
             for (int extra : {170, 1010}) RequireBullet(p, extra, "the angel's doubled prize");
         }},
        {"R9 shop items, groups and product ids",
         [&](Problems& p) {
             const auto& items = store().GetAllShopItemInfo();
             std::set<std::string> feeIds;
             bool money = false;
             for (size_t i = 0; i < items.size(); ++i) {
                 const sShopItemInfo& item = items[i];
                 std::string where = "shop item " + std::to_string(i);
                 // An item's id must equal its position in the list, so inserting or removing an
                 // item in the middle means renumbering those after it.
                 Require(p, item.id == static_cast<int>(i), where + " id");
                 // The insert reports false for a feeId already seen, which is how duplicates are
                 // caught. Misc_FillHand is kept out of the list altogether, even when it would
                 // appear just once.
                 Require(p, feeIds.insert(item.feeId).second && item.feeId != "Misc_FillHand",
                         where + " feeId");
                 money = money || item.type == SHOP_ITEM_MONEY;
                 if (item.type == SHOP_ITEM_TOWER) {
                     const sTowerInfo* tower = store().GetTowerInfo(item.towerID);
                     // A shop tower has to be the first level of its chain, not an upgraded one.
                     Require(p, tower && tower->first, where + " tower");
                 }
                 RequireKey(p, item.desc, where);
                 RequireKey(p, item.confirmDesc, where);
                 RequireKey(p, item.price, where);
                 // The argument that the item's texts take depends on its type: a string for
                 // money, an integer for tickets, none for the rest. Both texts must match it
                 // exactly, so a ticket text with two "%d" fails, and so does a tower text with
                 // one.
                 std::string argument = item.type == SHOP_ITEM_MONEY    ? "%s"
                                        : item.type == SHOP_ITEM_TICKET ? "%d"
                                                                        : "";
                 Require(p, Conversions(store().GetStringResInfo(item.desc, 0)) == argument,
                         where + " desc format");
                 Require(p, Conversions(store().GetStringResInfo(item.confirmDesc, 0)) == argument,
                         where + " confirm format");
             }
             // Money is gathered over the whole loop, so one such item anywhere in the list is
             // enough.
             Require(p, money, "a money item");
             Require(p, store().GetShopItemTowerRate(0) != nullptr, "a lottery group");
         }},
        {"R10 32 words, nodes with matching lists",
         [&](Problems& p) {
             const auto& words = store().GetAllTowerWordTable();
             Require(p, words.size() == 32, "32 words");
             std::set<int> resIDs;
             for (const auto& word : words) resIDs.insert(word.resID);
             // Together the three tests allow only the full set: 32 distinct whole numbers whose
             // lowest is 0 and highest is 31 must be each of 0 to 31 once. The size test comes
             // first so that an empty set is never dereferenced.
             Require(p, resIDs.size() == 32 && *resIDs.begin() == 0 && *resIDs.rbegin() == 31, "resID 0..31");
             for (int node : {1, 2}) {
                 const sTowerWordInfo* word = store().GetTowerWordInfo(node);
                 Require(p, word != nullptr, "word node " + std::to_string(node));
                 if (word)
                     for (int index : word->wordList)
                         Require(p, index >= 0 && index < 32, "word index " + std::to_string(index));
             }
         }},
        {"R11 four scenes over bases 1-18",
         [&](Problems& p) {
             Require(p, SceneCount() == 4, "4 scenes");
             // Upper limits by scene: a scene may list fewer bases, but scene 1, for example, no
             // more than 14.
             const size_t usable[] = {10, 14, 18, 18};
             // The second bound keeps the index inside the array of four limits when the set has
             // more scenes; the count itself is reported above.
             for (int scene = 0; scene < SceneCount() && scene < 4; ++scene) {
                 const sSceneInfo* info = store().GetSceneInfo(scene);
                 Require(p, info->baseID.size() <= usable[scene], "bases of scene " + std::to_string(scene));
                 for (int base : info->baseID)
                     Require(p, store().GetBaseInfo(base) != nullptr, "base " + std::to_string(base));
                 RequireKey(p, info->title, "scene");
                 RequireKey(p, info->desc, "scene");
             }
             // The vectors are compared element by element, so the order of scene 0's bases counts
             // as well as their numbers.
             Require(p, store().GetSceneInfo(0)->baseID == std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
                     "scene 0 bases");
             for (int base = 1; base <= 18; ++base)
                 Require(p, store().GetBaseInfo(base) != nullptr, "base " + std::to_string(base));
             // Prices are indexed from 0, so 17 is the eighteenth and must be positive, while 18
             // is past the end and must give 0. A nineteenth price above 0 would break this.
             Require(p, store().GetBasePrice(17) > 0 && store().GetBasePrice(18) == 0, "18 base prices");
         }},
        {"R12 every ladder has a list per scene of at least two rows",
         [&](Problems& p) {
             // Scene 0 also serves the built-in friends: box 4, click 9, coins 6, auto-click 7, collector 3.
             const std::pair<const char*, std::function<int(int)>> ladders[] = {
                 {"box", [&](int scene) { return store().GetBoxMaxLevel(scene); }},
                 {"click power", [&](int scene) { return store().GetClickPowerMaxLevel(scene); }},
                 {"coins on screen", [&](int scene) { return store().GetMaxSceneCoinMaxLevel(scene); }},
                 {"auto-click", [&](int scene) { return store().GetAutoClickMaxLevel(scene); }},
                 {"collector", [&](int scene) { return store().GetCollectorMaxLevel(scene); }},
             };
             // To add a ladder or move one, change this list in the same way, since both are read
             // with the same index.
             const int friendsLevel[] = {4, 9, 6, 7, 3};
             for (int scene = 0; scene < SceneCount(); ++scene)
                 for (size_t i = 0; i < std::size(ladders); ++i) {
                     // Levels count from 0, so a highest level of 1 means two rows. Scene 0 needs
                     // more: a highest box level of 4 means five rows there.
                     int least = scene == 0 ? friendsLevel[i] : 1;
                     Require(p, ladders[i].second(scene) >= least,
                             "scene " + std::to_string(scene) + " " + ladders[i].first);
                 }
             // One past the last scene must give -1, not the list of another scene.
             Require(p, store().GetBoxMaxLevel(SceneCount()) == -1, "no list past the last scene");
         }},
        {"R13 box ranges inside one run of coin ids",
         [&](Problems& p) {
             for (int coin : {1, 2, 3})
                 Require(p, store().GetCoinInfo(coin) != nullptr, "coin " + std::to_string(coin));
             for (int scene = 0; scene < SceneCount(); ++scene)
                 for (int level = 0; level <= store().GetBoxMaxLevel(scene); ++level) {
                     const sBoxInfo* box = store().GetBoxInfo(level, scene);
                     // A reversed range would make the loop below run zero times and pass
                     // unnoticed, so the order of its ends is checked on its own.
                     Require(p, box->coinMinLevel <= box->coinMaxLevel, "box range");
                     // Every id in the range is looked up, not just the ends: a box from 2 to 5
                     // needs coins 2, 3, 4 and 5.
                     for (int coin = box->coinMinLevel; coin <= box->coinMaxLevel; ++coin)
                         Require(p, store().GetCoinInfo(coin) != nullptr, "box coin " + std::to_string(coin));
                 }
         }},
        {"R14 coins have a rise and a bounce sound",
         [&](Problems& p) {
             // Coin ids are walked from 1 up to the first one that has no row.
             for (int coin = 1; store().GetCoinInfo(coin); ++coin) {
                 const auto& sound = store().GetCoinInfo(coin)->sound;
                 Require(p, !sound[0].empty() && !sound[1].empty(), "sounds of coin " + std::to_string(coin));
             }
         }},
        {"R15 technology lines: each type once, icons and marks fit the ladder",
         [&](Problems& p) {
             for (int scene = 0; scene < SceneCount(); ++scene) {
                 // The set is new for each scene, so a type may return in another scene but not
                 // twice in the same one.
                 std::set<int> types;
                 for (const sTechInfo& tech : store().GetAllTechInfo(scene)) {
                     std::string where =
                         "scene " + std::to_string(scene) + " tech " + std::to_string(tech.index);
                     Require(p, types.insert(tech.type).second, where + " repeats its type");
                     // This is the highest state the line's icons must cover. A type that the
                     // switch does not handle keeps -1, so it must have no icons, and any clip it
                     // lists is reported.
                     int shownMax = -1;
                     switch (tech.type) {
                         case TECH_BOX:
                             shownMax = store().GetBoxMaxLevel(scene);
                             break;
                         case TECH_CLICK_POWER:
                             shownMax = store().GetClickPowerMaxLevel(scene);
                             break;
                         case TECH_MAX_SCENE_COIN:
                             shownMax = store().GetMaxSceneCoinMaxLevel(scene);
                             break;
                         case TECH_SCENE:
                             shownMax = store().GetSceneMaxLevel();
                             break;
                         case TECH_AUTO_CLICK:
                             // Auto-click and the collector show one state more than their ladder
                             // has levels. A highest auto-click level of 7 gives 8 here, and so
                             // nine icons.
                             shownMax = store().GetAutoClickMaxLevel(scene) + 1;
                             break;
                         case TECH_COLLECTOR:
                             shownMax = store().GetCollectorMaxLevel(scene) + 1;
                             break;
                         case TECH_ANGLE:
                             // The same extra state applies here: three levels and one more make
                             // states 0 to 3, so four icons.
                             shownMax = 3;
                             break;  // angel levels 0-2
                     }
                     // States count from 0, hence one icon more than the highest. Clips are state
                     // numbers and must lie in the same range.
                     Require(p, static_cast<int>(tech.iconRes.size()) == shownMax + 1, where + " icons");
                     for (int clip : tech.clip) Require(p, clip >= 0 && clip <= shownMax, where + " clip");
                     for (const std::string* key : {&tech.firstTitle, &tech.firstDesc, &tech.lockingDesc})
                         RequireKey(p, *key, where);
                 }
                 const auto& lines = store().GetAllTechInfo(scene);
                 // The size is tested first, so the first line is read only when there is one.
                 Require(p, lines.size() >= 3 && lines[0].type == TECH_BOX,
                         "scene " + std::to_string(scene) + " box first");
                 // These three types must be present in every scene; the other types may be left
                 // out.
                 for (int type : {TECH_BOX, TECH_CLICK_POWER, TECH_MAX_SCENE_COIN})
                     Require(p, store().GetTechInfoByType(type, scene) != nullptr,
                             "tech type " + std::to_string(type));
             }
         }},
        {"R24 every key the code and these tables name is in English, with its conversions",
         [&](Problems& p) {
             for (const auto& [key, conversions] : kCodeKeys) {
                 const std::string& text = store().GetStringResInfo(key, 0);
                 // Presence is checked apart from the conversions, because a plain key with no
                 // text would have matching conversions, namely none.
                 Require(p, !text.empty(), std::string("key ") + key);
                 Require(p, Conversions(text) == conversions, std::string("conversions of ") + key);
             }
             for (const auto& [id, tower] : towers) {
                 // Names and descriptions are only checked for an English text; their conversions
                 // are not compared with anything.
                 RequireKey(p, tower.name, "tower " + std::to_string(id));
                 RequireKey(p, tower.desc, "tower " + std::to_string(id));
             }
             for (int scene = 0; scene < SceneCount(); ++scene) {
                 for (int level = 0; level <= store().GetBoxMaxLevel(scene); ++level) {
                     RequireKey(p, store().GetBoxInfo(level, scene)->title, "box");
                     RequireKey(p, store().GetBoxInfo(level, scene)->desc, "box");
                 }
                 for (int level = 0; level <= store().GetClickPowerMaxLevel(scene); ++level)
                     RequireKey(p, store().GetClickPowerInfo(level, scene)->title, "click power");
                 for (int level = 0; level <= store().GetAutoClickMaxLevel(scene); ++level)
                     RequireKey(p, store().GetAutoClickInfo(level, scene)->title, "auto-click");
                 for (int level = 0; level <= store().GetMaxSceneCoinMaxLevel(scene); ++level)
                     RequireKey(p, store().GetMaxSceneCoinInfo(level, scene)->title, "coins on screen");
                 for (int level = 0; level <= store().GetCollectorMaxLevel(scene); ++level)
                     RequireKey(p, store().GetCollectorInfo(level, scene)->title, "collector");
             }
             // The other five languages are held to the conversions only. A missing translation of
             // a plain key passes, since an empty text has no conversions, but for a key that
             // expects "%d" the same gap is reported.
             for (int language = 1; language < 6; ++language)
                 for (const auto& [key, conversions] : kCodeKeys)
                     Require(
                         p, Conversions(store().GetStringResInfo(key, language)) == conversions,
                         std::string("conversions of ") + key + " in language " + std::to_string(language));
         }},
        {"R25 the tutorial's tips: a panel per step with its children, and nothing takes a touch",
         [&](Problems& p) {
             engine::Node* tips = engine::ui::LayoutLoader::load("UI/GuidTips.csb");
             Require(p, tips != nullptr, "UI/GuidTips.csb loads");
             if (!tips) return;
             std::set<std::string> panels;
             // These are 21 steps but, as the next check requires, only 18 different names, so
             // some steps share a panel. The set makes sure that each panel is examined once.
             for (int step = 100; step <= 2100; step += 100) panels.insert(FindGuidStep(step)->panel);
             Require(p, panels.size() == 18, "18 panel names");
             for (const std::string& name : panels) {
                 engine::Node* panel = tips->getChildByName(name);
                 Require(p, panel != nullptr, "panel " + name);
                 if (!panel) continue;
                 for (const char* child :
                      {"DescBg", "TalkBg1", "TalkBg2", "TalkBg3", "FingerPos", "SwipePos"})
                     Require(p, panel->getChildByName(child) != nullptr, name + " > " + child);
                 for (const char* bubble : {"DescBg", "TalkBg1", "TalkBg2", "TalkBg3"}) {
                     engine::Node* holder = panel->getChildByName(bubble);
                     // The text node has a different name under DescBg than under the three talk
                     // bubbles.
                     const char* text = std::string(bubble) == "DescBg" ? "DescText" : "Text";
                     Require(p, holder && holder->getChildByName(text), name + " > " + bubble + " > " + text);
                 }
             }
             // The walk calls itself, so it needs a named std::function captured by reference; a
             // lambda held by auto could not refer to itself this way.
             std::function<void(engine::Node*)> untouchable = [&](engine::Node* node) {
                 auto* widget = dynamic_cast<engine::ui::Widget*>(node);
                 // A node that is not a widget passes, but its children are still visited, so a
                 // touchable widget below a plain node is found. The root itself is checked too.
                 Require(p, !widget || !widget->isTouchEnabled(), node->getName() + " takes touches");
                 for (engine::Node* child : node->getChildren()) untouchable(child);
             };
             untouchable(tips);
         }},
        {"R27 like tiers and reset rows ascend; the misc record is complete",
         [&](Problems& p) {
             const auto& tiers = store().GetAllLikePrizeInfo();
             // Starting at 1 gives each tier a predecessor. Equal neighbours fail as well as
             // falling ones, and an empty list skips the loop, which is why it is reported
             // separately.
             for (size_t i = 1; i < tiers.size(); ++i)
                 Require(p, tiers[i - 1].num < tiers[i].num, "like tiers");
             Require(p, !tiers.empty(), "like tiers");
             // The pair of lookups fixes the lowest reset threshold: the exact amount must find a
             // row, and one less must find none.
             Require(p, store().GetResetConfig(150000000000LL) != nullptr, "a reset row at 150,000,000,000");
             Require(p, store().GetResetConfig(150000000000LL - 1) == nullptr, "no reset row below it");
             // Rows 0, 1 and 2 must each carry their own index as curNum, so a lookup that
             // returned a neighbouring row would be noticed.
             for (int n = 0; n < 3; ++n)
                 Require(p, store().GetBossPrizeConfig(n) && store().GetBossPrizeConfig(n)->curNum == n,
                         "boss prize rows");
             const sBossPrizeConfig* tower = store().GetBossPrizeConfig(0);
             Require(p,
                     tower->prizeType != BOSS_PRIZE_TOWER || (store().GetTowerInfo(tower->prizeTowerID) &&
                                                              store().GetTowerViewInfo(tower->prizeViewID)),
                     "boss prize tower");
             const sMiscConfig* misc = store().GetMiscConfig();
             Require(p,
                     misc->offline > 0 && misc->offlinedouble > 0 && misc->steal > 0 &&
                         misc->stealdouble > 0 && misc->likedouble > 0 && misc->likecoin > 0 &&
                         misc->singleInvite > 0 && misc->multiInvite1 > 0 && misc->multiInvite2 > 0 &&
                         misc->showMaxDPSMin > 0,
                     "misc values");
             Require(p, !misc->multiInviteRes1.empty() && !misc->multiInviteRes2.empty(),
                     "invite card icons");
         }},
        {"R28 unlocks name first levels; fewer than 32 towers can be unlocked",
         [&](Problems& p) {
             std::set<int> unlockable;
             for (const auto& [id, tower] : towers) {
                 if (tower.first) unlockable.insert(id);
                 // An unlockTowerID of 0 means that the tower unlocks nothing.
                 if (!tower.unlockTowerID) continue;
                 const sTowerInfo* unlocked = store().GetTowerInfo(tower.unlockTowerID);
                 Require(p, unlocked && unlocked->first, "unlockTowerID of " + std::to_string(id));
             }
             // The set holds every first level, whether or not a tower unlocks it. Unlock targets
             // must be first levels, so its size is an upper limit for them, and 31 is the most
             // allowed.
             Require(p, unlockable.size() < 32, "unlockable towers");
         }},
        {"R31 the towers the code names",
         [&](Problems& p) {
             for (int id : {101, 104, 106, 111, 201, 206, 213, 406, 1606, 1001})
                 Require(p, store().GetTowerInfo(id) != nullptr, "tower " + std::to_string(id));
             const sTowerInfo* tower201 = store().GetTowerInfo(201);
             // The order of the tests keeps the tower pointer from being read when the row is
             // missing. The last one needs a second level after 201, so the tower can't be the end
             // of its chain.
             Require(p,
                     tower201 && tower201->type == 2 && tower201->first &&
                         store().GetTowerViewInfo(201)->type == TOWER_STALK &&
                         store().GetTowerNextLevelInfo(201),
                     "tower 201");
             Require(p, store().GetTowerInfo(101)->unlockTowerID == 201, "101 unlocks 201");
         }},
        {"R32 the tutorial's money targets",
         [&](Problems& p) {
             // The two prices are limited as a sum: 20 for the base and 40 for the tower just fit,
             // while 25 and 40 make 65 and fail. Raising either one means checking the other.
             Require(p, store().GetBasePrice(0) + store().GetTowerInfo(101)->cost <= 60,
                     "first base and tower 101");
             Require(p, store().GetTowerNextLevelInfo(101)->cost <= 80, "upgrade of 101");
             Require(p, store().GetBasePrice(1) <= 100, "second base");
             // The arguments are level and then scene, so this is the cost of level 1 in scene 0.
             Require(p, store().GetBoxInfo(1, 0)->cost <= 250, "box level 1");
         }},
    };

    for (const auto& [rule, check] : rules) {
        // Each rule gets an empty list, so its problems are printed under its own title.
        Problems problems;
        check(problems);
        // EXPECT, unlike ASSERT, lets the remaining rules run after a failure, so one run shows
        // the broken rules together.
        EXPECT_TRUE(problems.empty()) << rule << ":\n  " << ::testing::PrintToString(problems);
    }
}

}  // namespace

// The shipped tower views against their armatures: every bone, frame event and movement a view or its
// tower kind names exists, and the drone armature of every satellite bullet row has its movements.

#include <tinyxml2.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "data/bullet_config.h"
#include "data/data_center.h"
#include "data/tower_config.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/platform/file_utils.h"

using namespace engine;

namespace {

// Movements each tower kind plays, by view type.
const std::vector<std::string>& MovementsOf(int type) {
    // The lists are static because the function returns a reference, which must outlive the call.
    static const std::vector<std::string> firing = {"idle", "attack"};
    static const std::vector<std::string> lightning = {"idle", "attack", "xuli", "zhunbei"};
    static const std::vector<std::string> eat = {"idle",       "suckbegin", "suck",     "suckend",
                                                 "throwbegin", "throw",     "throwend", "eat"};
    // Kinds other than the two named here fall back to "idle" and "attack", so a new tower kind
    // with more movements needs its own list and a branch here.
    return type == TOWER_LIGHTNING ? lightning : type == TOWER_EAT_IN_OUT ? eat : firing;
}

// Takes the ids from the raw XML, not from DataCenter, so that a row the loader dropped is still
// asked for and shows up as a null lookup. Text that does not parse gives an empty list, which the
// callers have to rule out themselves.
std::vector<int> IdsOf(const std::string& file, const char* element) {
    std::vector<int> ids;
    tinyxml2::XMLDocument document;
    const std::string text = FileUtils::getInstance()->getStringFromFile(file);
    if (document.Parse(text.c_str()) != tinyxml2::XML_SUCCESS || !document.RootElement()) return ids;
    // Looks at direct children of the root with this element name; nested elements are not
    // visited. A row without an id counts as 0, tinyxml2's default.
    for (auto* row = document.RootElement()->FirstChildElement(element); row;
         row = row->NextSiblingElement(element)) {
        ids.push_back(row->IntAttribute("id"));
    }
    return ids;
}

// Every frame event of every movement of the armature.
std::set<std::string> EventsOf(Armature* armature) {
    // A set, since the same event may occur in several movements and the callers just ask whether
    // a name exists.
    std::set<std::string> events;
    AnimationData* data = armature->getAnimation()->getAnimationData();
    for (const std::string& name : data->getMovementNames()) {
        for (const FrameEventData& event : data->getMovement(name)->events) events.insert(event.name);
    }
    return events;
}

// The file must be registered before create can find the armature by name. One name serves as
// folder, file and armature: "Image/Tower/" with res "a" reads "Image/Tower/a/a.ExportJson".
Armature* Load(const std::string& folder, const std::string& res) {
    ArmatureDataManager::getInstance()->addArmatureFileInfo(folder + res + "/" + res + ".ExportJson");
    return Armature::create(res);
}

}  // namespace

class TowersContentTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Set before the loads below, which find their table files through these roots.
        FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
        ASSERT_TRUE(DataCenter::GetInstance()->LoadTowerViewConfig(false));
        ASSERT_TRUE(DataCenter::GetInstance()->LoadBulletConfig(false));
    }
};

TEST_F(TowersContentTest, EveryNameATowerViewGivesExistsInItsArmature) {
    const std::vector<int> ids = IdsOf("Config/TowerViewConfig.xml", "view");
    // Keeps the loop from passing on nothing when the table is absent or does not parse.
    ASSERT_FALSE(ids.empty());
    for (int id : ids) {
        const sTowerViewInfo* view = DataCenter::GetInstance()->GetTowerViewInfo(id);
        ASSERT_NE(view, nullptr) << id;
        std::string res;
        std::vector<std::string> bones;
        std::vector<std::string> events;
        // Separate ifs, not an else chain, so a block that matches several of these types adds the
        // names of each. The stalk and cannon branches do not set res and depend on the general
        // branch having done so; the eat branch sets its own.
        if (const auto* general =
                dynamic_cast<const sTowerViewInfo::sGeneralParamInfo*>(view->pParam.get())) {
            res = general->res;
            for (const auto& entry : general->fireList) {
                bones.push_back(entry.bone);
                // A lightning tower's fire entries have their bones checked but not their frame
                // events.
                if (view->type != TOWER_LIGHTNING) events.push_back(entry.frameEvent);
            }
        }
        if (const auto* stalk = dynamic_cast<const sTowerViewInfo::sStalkParamInfo*>(view->pParam.get())) {
            bones.insert(bones.end(), {stalk->stalkName, stalk->headName});
        }
        if (const auto* cannon = dynamic_cast<const sTowerViewInfo::sCannonParamInfo*>(view->pParam.get())) {
            bones.push_back(cannon->cannonName);
        }
        if (const auto* eat = dynamic_cast<const sTowerViewInfo::sEatInOutParamInfo*>(view->pParam.get())) {
            res = eat->res;
            bones.insert(bones.end(), {eat->stalkName, eat->headName});
        }
        for (const auto& effect : view->effectList) {
            bones.push_back(effect.bone);
            events.push_back(effect.frameEvent);
        }
        // Names are gathered first and checked afterwards, because res is known only once the
        // parameter block has been examined.
        Armature* armature = Load("Image/Tower/", res);
        ASSERT_NE(armature, nullptr) << "view " << id << " armature " << res;
        // Expectations rather than assertions from here on, so one run lists all the wrong names
        // of a view and goes on to the next view.
        for (const std::string& bone : bones)
            EXPECT_NE(armature->getBone(bone), nullptr) << id << " " << bone;
        const std::set<std::string> named = EventsOf(armature);
        for (const std::string& event : events) EXPECT_TRUE(named.count(event)) << id << " " << event;
        // The needed movements come from the view's type and not from its row: a TOWER_EAT_IN_OUT
        // view needs all eight of its list.
        for (const std::string& movement : MovementsOf(view->type)) {
            EXPECT_NE(armature->getAnimation()->getAnimationData()->getMovement(movement), nullptr)
                << id << " " << movement;
        }
    }
}

TEST_F(TowersContentTest, EverySatelliteArmatureHasItsFlightWaitAndAttack) {
    int drones = 0;
    for (int id : IdsOf("Config/BulletConfig.xml", "bullet")) {
        const sBulletInfo* bullet = DataCenter::GetInstance()->GetBulletInfo(id);
        const auto* satellite =
            bullet ? dynamic_cast<const sBulletInfo::sSatelliteParamInfo*>(bullet->pParam.get()) : nullptr;
        // Passes over rows of other kinds and also ids that DataCenter does not know. The final
        // count makes sure that some satellite row was really examined.
        if (!satellite) continue;
        ++drones;
        Armature* armature = Load("Image/Misc/", satellite->res);
        ASSERT_NE(armature, nullptr) << id << " " << satellite->res;
        // Movements are looked up by their exact names in the exported armature, so these strings
        // must match the export letter for letter.
        for (const char* movement : {"feixing", "daiji", "gongji"}) {
            EXPECT_NE(armature->getAnimation()->getAnimationData()->getMovement(movement), nullptr)
                << movement;
        }
        // "zidan" is a frame event, not a movement, and it may sit in any movement of the
        // armature.
        EXPECT_TRUE(EventsOf(armature).count("zidan")) << id;
    }
    EXPECT_GT(drones, 0);
}

// "addMaxSceneCoinNum" is the share of the coin cap a split line adds while it stands: a whole number there
// would multiply the cap.
TEST_F(TowersContentTest, EverySplitLineAddsAShareOfTheCoinCap) {
    int lines = 0;
    for (int id : IdsOf("Config/BulletConfig.xml", "bullet")) {
        const sBulletInfo* bullet = DataCenter::GetInstance()->GetBulletInfo(id);
        const auto* line =
            bullet ? dynamic_cast<const sBulletInfo::sSplitLineParamInfo*>(bullet->pParam.get()) : nullptr;
        if (!line) continue;
        ++lines;
        // The range leaves out 0 and includes 1: a share of 0.2 passes, while 20, a percentage
        // written by mistake, fails the upper bound.
        EXPECT_GT(line->addMaxSceneCoinNum, 0.0f) << id;
        EXPECT_LE(line->addMaxSceneCoinNum, 1.0f) << id;
    }
    EXPECT_GT(lines, 0);
}

// The shipped effect file: every effect and named action the game names exists with the kind, tags and
// behaviour it needs, and every entry builds and runs.

#include <tinyxml2.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "common/tools.h"
#include "effects/particle_action.h"
#include "effects/particle_base.h"
#include "effects/particle_callback_action.h"
#include "effects/particle_info.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_interval.h"
#include "engine/actions/action_jump_bezier.h"
#include "engine/actions/action_scale_rotate_skew.h"
#include "engine/app/director.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/scene.h"
#include "engine/testing/test_support.h"

using namespace engine;
using sActionInfo = sActionParticleInfo::sActionInfo;

namespace {

// Runs the shipped effects and actions for six simulated seconds and compares what happened with
// tables of expectations. CodeActions, CodeEffects and DataRefs state what is needed, and NamedIds
// follows DataRefs into the config files to find more ids. Start puts one counted instance per id
// into the scene, RunFrames advances them together, and Check reads the counters, the parent and
// the config flags. Starting has to come before RunFrames and checking after it. Faults gather in
// a list that is asserted empty at the end, so one fault does not hide the rest.
constexpr float kDt = 1.0f / 30;
// About 180 frames at 1/30 s. This is also the time limit for anything that has to end: an effect
// or finite action that takes 7 s is reported as not completing, so a longer shipped effect needs
// a larger value here.
constexpr float kRunSeconds = 6.0f;

// What an effect must do while it runs (flags).
enum eNeed {
    // Each need is its own bit, so they combine with |: MARKED | DELETES is 10, and Check tests
    // the bits one by one. STAYS contradicts DELETES and SIGNALS, because it demands zero
    // completions where they demand one.
    STAYS = 1,     // no completion; still in the tree at the end (still pictures, looping effects)
    DELETES = 2,   // loop false, deleteSelf true: completes once and leaves the tree
    SIGNALS = 4,   // completes exactly once and stays (not self-deleting)
    // Says nothing about completion or the tree, so with MARKED alone an effect may stay or leave.
    MARKED = 8,    // an event text reaches the event callback
    FRAM = 16,     // a frame effect (takes opacity on its picture)
    NO_EVENT = 32  // no event text at all
};

// What a named action's tree must be.
enum class eShape { FINITE, LOOPING, EITHER, ENDS_REMOVING };

// Instantiated per action class to give plain function pointers that fit the tag tables. The
// dynamic_cast also accepts classes derived from T, and a null action yields false.
template <class T>
bool IsA(Action* action) {
    return dynamic_cast<T*>(action) != nullptr;
}

struct sActionNeed {
    const char* id;
    // EITHER adds no rule about the tree's form. Such an action must still build, and must finish
    // within the run if its tree holds no RepeatForever.
    eShape shape;
    // Tag number and type test. The type matters as well as the presence, since a tag that sits on
    // another kind of action is reported too.
    std::vector<std::pair<int, bool (*)(Action*)>> tags;
};

struct sEffectNeed {
    const char* id;
    int needs;
};

// The named actions the code runs, with the tags it retargets or hooks.
const std::vector<sActionNeed>& CodeActions() {
    // A new action that code runs by name has to be added here to have its shape and tags checked;
    // the test over all entries only shows that it builds and runs.
    static const std::vector<sActionNeed> actions = {
        {"ui_LogoWnd_Tips", eShape::EITHER, {}},
        {"SceneOpenMove",
         eShape::FINITE,
         {{1, IsA<MoveTo>},
          {3, IsA<MoveTo>},
          {4, IsA<MoveTo>},
          {11, IsA<ParticleCallbackAction>},
          {22, IsA<ParticleCallbackAction>},
          {33, IsA<ParticleCallbackAction>},
          {44, IsA<ParticleCallbackAction>}}},
        {"AnimalToCoin", eShape::ENDS_REMOVING, {}},
        {"ui_PopShow", eShape::FINITE, {}},
        {"ui_PopHide", eShape::FINITE, {}},
        {"btnNoUse", eShape::FINITE, {}},
        {"ui_Remind", eShape::EITHER, {}},
        {"ui_BattleWnd_Shake", eShape::FINITE, {}},
        {"MaxDpsShow", eShape::FINITE, {}},
        {"MaxDpsUpdate", eShape::FINITE, {}},
        {"MaxTextDpsUpdate", eShape::FINITE, {}},
        {"OldMaxTextDpsOut", eShape::ENDS_REMOVING, {}},
        {"TowerBubbleActionRepeat", eShape::LOOPING, {}},
        {"BuildTowerLeftAction", eShape::LOOPING, {}},
        {"BuildTowerRightAction", eShape::LOOPING, {}},
        {"BuildTowerNewTipsAction", eShape::LOOPING, {}},
        {"LockingCellBubbleAction", eShape::EITHER, {}},
        {"haloBackRotate", eShape::LOOPING, {}},
        {"haloFrontRotate", eShape::LOOPING, {}},
        {"ui_AdPrizeWnd_PopShow", eShape::FINITE, {}},
        {"ui_AngleWnd_PopShow", eShape::FINITE, {}},
        {"ui_AngleWnd_PointDouble", eShape::FINITE, {}},
        {"ui_OfflinePrizeWnd_PopShow", eShape::FINITE, {}},
        {"AngleFlyInLefttoRight", eShape::FINITE, {{123, IsA<MoveTo>}}},
        {"AngleFlyInRighttoLeft", eShape::FINITE, {{123, IsA<MoveTo>}}},
        {"AngleMoveLefttoRight1", eShape::FINITE, {{123, IsA<BezierBy>}}},
        {"AngleMoveLefttoRight2", eShape::FINITE, {{123, IsA<BezierBy>}}},
        {"AngleMoveLefttoRight3", eShape::FINITE, {{123, IsA<BezierBy>}}},
        {"AngleMoveRighttoLeft1", eShape::FINITE, {{123, IsA<BezierBy>}}},
        {"AngleMoveRighttoLeft2", eShape::FINITE, {{123, IsA<BezierBy>}}},
        {"AngleMoveRighttoLeft3", eShape::FINITE, {{123, IsA<BezierBy>}}},
        {"AngleChange", eShape::FINITE, {}},
        {"AngleTipsAct", eShape::FINITE, {}},
        {"useBossItem", eShape::FINITE, {}},
        {"BossDividePrepareAction", eShape::FINITE, {}},
        {"BossDivideOutAction", eShape::FINITE, {{111, IsA<ScaleTo>}, {222, IsA<MoveTo>}}},
        {"SkillBallHurtAct", eShape::FINITE, {}},
        {"BossBSkillBubbleExpAct", eShape::FINITE, {}},
        {"BossBSkillBubbleIncludeAct", eShape::EITHER, {}},
        {"BossCDWarnAct", eShape::FINITE, {}},
        {"ui_BossWinWnd_Tag_Popup", eShape::FINITE, {}},
        {"ui_BossWinWnd_Popup", eShape::FINITE, {}},
        {"ui_FriendBattle_LikeTips", eShape::FINITE, {}},
        {"NameShowAllAct", eShape::FINITE, {{1, IsA<Sequence>}, {2, IsA<MoveBy>}, {3, IsA<MoveBy>}}},
        {"RankSelfMoveToMid", eShape::FINITE, {{1, IsA<MoveTo>}}},
        {"RankSelfHide", eShape::FINITE, {{1, IsA<MoveTo>}}},
        {"RankSelfRotateDown", eShape::FINITE, {}},
        {"RankSelfRotateUp", eShape::FINITE, {}},
        {"RankSelfTextNew", eShape::FINITE, {}},
        {"RankSelfTextOldDown", eShape::FINITE, {}},
        {"RankSelfTextOldUp", eShape::FINITE, {}},
        {"RankUpArrowUpMove", eShape::FINITE, {}},
        {"DescBgInAction", eShape::FINITE, {{123, IsA<MoveTo>}}},
        {"DescBgOutAction", eShape::ENDS_REMOVING, {}},
        {"GuidTestUpdateAction", eShape::FINITE, {}},
        {"DropAnimalOnBtn", eShape::FINITE, {{123, IsA<MoveTo>}}},
        {"DropAnimalShortOnBtn", eShape::FINITE, {{123, IsA<MoveTo>}}},
        {"AnimalBubbleAction", eShape::EITHER, {}},
        {"AnimalBubbleActionShow", eShape::FINITE, {{11, IsA<ParticleCallbackAction>}}},
        {"AnimalBubbleActionHoverRepeat", eShape::LOOPING, {}},
        {"TopBubbleAction", eShape::EITHER, {}},
    };
    return actions;
}

// The effects the code creates by a fixed id.
const std::vector<sEffectNeed>& CodeEffects() {
    // Several effects may share one screen object in the game, but here each id gets its own
    // instance and is judged alone.
    static const std::vector<sEffectNeed> effects = {
        {"FingerPressLeftEdge", STAYS},
        {"FingerPressRightEdge", STAYS},
        {"ArrowMoveLeftEdge", STAYS},
        {"ArrowMoveRightEdge", STAYS},
        {"shadow1", STAYS},
        {"fire_effect", STAYS},
        {"freezeFront", STAYS},
        {"freezeBack", STAYS},
        {"PointAim", STAYS},
        {"FingerTouch", STAYS},
        {"FingerTouchWave", STAYS},
        {"FingerSwipe", STAYS},
        {"FingerPressThenMove", STAYS},
        {"coin9", STAYS},
        {"BossItemLock", STAYS},
        {"BossASkillBallBg", STAYS},
        {"BossASkillBallInner", STAYS},
        {"BossASkillBallFront", STAYS | FRAM},
        {"BossASkillBarrierIdle", STAYS},
        {"BossASkillBarrierHurt", SIGNALS},
        {"CoinPrize2", STAYS},
        {"CoinPrize3", STAYS},
        {"CoinPrize5", STAYS},
        {"CoinPrize6", STAYS},
        {"PointPrize1", STAYS},
        {"PointPrize2", STAYS},
        {"PointPrize3", STAYS},
        {"CongIcon", STAYS},
        {"SuckIcon", STAYS},
        {"spliteLineIcon", STAYS},
        {"ui_wait", STAYS},
        {"StealStoryCloud1", STAYS},
        {"StealStoryCloud2", STAYS},
        {"StealStoryCloud3", STAYS},
        {"StealHandMoveToLuoBo", MARKED | DELETES},
        {"tangLangStealMoveIn", SIGNALS | FRAM | NO_EVENT},
        {"tangLangStealMoveOut", MARKED},
    };
    return effects;
}

// An attribute of a table that names effects: item `item` of its comma list (-1: every item), for the rows
// the filter lets through.
struct sDataRef {
    const char* file;
    const char* attribute;
    // Counted from zero over the list as Func_Split returns it, before empty items are dropped.
    int item;
    // An OR of eNeed bits, applied to each id this reference yields.
    int needs;
    // Asked only about elements that carry the attribute, so a filter need not test for it.
    std::function<bool(const tinyxml2::XMLElement*)> row;
};

bool Any(const tinyxml2::XMLElement*) {
    return true;
}
// The set is captured by value because the returned filter outlives this call's parameter.
std::function<bool(const tinyxml2::XMLElement*)> BulletTypes(std::set<std::string> types) {
    return [types](const tinyxml2::XMLElement* e) {
        // The first test keeps a null attribute from being turned into a std::string. A row
        // without a type therefore never matches.
        return e->Attribute("type") && types.count(e->Attribute("type"));
    };
}
// Matches the element's own name, not an attribute. With the prefix "offlineRes", elements called
// "offlineRes" and "offlineRes2" both pass, while "myofflineRes" does not.
std::function<bool(const tinyxml2::XMLElement*)> NamedLike(std::vector<std::string> prefixes) {
    return [prefixes](const tinyxml2::XMLElement* e) {
        for (const std::string& prefix : prefixes) {
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a prefix test.
            if (std::string(e->Name()).rfind(prefix, 0) == 0) return true;
        }
        return false;
    };
}

const std::vector<sDataRef>& DataRefs() {
    // Built once, on the first call, and kept until the program ends. The table test stores
    // pointers to these elements, so the list must stay static and unchanged after it is built.
    static const std::vector<sDataRef> refs = [] {
        std::vector<sDataRef> list = {
            {"Config/SceneConfig.xml", "src", -1, STAYS, Any},
            {"Config/BaseConfig.xml", "res", -1, STAYS, Any},
            {"Config/CoinConfig.xml", "res", -1, STAYS, Any},
            {"Config/BulletConfig.xml", "res", -1, STAYS,
             [](const tinyxml2::XMLElement* e) {
                 // Negating the filter lets rows without a type through as well. Type 16 is left
                 // out because its two items have different needs, and the entries below take them
                 // by index.
                 return !BulletTypes({"18", "16"})(e);
             }},  // the drone names an armature
            // The chain's links are left in the layer when it ends; its mark stays on the coin it holds.
            {"Config/BulletConfig.xml", "res", 0, DELETES, BulletTypes({"16"})},
            {"Config/BulletConfig.xml", "res", 1, STAYS, BulletTypes({"16"})},
            {"Config/BulletConfig.xml", "hitRes", -1, DELETES, Any},
            {"Config/BulletConfig.xml", "bossHitRes", -1, DELETES, Any},
            {"Config/BulletConfig.xml", "explode", -1, DELETES, BulletTypes({"2", "9", "13"})},
            {"Config/BulletConfig.xml", "explode", -1, STAYS, BulletTypes({"6"})},
            {"Config/BulletConfig.xml", "afterExplode", -1, DELETES, Any},
            {"Config/BulletConfig.xml", "explodeRes", -1, DELETES, Any},
            {"Config/BulletConfig.xml", "freeze", -1, DELETES | MARKED, Any},
            {"Config/BulletConfig.xml", "boardRes", -1, STAYS, Any},
            {"Config/TechConfig.xml", "iconRes", -1, STAYS, Any},
            {"Config/ShopConfig.xml", "param", 2, STAYS, Any},
            {"Config/LikePrizeConfig.xml", "res", -1, STAYS, Any},
            {"Config/MiscConfig.xml", "value", -1, STAYS, NamedLike({"multiInviteRes", "offlineRes"})},
        };
        return list;
    }();
    return refs;
}

class EffectsContentTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Set before the effect file is loaded further down, as that file is named by a relative
        // path.
        FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        engine::testing::step(1, kDt);
        ASSERT_TRUE(ParticleManager::GetInstance()->Create("Config/ParticleConfig.xml"));
    }
    void TearDown() override {
        // Gives back the reference Start took for each effect, before the base fixture is torn
        // down. If SetUp failed early the map is empty and nothing is released.
        for (auto& run : runs) run.second.effect->release();
        GameFixture::TearDown();
    }

    struct sRun {
        ParticleBase* effect = nullptr;  // retained, to look at it after it left
        // Counts completions instead of noting just one, so an effect that completes twice fails
        // DELETES and SIGNALS.
        int completes = 0;
        int events = 0;
    };

    // Starts the effect (once per id) in the scene and records what it reports; false when it cannot be made.
    bool Start(const std::string& id) {
        // Tables may name the same id many times. The first call makes the instance and later ones
        // reuse it, so its counters describe a single run that can be checked against several
        // needs.
        if (runs.count(id)) return true;
        ParticleBase* effect = ParticleManager::GetInstance()->CreateParticle(id);
        if (!effect) return false;
        // A self-deleting effect leaves the scene during the run, and without this reference Check
        // could be reading a destroyed object. TearDown releases it.
        effect->retain();
        scene->addChild(effect);
        // The callbacks below hold this reference while more ids are added. Inserting into a
        // std::map does not move existing elements; a vector here would leave the callbacks with
        // dangling references.
        sRun& run = runs[id];
        run.effect = effect;
        effect->setMovementEventCallFunc([&run](ParticleBase*, ParticleBase::MovementEventType type) {
            // Other movement event types are ignored, so the counter holds completions alone.
            if (type == ParticleBase::MOVEMENT_COMPLETE) ++run.completes;
        });
        // The text is not looked at: MARKED needs at least one event and NO_EVENT needs none,
        // whatever they say.
        effect->setEventCallFunc([&run](ParticleBase*, std::string&) { ++run.events; });
        return true;
    }

    // What is wrong with a started effect after the run, against its needs; empty when nothing is.
    std::string Check(const std::string& id, int needs) {
        // Throws for an id that was never started, so callers check only ids for which Start
        // succeeded.
        const sRun& run = runs.at(id);
        const sParticleInfo* info = ParticleManager::GetInstance()->GetParticleInfo(id);
        // The parent must be the scene itself, where Start put the effect; being moved under
        // another node counts as having left.
        bool inTree = run.effect->getParent() == scene;
        // Each message begins with a space and they are appended, so an effect that breaks two
        // needs reports both after the caller's colon.
        std::string wrong;
        if ((needs & STAYS) && (run.completes != 0 || !inTree)) wrong += " completes or leaves";
        // Wants the config flags and the observed run to agree. With the right flags but a length
        // of 7 s, completes is still 0 and the effect is still in the scene, so it fails.
        if ((needs & DELETES) && (info->m_bLoop || !info->m_bDeleteSelf || run.completes != 1 || inTree))
            wrong += " does not complete once and delete itself";
        // The opposite ending to DELETES: one completion, but the effect has to be left in the
        // scene for its caller to remove.
        if ((needs & SIGNALS) && (run.completes != 1 || !inTree)) wrong += " does not complete once and stay";
        if ((needs & MARKED) && run.events == 0) wrong += " marks no moment";
        if ((needs & NO_EVENT) && run.events != 0) wrong += " has frame events";
        if ((needs & FRAM) && info->m_strType != ParticleType::kFram) wrong += " is not a frame effect";
        return wrong;
    }

    // Advances everything in the scene together, so the six seconds are shared by all started
    // effects and not spent on each in turn.
    static void RunFrames() { engine::testing::stepSeconds(kRunSeconds, kDt); }

    Scene* scene = nullptr;
    std::map<std::string, sRun> runs;
};

// Walks a parsed tree; true when any node is named `name`.
bool Contains(const sActionInfo* node, const std::string& name) {
    // A null node counts as not containing the name, so callers can pass a root without checking
    // it.
    if (!node) return false;
    if (node->m_strName == name) return true;
    for (const sActionInfo* child : node->m_vecChildren) {
        if (Contains(child, name)) return true;
    }
    return false;
}

TEST_F(EffectsContentTest, EveryNamedActionTheCodeRunsHasItsShapeAndTags) {
    std::vector<std::string> broken;
    // Pairs each action's id with the node it runs on. The node is retained below and released
    // after the check.
    std::vector<std::pair<std::string, Node*>> running;
    for (const sActionNeed& need : CodeActions()) {
        // The cast gives null both for an unknown id and for an entry of another kind, so one
        // message covers the two cases.
        const auto* info = dynamic_cast<const sActionParticleInfo*>(
            ParticleManager::GetInstance()->GetParticleInfo(need.id));
        if (!info) {
            broken.push_back(std::string(need.id) + ": missing or not an action");
            continue;
        }
        std::map<int, Action*> tags;
        // Fills tags with the tagged actions of this very tree, the same one that is run below.
        Action* tree = ParticleManager::GetInstance()->GeneralAction(need.id, &tags);
        if (!tree) {
            broken.push_back(std::string(need.id) + ": builds nothing");
            continue;
        }
        for (const auto& tag : need.tags) {
            // The count comes first because operator[] on a missing tag would insert a null action
            // into the map.
            if (!tags.count(tag.first) || !tag.second(tags[tag.first]))
                broken.push_back(std::string(need.id) + ": tag " + std::to_string(tag.first) +
                                 " missing or wrong");
        }
        const sActionInfo* root = info->m_pRoot.get();
        // Looks through the whole tree, so a RepeatForever nested deep in one branch is enough to
        // make a finite action fail.
        bool loops = Contains(root, "RepeatForever");
        if ((need.shape == eShape::FINITE || need.shape == eShape::ENDS_REMOVING) && loops)
            broken.push_back(std::string(need.id) + ": never ends");
        // Stricter than the search above: the root itself must be the RepeatForever. One that sits
        // inside a Sequence does not count as looping.
        if (need.shape == eShape::LOOPING && root->m_strName != "RepeatForever")
            broken.push_back(std::string(need.id) + ": does not loop");
        // RemoveSelf has to be the last direct child of a root Sequence. One that is earlier in
        // the list or nested deeper is reported.
        if (need.shape == eShape::ENDS_REMOVING &&
            (root->m_strName != "Sequence" || root->m_vecChildren.back()->m_strName != "RemoveSelf"))
            broken.push_back(std::string(need.id) + ": does not end with RemoveSelf");
        // Each action gets a node of its own, so the number of actions running on it later tells
        // about that tree alone.
        Node* node = Node::create();
        node->retain();  // looked at after the run, also when the tree removed it
        scene->addChild(node);
        node->runAction(tree);
        running.emplace_back(need.id, node);
    }
    RunFrames();
    for (const auto& run : running) {
        // The real time limit for finite trees: without a RepeatForever, no action may be left on
        // the node after the run. Trees that hold one are exempt, since they would always be found
        // running.
        if (!Contains(static_cast<const sActionParticleInfo*>(
                          ParticleManager::GetInstance()->GetParticleInfo(run.first))
                          ->m_pRoot.get(),
                      "RepeatForever") &&
            run.second->getNumberOfRunningActions() != 0)
            broken.push_back(run.first + ": still running after " + std::to_string(kRunSeconds) + " s");
        run.second->release();
    }
    EXPECT_TRUE(broken.empty()) << ::testing::PrintToString(broken);
}

TEST_F(EffectsContentTest, EveryEffectTheCodeCreatesBehavesAsItsCallerNeeds) {
    std::vector<std::string> broken;
    // All effects are started before any frame runs, so the whole table costs one six-second run.
    // Checking needs a second loop after it.
    for (const sEffectNeed& need : CodeEffects()) {
        if (!Start(need.id)) broken.push_back(std::string(need.id) + ": missing or cannot be made");
    }
    RunFrames();
    for (const sEffectNeed& need : CodeEffects()) {
        // An id that could not be made is already in the list, and Check would throw on it.
        if (!runs.count(need.id)) continue;
        std::string wrong = Check(need.id, need.needs);
        // The parentheses build a std::string first; without them two character pointers would be
        // added, which does not compile.
        if (!wrong.empty()) broken.push_back(need.id + (":" + wrong));
    }
    EXPECT_TRUE(broken.empty()) << ::testing::PrintToString(broken);
}

// The effect ids an attribute names, with the row each comes from.
std::vector<std::string> NamedIds(const sDataRef& ref) {
    tinyxml2::XMLDocument document;
    std::string text = GetEncFileData(ref.file);
    std::vector<std::string> ids;
    // A file that cannot be parsed gives an empty list and no error here. The loop over DataRefs
    // turns an empty list into a failure.
    if (document.Parse(text.c_str()) != tinyxml2::XML_SUCCESS || !document.RootElement()) return ids;
    // Held in a std::function so that the lambda can call itself by name for the children. It
    // covers the root and all levels below it.
    std::function<void(const tinyxml2::XMLElement*)> walk = [&](const tinyxml2::XMLElement* element) {
        const char* value = element->Attribute(ref.attribute);
        if (value && ref.row(element)) {
            std::vector<std::string> items = Func_Split(value, ',');
            for (int i = 0; i < static_cast<int>(items.size()); ++i) {
                // For the value "5,10,coin9", item 2 yields just "coin9", while -1 yields all
                // three.
                if ((ref.item < 0 || i == ref.item) && !items[i].empty()) ids.push_back(items[i]);
            }
        }
        for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement())
            walk(child);
    };
    walk(document.RootElement());
    return ids;
}

TEST_F(EffectsContentTest, EveryEffectTheTablesNameExistsAndBehavesAsTheirRowsNeed) {
    std::vector<std::string> broken;
    std::vector<std::pair<std::string, const sDataRef*>> named;
    // The key is file, attribute and id. An id that many rows repeat is thus taken once, yet it is
    // taken again when another attribute names it, because the needs there may differ.
    std::set<std::string> seen;
    for (const sDataRef& ref : DataRefs()) {
        std::vector<std::string> ids = NamedIds(ref);
        // Without this, a renamed attribute or a filter that matches no row would pass with
        // nothing tested.
        EXPECT_FALSE(ids.empty()) << ref.file << " " << ref.attribute;
        for (const std::string& id : ids) {
            std::string where = std::string(ref.file) + " " + ref.attribute + " " + id;
            if (!seen.insert(where).second) continue;
            if (!Start(id)) {
                broken.push_back(where + ": missing or cannot be made");
                continue;
            }
            // Stores the address of an element of the static list, which is still valid when the
            // needs are read after the run.
            named.emplace_back(id, &ref);
        }
    }
    // Tower effects are shown by one frame event and removed by a later one: they must stay.
    for (int n = 1; n <= 10; ++n) {
        // Covers "effect1" to "effect10". The string has a name of its own because sDataRef keeps
        // only its character pointer, which must stay valid while NamedIds reads the file. The id
        // is item 3, the fourth in the list.
        std::string attribute = "effect" + std::to_string(n);
        for (const std::string& id :
             NamedIds({"Config/TowerViewConfig.xml", attribute.c_str(), 3, STAYS, Any})) {
            // The sDataRef built for this call is a temporary, so its address cannot be kept. Null
            // is stored in its place, and the loop after the run reads that as STAYS.
            if (Start(id))
                named.emplace_back(id, nullptr);
            else
                broken.push_back("Config/TowerViewConfig.xml " + attribute + " " + id +
                                 ": missing or cannot be made");
        }
    }
    RunFrames();
    for (const auto& entry : named) {
        // An id named in several places has several entries here, and its one run is checked
        // against the needs of each.
        std::string wrong = Check(entry.first, entry.second ? entry.second->needs : STAYS);
        std::string where =
            entry.second ? std::string(entry.second->file) + " " + entry.second->attribute + " " : "";
        if (!wrong.empty()) broken.push_back(where + entry.first + ":" + wrong);
    }
    EXPECT_TRUE(broken.empty()) << ::testing::PrintToString(broken);
}

TEST_F(EffectsContentTest, EveryShippedEntryBuildsAndRunsForItsLength) {
    std::vector<std::string> broken;
    std::vector<Node*> hosts;
    // Goes by the loaded effect file and not by a list in code, so new entries are covered without
    // a change here. No needs are checked, just that each entry can be built and survives the run.
    for (const auto& entry : ParticleManager::GetInstance()->GetAllParticleInfo()) {
        const sParticleInfo* info = entry.second;
        if (info->m_strType == ParticleType::kAction) {
            // Null is passed for the tags, as nothing here looks at them.
            Action* tree = ParticleManager::GetInstance()->GeneralAction(entry.first, nullptr);
            if (!tree) {
                broken.push_back(entry.first + ": builds no action");
                continue;
            }
            Node* host = Node::create();
            scene->addChild(host);
            host->runAction(tree);
            // Only the entries with a visual are also effects.
            if (static_cast<const sActionParticleInfo*>(info)->m_strRes.empty()) continue;
        }
        if (!Start(entry.first)) broken.push_back(entry.first + ": cannot be made");
    }
    RunFrames();
    // Looping effects are still active at this point, so this also exercises removal in mid-run.
    // The objects live on through the reference from Start until TearDown.
    for (auto& run : runs) run.second.effect->removeFromParent();
    scene->removeAllChildren();
    // Two more frames run on the emptied scene, so trouble left behind by the removal has a chance
    // to show inside this test.
    engine::testing::step(2, kDt);
    EXPECT_TRUE(broken.empty()) << ::testing::PrintToString(broken);
}

}  // namespace

/*
 * Checks how ArmatureDataManager turns exported JSON files into armature, bone and movement data.
 * The tests load a file by path and look its contents up by name, from the sample file for the
 * good cases and from in-memory files for the odd ones. They cover the defaults filled in for
 * absent fields, repeated loading and clashing names, and the all-or-nothing handling of bad
 * input. Log lines are counted through logCapture, which is cleared just before the load being
 * tested.
 */
#include <cmath>

#include "engine/armature/armature.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/scene/sprite_frame_cache.h"
#include "scene_test_support.h"

using namespace engine;

namespace {

// The manager is a singleton, so the data a test loads is shared with Armature::create and is not
// private to this fixture.
class ArmatureDataTest : public SceneTest {
protected:
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
};

// The sample leaves some fields out on purpose of the checks below: effect1 gives no z and, as the
// last of four bones, gets 3, counting from 0.
TEST_F(ArmatureDataTest, LoadsBonesMovementsAndTheirDefaults) {
    ASSERT_TRUE(manager->addArmatureFileInfo("armature/sample.ExportJson"));
    ArmatureData* armature = manager->getArmatureData("sample");
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->size.width, 120);
    EXPECT_EQ(armature->size.height, 160);
    ASSERT_EQ(armature->bones.size(), 4u);

    BoneData* arm = armature->getBoneData("arm");
    EXPECT_EQ(arm->parentName, "body");
    EXPECT_FLOAT_EQ(arm->skewX, -1.5707963f);  // "rotation" sets both skews
    EXPECT_FLOAT_EQ(arm->skewY, -1.5707963f);
    EXPECT_EQ(arm->zOrder, -1);
    EXPECT_EQ(arm->displayIndex, 0);
    BoneData* effect = armature->getBoneData("effect1");
    EXPECT_FLOAT_EQ(effect->scaleX, 0.8f);
    EXPECT_EQ(effect->zOrder, 3);  // file order when no z is given
    // An index of -1 stands for no display being shown, whereas 0 is the first display.
    EXPECT_EQ(effect->displayIndex, -1);

    AnimationData* animation = manager->getAnimationData("sample");
    MovementData* attack = animation->getMovement("attack");
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->duration, 30);
    EXPECT_FLOAT_EQ(attack->scale, 1);
    EXPECT_FALSE(attack->loop);
    EXPECT_EQ(attack->durationTo, 4);
    // Playback depends on this list being in frame order: begin lies at frame 0, fire and fire2
    // share frame 12, and late lies at 20.
    std::vector<std::string> eventOrder;
    for (const FrameEventData& event : attack->events) eventOrder.push_back(event.name);
    EXPECT_EQ(eventOrder, (std::vector<std::string>{"begin", "fire", "fire2", "late"}));
    EXPECT_TRUE(animation->getMovement("idle")->loop);
    EXPECT_FLOAT_EQ(animation->getMovement("slow")->scale, 0.5f);
    // An unknown movement is answered with null, so callers have to check before they use the
    // result.
    EXPECT_EQ(animation->getMovement("missing"), nullptr);

    // The sprite-frame list named by the file is loaded with it.
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("sample_hand.png"), nullptr);
}

// Loading the same path again succeeds and keeps the same object, so pointers handed out earlier
// stay good. A different file that defines a known name again also loads, but only its new names
// are added.
TEST_F(ArmatureDataTest, LoadingIsIdempotentAndTheFirstDefinitionOfANameStays) {
    ASSERT_TRUE(manager->addArmatureFileInfo("armature/sample.ExportJson"));
    ArmatureData* first = manager->getArmatureData("sample");
    EXPECT_TRUE(manager->addArmatureFileInfo("armature/sample.ExportJson"));
    EXPECT_EQ(manager->getArmatureData("sample"), first);

    logCapture.clear();
    ASSERT_TRUE(manager->addArmatureFileInfo("armature/duplicate.ExportJson"));
    EXPECT_EQ(manager->getArmatureData("sample"), first);
    // The second definition of sample is dropped as a whole and not merged: its movement does not
    // appear among those of the first.
    EXPECT_EQ(manager->getAnimationData("sample")->getMovement("other"), nullptr);
    EXPECT_NE(manager->getArmatureData("second"), nullptr);
    // The ignored name is reported once, and the load still returns true.
    EXPECT_EQ(logCapture.lines().size(), 1u);

    // After the reset the name is unknown again, and creating an armature from it gives null
    // instead of an empty node.
    manager->resetForTest();
    EXPECT_EQ(manager->getArmatureData("sample"), nullptr);
    EXPECT_EQ(Armature::create("sample"), nullptr);
}

// A duration of 0 is raised to 1, so no movement has an empty pass. Leaving the field out is
// another matter: such a file is refused.
TEST_F(ArmatureDataTest, MovementDurationsBelowOneFrameCountAsOne) {
    FileUtils::getInstance()->addMemoryFile("short.ExportJson",
                                            R"({"version": 1, "armatures": [{"name": "short",
            "movements": [{"name": "blink", "duration": 0}]}]})");
    ASSERT_TRUE(manager->addArmatureFileInfo("short.ExportJson"));
    EXPECT_EQ(manager->getAnimationData("short")->getMovement("blink")->duration, 1);
}

// Every refused file registers nothing and says why in one log line.
TEST_F(ArmatureDataTest, BadFilesRegisterNothing) {
    // The head leaves three levels open: the armature object, the array and the root. Each case
    // that uses it has to end in }]} to close them, or it would be refused as malformed JSON and
    // not for the reason it names.
    const char* armatureHead = R"({"version": 1, "armatures": [{"name": "broken", )";
    // Each case carries one defect. Frames count from 0, so with a duration of 10 the last valid
    // event frame is 9 and an event at 10 is refused. Display 0 is out of range for a bone that
    // lists no displays, and a parent has to be listed before its children.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not JSON", "{\"version\": 1, \"armatures\": ["},
        {"no version", R"({"armatures": [{"name": "broken"}]})"},
        {"wrong version", R"({"version": 2, "armatures": [{"name": "broken"}]})"},
        {"no armatures", R"({"version": 1})"},
        {"unnamed armature", R"({"version": 1, "armatures": [{"size": [1, 1]}]})"},
        {"child before parent",
         std::string(armatureHead) + R"("bones": [{"name": "a", "parent": "b"}, {"name": "b"}]}]})"},
        {"bone twice", std::string(armatureHead) + R"("bones": [{"name": "a"}, {"name": "a"}]}]})"},
        {"display out of range", std::string(armatureHead) + R"("bones": [{"name": "a", "display": 0}]}]})"},
        {"unknown display type",
         std::string(armatureHead) + R"("bones": [{"name": "a", "displays": [{"type": "mesh"}]}]}]})"},
        {"movement without duration", std::string(armatureHead) + R"("movements": [{"name": "m"}]}]})"},
        {"event past the end", std::string(armatureHead) + R"("movements": [{"name": "m", "duration": 10,
            "events": [{"frame": 10, "name": "late"}]}]}]})"},
        {"track of an unknown bone",
         std::string(armatureHead) + R"("movements": [{"name": "m", "duration": 10,
            "tracks": {"ghost": [{"frame": 0}]}}]}]})"},
        {"number given as text", std::string(armatureHead) + R"("bones": [{"name": "a", "x": "12"}]}]})"},
    };
    for (const auto& [reason, text] : cases) {
        SCOPED_TRACE(reason);
        // The same file name serves all cases, with its text replaced each time.
        FileUtils::getInstance()->addMemoryFile("broken.ExportJson", text);
        logCapture.clear();
        EXPECT_FALSE(manager->addArmatureFileInfo("broken.ExportJson"));
        EXPECT_EQ(manager->getArmatureData("broken"), nullptr);
        // A refused file must not be remembered as loaded: the next add of that path would return
        // true at once, without reading the new text.
        EXPECT_FALSE(manager->isFileLoaded("broken.ExportJson"));
        EXPECT_EQ(logCapture.lines().size(), 1u);
    }
    // A file that does not exist is a plain failure as well, reported by the return value.
    EXPECT_FALSE(manager->addArmatureFileInfo("armature/absent.ExportJson"));
}

}  // namespace

// The shipped sound table, string tables and window layouts against what the window framework, the dialogs
// and the data name.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "../game_fixture.h"
#include "common/sound_manager.h"
#include "common/tools.h"
#include "effects/particle_manager.h"
#include "engine/actions/action.h"
#include "engine/actions/action_composites.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/component.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/widget.h"
#include "ui/localized_format.h"
#include "ui/wnd_base.h"

namespace {

// The helpers read tables and layouts as raw files, so names are compared as shipped and not as
// some loader has already filtered them.
class WindowsContentTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
    }

    // Every value of an attribute over the rows of a table file, split at ','.
    static std::vector<std::string> AttributeValues(const std::string& file, const char* attribute) {
        tinyxml2::XMLDocument document;
        std::vector<std::string> values;
        // A parse failure is recorded with EXPECT, since gtest's ASSERT macros cannot be used in a
        // function that returns a value. The root check below then ends the helper with an empty
        // list.
        EXPECT_EQ(tinyxml2::XML_SUCCESS, document.Parse(GetEncFileData(file).c_str())) << file;
        if (!document.RootElement()) return values;
        Walk(document.RootElement(), [&](const tinyxml2::XMLElement* element) {
            // One vector is passed for all elements, so the result depends on Func_Split adding to
            // it. Elements without the attribute give null and are skipped.
            if (const char* text = element->Attribute(attribute)) Func_Split(text, ',', values);
        });
        return values;
    }

    // Visits an element before its children, to any depth and with the root included. The visitor
    // is passed by value and copied at each level, so it must keep its results by reference, as
    // the lambda in AttributeValues does.
    template <class Visit>
    static void Walk(const tinyxml2::XMLElement* element, Visit visit) {
        visit(element);
        for (auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
            Walk(child, visit);
    }

    // Keys pass through the comma split of AttributeValues, so an id containing a comma would end
    // up as two keys.
    static std::set<std::string> EnglishKeys() {
        std::set<std::string> keys;
        for (const std::string& key : AttributeValues("Config/StringResConfig-Eng.xml", "id"))
            keys.insert(key);
        return keys;
    }

    // Scans the resources directory on disk but returns paths such as "UI/WaitWnd.csb", relative
    // to the search roots, which is what LayoutLoader::load is given. Subfolders are not entered,
    // and the order is up to the file system.
    static std::vector<std::string> LayoutFiles() {
        std::vector<std::string> files;
        for (const auto& file : std::filesystem::directory_iterator(std::string(IDLE_RESOURCES_DIR) + "/UI"))
            if (file.path().extension() == ".csb") files.push_back("UI/" + file.path().filename().string());
        return files;
    }

    template <class Visit>
    static void ForEachNode(engine::Node* node, Visit visit) {
        visit(node);
        for (engine::Node* child : node->childrenInOrder()) ForEachNode(child, visit);
    }

    // A node without the extension component gives the same empty string as one with an empty
    // property, so callers need no null check. The static_cast depends on ExtensionData::NAME
    // being used for that component type alone.
    static std::string PropertyOf(engine::Node* node) {
        auto* data = static_cast<engine::ExtensionData*>(node->getComponent(engine::ExtensionData::NAME));
        return data ? data->getCustomProperty() : "";
    }
};

TEST_F(WindowsContentTest, EverySoundIdTheGameNamesIsInTheSoundTableWithAGeneratedFile) {
    // The sound table must be loaded before GetSoundInfo is asked below.
    ASSERT_TRUE(SoundManager::GetInstance()->Create());
    // The field where just goes into the failure message, to tell which source named the id.
    struct Named {
        std::string id;
        int type;
        std::string where;
    };
    // Type 1 goes with ids used as music and type 2 with effects. An id found in the table under
    // the other type fails the type check.
    std::vector<Named> named = {{"bg", 1, "code"}, {"click", 2, "code"}, {"money", 2, "code"}};
    for (int part = 1; part <= 4; ++part) named.push_back({"story" + std::to_string(part), 2, "comic"});
    // AttributeValues splits at commas, so a row with sound="a,b" adds two ids to check.
    for (const char* file :
         {"Config/CoinConfig.xml", "Config/TowerViewConfig.xml", "Config/BulletConfig.xml"})
        for (const std::string& id : AttributeValues(file, "sound")) named.push_back({id, 2, file});
    for (const std::string& id : AttributeValues("Config/SceneConfig.xml", "musicID"))
        named.push_back({id, 1, "SceneConfig"});
    for (const Named& sound : named) {
        const SoundManager::sSoundInfo* info = SoundManager::GetInstance()->GetSoundInfo(sound.id);
        // Has to be an assertion, as info is dereferenced right after it. An unknown id therefore
        // ends the test.
        ASSERT_NE(nullptr, info) << sound.id << " (" << sound.where << ")";
        EXPECT_EQ(sound.type, info->m_nType) << sound.id;
        EXPECT_FALSE(info->m_strName.empty()) << sound.id;
        // Looks on disk in the generated directory, so the sounds must have been generated before
        // this test runs.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(IDLE_GENERATED_DIR) + "/" + info->m_strName))
            << sound.id << ": " << info->m_strName << " is made by tools/gen_sounds";
    }
    // SoundManager is a singleton that outlives the test, so it is reset here for the tests that
    // follow.
    SoundManager::GetInstance()->ResetForTest();
}

TEST_F(WindowsContentTest, EveryKeyOfALayoutsLocalisePropertyIsInTheEnglishTable) {
    std::set<std::string> keys = EnglishKeys();
    for (const std::string& file : LayoutFiles()) {
        engine::Node* root = engine::ui::LayoutLoader::load(file);
        ASSERT_NE(nullptr, root) << file;
        ForEachNode(root, [&](engine::Node* node) {
            // The property is a flat list of kind and value in turn: "a,b,c,d" holds the pairs a
            // with b and c with d. An odd count means a lost or extra comma. The assertion below
            // leaves just the lambda, so the walk goes on with the next node.
            std::vector<std::string> pairs = Func_Split(PropertyOf(node), ',');
            ASSERT_EQ(0u, pairs.size() % 2) << file << " " << node->getName();
            for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
                std::string key = pairs[i + 1];
                // A font value of "0" names no entry in the string table, so there is nothing to
                // look up.
                if (WndBase::IsLocalizedFontKey(pairs[i]) && key == "0") continue;
                // A formatted value holds a key together with arguments. The parser gets key to
                // fill in, so that the lookup below uses the bare key instead of the whole value.
                if (WndBase::IsLocalizedTextKey(pairs[i]) == WndBase::kTextFormatted) {
                    std::vector<LocalizedArg> args;
                    EXPECT_TRUE(ParseLocalizedFormatValue(pairs[i + 1], key, args)) << pairs[i + 1];
                }
                EXPECT_TRUE(keys.count(key)) << file << " " << node->getName() << ": " << key;
            }
        });
    }
}

TEST_F(WindowsContentTest, TheCommonDialogLayoutsHaveTheirWidgets) {
    // An empty under means the search starts at the layout's root. The part is needed because
    // names repeat: ConfirmBtn and Desc each occur under several parts of ConfirmWnd, and a search
    // from the root could not tell which one it had found.
    struct NamedWidget {
        const char* under;
        const char* name;
        const char* kind;
    };
    struct Layout {
        const char* file;
        std::vector<NamedWidget> widgets;
    };
    const Layout layouts[] = {
        {"UI/ConfirmWnd.csb",
         {{"", "GreyBg", "Layout"},
          {"YesNoPart", "ConfirmBtn", "Button"},
          {"YesNoPart", "CancelBtn", "Button"},
          {"YesNoPart", "Desc", "Text"},
          {"YesPart", "ConfirmBtn", "Button"},
          {"YesPart", "Desc", "Text"},
          {"EmptyPart", "Desc", "Text"}}},
        {"UI/InputWnd.csb",
         {{"", "GreyBg", "Layout"},
          {"YesNoPart", "ConfirmBtn", "Button"},
          {"YesNoPart", "CancelBtn", "Button"},
          {"YesNoPart", "input", "TextField"}}},
        {"UI/WaitWnd.csb",
         {{"", "brid", "ImageView"},
          {"", "dot1", "ImageView"},
          {"", "dot2", "ImageView"},
          {"", "dot3", "ImageView"},
          {"", "GreyBg", "Layout"},
          {"", "TouchBg", "Layout"}}},
    };
    for (const Layout& layout : layouts) {
        engine::Node* root = engine::ui::LayoutLoader::load(layout.file);
        ASSERT_NE(nullptr, root) << layout.file;
        for (const NamedWidget& widget : layout.widgets) {
            // Tests the first character, so "" picks the root and a name such as "YesPart" is
            // looked up first.
            engine::Node* parent = *widget.under ? WndBase::GetWidgetByName(root, widget.under) : root;
            ASSERT_NE(nullptr, parent) << layout.file << " " << widget.under;
            engine::Node* node = WndBase::GetWidgetByName(parent, widget.name);
            ASSERT_NE(nullptr, node) << layout.file << " " << widget.name;
            // The node's description stands for its widget type, so a widget of the right name but
            // another kind fails here.
            EXPECT_EQ(widget.kind, node->getDescription()) << layout.file << " " << widget.name;
        }
    }
    // The full-screen backgrounds that take taps.
    for (const char* file : {"UI/ConfirmWnd.csb", "UI/InputWnd.csb"}) {
        // Loads the layout afresh; the loop above has already asserted that GreyBg is present in
        // both files. The cast is needed to ask for the touch state, which belongs to Widget.
        auto* grey = dynamic_cast<engine::ui::Widget*>(
            WndBase::GetWidgetByName(engine::ui::LayoutLoader::load(file), "GreyBg"));
        EXPECT_TRUE(grey->isTouchEnabled()) << file;
    }
    // WaitWnd has a GreyBg as well, but here it is TouchBg that has to take the taps.
    auto* touch = dynamic_cast<engine::ui::Widget*>(
        WndBase::GetWidgetByName(engine::ui::LayoutLoader::load("UI/WaitWnd.csb"), "TouchBg"));
    EXPECT_TRUE(touch->isTouchEnabled());
}

// The boxes pop their panels in from scale 0 and answer only after popping them out.
TEST_F(WindowsContentTest, TheDialogsNamedActionsAreFinite) {
    // Without the effect file the test counts as skipped, not failed.
    if (!engine::FileUtils::getInstance()->isFileExist("Config/ParticleConfig.xml"))
        GTEST_SKIP() << "no effect file yet";
    ASSERT_TRUE(ParticleManager::GetInstance()->Create("Config/ParticleConfig.xml"));
    for (const char* id : {"ui_PopShow", "ui_PopHide"}) {
        engine::Action* action = ParticleManager::GetInstance()->GeneralAction(id, nullptr);
        ASSERT_NE(nullptr, action) << id;
        // Both casts are needed: an endless repeat may itself be a FiniteTimeAction and would then
        // pass the first check, yet a dialog waiting for it to end would never answer.
        EXPECT_NE(nullptr, dynamic_cast<engine::FiniteTimeAction*>(action)) << id;
        EXPECT_EQ(nullptr, dynamic_cast<engine::RepeatForever*>(action)) << id;
    }
}

// The logo window is built before the string tables are read, so nothing in it may name a string key.
TEST_F(WindowsContentTest, TheLogoLayoutCarriesNoLocaliseProperty) {
    if (!engine::FileUtils::getInstance()->isFileExist("UI/LogoWnd.csb"))
        GTEST_SKIP() << "no logo layout yet";
    engine::Node* root = engine::ui::LayoutLoader::load("UI/LogoWnd.csb");
    ASSERT_NE(nullptr, root);
    // The walk includes the root, so a property set on the layout itself fails too.
    ForEachNode(root, [](engine::Node* node) { EXPECT_EQ("", PropertyOf(node)) << node->getName(); });
}

}  // namespace

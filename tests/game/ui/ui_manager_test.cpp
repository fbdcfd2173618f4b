/*
 * Drives the window manager through showing, messaging, hiding, the back key, the message boxes,
 * canvas changes and floating notices, and checks the results on real nodes. Recording windows
 * stand in for three window types, so each request the manager passes on can be counted or read
 * back as text. The manager caches one window per type and gives it an id; only a shown window
 * becomes a child of the canvas, and the canvas order decides both drawing and who hears the back
 * key first. Tests therefore depend on the order in which they show windows.
 */
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/testing/test_support.h"
#include "window_test_support.h"

using engine::EventKeyboard;

namespace {

class UIManagerTest : public WindowTest {
protected:
    // The base set-up registers the window table and starts the manager, so the recording creators
    // go in after it. They must also be in place before a test first shows one of these types,
    // because a window once made is cached and its creator is not asked again.
    void SetUp() override {
        WindowTest::SetUp();
        for (int type : {WND_BATTLE, WND_FUNC, WND_SOCIAL}) UseRecordingWnd(type);
    }

    // The windows on the canvas, bottom first.
    std::vector<WndBase*> CanvasWindows() const {
        std::vector<WndBase*> windows;
        // The canvas also holds nodes that are not windows, such as the labels of floating
        // notices; the cast leaves those out while keeping the drawing order.
        for (engine::Node* child : m_pCanvas->childrenInOrder())
            if (auto* window = dynamic_cast<WndBase*>(child)) windows.push_back(window);
        return windows;
    }
};

TEST_F(UIManagerTest, AWindowIsCreatedOnceAndShowingItClearsItsCallback) {
    int id = Manager()->ShowWndByType(WND_FUNC, [](bool, std::vector<std::string>) {});
    ASSERT_GT(id, 0);
    RecordingWnd* window = Recording(WND_FUNC);
    EXPECT_TRUE(window->HasCallback());
    // The second show passes no callback, which replaces the stored one with an empty one. The
    // equal id proves that the cached window was used again.
    EXPECT_EQ(id, Manager()->ShowWndByType(WND_FUNC));
    EXPECT_FALSE(window->HasCallback());
    EXPECT_EQ(2, window->m_nShows);
    // Two shows but one entry: the window was already on the canvas the second time, so it was not
    // put there again.
    EXPECT_EQ(1, window->m_nEnterScenes);
    EXPECT_EQ(std::vector<WndBase*>{window}, CanvasWindows());
    EXPECT_TRUE(Manager()->IsWndVisible(WND_FUNC));

    // Ids count up per created window; a preloaded window is cached but not put anywhere.
    Manager()->PreloadWnd(WND_SOCIAL);
    RecordingWnd* social = Recording(WND_SOCIAL);
    ASSERT_NE(nullptr, social);
    EXPECT_EQ(id + 1, social->GetWndID());
    EXPECT_EQ(nullptr, social->getParent());
    EXPECT_FALSE(Manager()->IsWndVisible(WND_SOCIAL));
    EXPECT_EQ(id + 1, Manager()->ShowWndByType(WND_SOCIAL));
    EXPECT_EQ((std::vector<WndBase*>{window, social}), CanvasWindows());  // shown later, drawn above

    // No window can be made for these types: creation gives null, and showing such a type answers
    // -1 in place of an id.
    for (int type : {int(WND_NONE), -1, 99, int(WND_FORMATION)})
        EXPECT_EQ(nullptr, Manager()->CreateWnd(type)) << type;
    EXPECT_EQ(-1, Manager()->ShowWndByType(WND_FORMATION));
}

TEST_F(UIManagerTest, MessagesReachOnlyWindowsOnTheCanvas) {
    Manager()->PreloadWnd(WND_SOCIAL);
    // The preloaded window exists but has no parent, so the message is dropped. It is not kept for
    // later either: the list checked after the show below starts with that show's own message.
    Manager()->OnMsgByType(WND_SOCIAL, "changeTag", 1, 0);
    EXPECT_TRUE(Recording(WND_SOCIAL)->m_vecMessages.empty());

    bool answered = false;
    // This form of the call shows the window and then hands it the message, which is why
    // "changeTag 1 0" is the first entry recorded.
    int id = Manager()->ShowWndByType(WND_SOCIAL, "changeTag", 1, 0,
                                      [&](bool result, std::vector<std::string>) { answered = result; });
    Manager()->OnMsgByType(WND_SOCIAL, "refresh", 2, 3);
    Manager()->OnMsgByID(id, "byId", 4, 5);
    // No window has this id, and the call must pass without effect on the one that is shown.
    Manager()->OnMsgByID(id + 50, "nobody", 0, 0);
    EXPECT_EQ((std::vector<std::string>{"changeTag 1 0", "refresh 2 3", "byId 4 5"}),
              Recording(WND_SOCIAL)->m_vecMessages);
    Recording(WND_SOCIAL)->Answer(true);
    EXPECT_TRUE(answered);

    Manager()->HideWndByType(WND_SOCIAL);
    EXPECT_FALSE(Manager()->IsWndVisible(WND_SOCIAL));
    // Hiding keeps the window cached under its id, so it can be shown again by that id alone.
    Manager()->ShowWndByID(id);
    EXPECT_TRUE(Manager()->IsWndVisible(WND_SOCIAL));
    Manager()->HideWndByID(id);
    EXPECT_FALSE(Recording(WND_SOCIAL)->isVisible());
    EXPECT_EQ(nullptr, Manager()->GetWidgetByName(WND_SOCIAL, "nothing"));
    // Null for a different reason than the line before: there the window lacks the widget, here no
    // battle window has been made.
    EXPECT_EQ(nullptr, Manager()->GetWidgetByName(WND_BATTLE, "nothing"));
}

TEST_F(UIManagerTest, TheBackKeyAsksVisibleWindowsFromTheTopDown) {
    struct Case {
        bool topTakes;
        bool middleVisible;
        int topAsked, middleAsked, bottomAsked;
    };
    // The rows are: the top window takes the key and the search ends; nobody takes it until the
    // bottom; the middle one is hidden and passed over, so the counts are 1, 0, 1.
    const Case cases[] = {
        {true, true, 1, 0, 0},
        {false, true, 1, 1, 1},
        {false, false, 1, 0, 1},
    };
    Manager()->ShowWndByType(WND_BATTLE);
    Manager()->ShowWndByType(WND_FUNC);
    Manager()->ShowWndByType(WND_SOCIAL);
    RecordingWnd* bottom = Recording(WND_BATTLE);
    RecordingWnd* middle = Recording(WND_FUNC);
    RecordingWnd* top = Recording(WND_SOCIAL);
    // The bottom window takes the key in every row, so the last two rows show that the search gets
    // all the way down.
    bottom->m_bTakesReturnKey = true;
    for (const Case& c : cases) {
        top->m_nReturnKeys = middle->m_nReturnKeys = bottom->m_nReturnKeys = 0;
        top->m_bTakesReturnKey = c.topTakes;
        // Changes the node's own flag without going through the manager, so the window stays on
        // the canvas in its old place.
        middle->setVisible(c.middleVisible);
        engine::testing::pressKey(EventKeyboard::KeyCode::KEY_BACK);
        EXPECT_EQ(c.topAsked, top->m_nReturnKeys);
        EXPECT_EQ(c.middleAsked, middle->m_nReturnKeys);
        EXPECT_EQ(c.bottomAsked, bottom->m_nReturnKeys);
    }
    // Other keys are not the back key.
    top->m_nReturnKeys = 0;
    engine::testing::pressKey(EventKeyboard::KeyCode::KEY_SPACE);
    EXPECT_EQ(0, top->m_nReturnKeys);
}

TEST_F(UIManagerTest, WithoutACanvasNothingIsShownAndTheBoxesAnswerFalse) {
    Manager()->SetCanvas(nullptr);
    EXPECT_EQ(-1, Manager()->ShowWndByType(WND_FUNC));
    EXPECT_EQ(nullptr, Manager()->GetWndByType(WND_FUNC));
    // These calls return nothing to compare; the check is that they come through without a canvas
    // to work on.
    Manager()->HideWndByType(WND_FUNC);
    Manager()->OnMsgByType(WND_FUNC, "x", 0, 0);
    Manager()->FloatMessage("x");
    engine::testing::pressKey(EventKeyboard::KeyCode::KEY_BACK);

    std::vector<std::string> answers;
    Manager()->PopTipsWnd(0, "Tips", [&](bool result) { answers.push_back(result ? "true" : "false"); });
    Manager()->PopInputWnd(0, "Name", [&](bool result, std::string& text) {
        answers.push_back(std::string(result ? "true" : "false") + " '" + text + "'");
    });
    // An empty callback must not be called. Two answers in the list, not three, show that this box
    // added none.
    Manager()->PopTipsWnd(0, "Tips", nullptr);
    EXPECT_EQ((std::vector<std::string>{"false", "false ''"}), answers);
}

TEST_F(UIManagerTest, TheCanvasIsForgottenWhenItsSceneGoesAndWindowsMoveToTheNextOne) {
    Manager()->ShowWndByType(WND_FUNC);
    RecordingWnd* window = Recording(WND_FUNC);
    // The test holds its own reference, so the pointer stays valid for the checks made after the
    // scene and canvas are gone.
    window->retain();

    engine::Scene* next = engine::Scene::create();
    engine::Director::getInstance()->replaceScene(next);
    // The replacement happens as frames run, not inside the call, so the old scene needs these
    // steps to leave.
    engine::testing::step(2);
    // The old scene and its canvas are gone; every call takes the no-canvas path.
    EXPECT_EQ(nullptr, Manager()->GetCanvas());
    EXPECT_EQ(nullptr, window->getParent());
    EXPECT_FALSE(Manager()->IsWndVisible(WND_FUNC));
    EXPECT_EQ(-1, Manager()->ShowWndByType(WND_FUNC));
    Manager()->OnMsgByType(WND_FUNC, "x", 0, 0);
    engine::testing::pressKey(EventKeyboard::KeyCode::KEY_BACK);

    m_pCanvas = NewCanvas(next);
    EXPECT_EQ(window->GetWndID(), Manager()->ShowWndByType(WND_FUNC));
    EXPECT_EQ(m_pCanvas, window->getParent());
    // One entry for each canvas the window was put on; the id stayed the same because the cached
    // window moved over.
    EXPECT_EQ(2, window->m_nEnterScenes);
    window->release();

    // A canvas taken out of its scene is forgotten too, and so is one destroyed without ever running.
    m_pCanvas->removeFromParent();
    EXPECT_EQ(nullptr, Manager()->GetCanvas());
    Manager()->SetCanvas(engine::Node::create());
    ASSERT_NE(nullptr, Manager()->GetCanvas());
    engine::testing::step(1);  // the autorelease pool lets it go
    EXPECT_EQ(nullptr, Manager()->GetCanvas());
}

TEST_F(UIManagerTest, ANewCanvasKeepsItsPlaceWhileTheOldSceneLeaves) {
    engine::Scene* next = engine::Scene::create();
    // The old canvas leaves after this one is set. Its leaving may clear the manager's canvas only
    // if that is still the old one, otherwise the new canvas would be lost here.
    engine::Node* nextCanvas = NewCanvas(next);  // the next scene sets its canvas before it runs
    engine::Director::getInstance()->replaceScene(next);
    engine::testing::step(2);
    EXPECT_EQ(nextCanvas, Manager()->GetCanvas());
    EXPECT_GT(Manager()->ShowWndByType(WND_FUNC), 0);
}

TEST_F(UIManagerTest, AFloatingNoticeRisesFadesAndGoes) {
    // "Saved" has a row and is shown as its value; "raw text" has none and is shown as it stands.
    SetStrings("Eng", R"(<S id="Saved" value="Saved!"/>)");
    Manager()->FloatMessage("Saved");
    Manager()->FloatMessage("raw text");
    std::vector<engine::Label*> labels;
    for (engine::Node* child : m_pCanvas->childrenInOrder())
        if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
    ASSERT_EQ(2u, labels.size());
    EXPECT_EQ("Saved!", labels[0]->getString());
    EXPECT_EQ("raw text", labels[1]->getString());
    float middle = engine::Director::getInstance()->getVisibleSize().width / 2;
    EXPECT_EQ(engine::Vec2(middle, 140), labels[0]->getPosition());
    // The notice starts at height 140 and has risen 80 by now, giving 220. The further 0.3 s below
    // brings the total to 1.65 s, when both labels must have left the canvas.
    engine::testing::stepSeconds(1.35f);
    EXPECT_NEAR(220, labels[0]->getPositionY(), 0.5f);
    engine::testing::stepSeconds(0.3f);
    for (engine::Node* child : m_pCanvas->childrenInOrder())
        EXPECT_EQ(nullptr, dynamic_cast<engine::Label*>(child));
}

}  // namespace

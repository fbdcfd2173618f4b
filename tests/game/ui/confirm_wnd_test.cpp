/*
 * Opens confirm and input boxes through the window manager, taps them or presses the back key, and
 * compares the answers that the callbacks gather in m_vecAnswers. An answer arrives only after the
 * pop-out, so time has to be stepped between a close and the check. The waits follow the actions
 * set up by DialogTest: the pop-out lasts 0.2 s, which 0.25 or 0.3 s covers, and 0.35 s after
 * opening a tap counts. A second box asked for while one is open is queued, so looped cases close
 * their box before the next one opens.
 */
#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "ui/confirm_wnd.h"
#include "ui/input_wnd.h"

using engine::EventKeyboard;

namespace {

class ConfirmWndTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // "Pages" holds a bar in its own value, so a single key can give two pages; "K1|K2|K3" in
        // the tests is the other form, where the bar joins keys.
        SetStrings("Eng", R"(<S id="K1" value="First"/><S id="K2" value="Second"/><S id="K3" value="Third"/>)"
                          R"(<S id="Pages" value="Page one|K2"/><S id="Ask" value="Sure?"/>)");
    }

    // Opens a box whose answers go to m_vecAnswers under the given name.
    void Pop(int kind, const std::string& text, const std::string& name = "box") {
        // The name is captured by value because the answer comes frames later, when the parameters
        // of Pop are gone. The captured fixture pointer must still be valid then.
        Manager()->PopTipsWnd(kind, text, [this, name](bool result) {
            m_vecAnswers.push_back(name + (result ? " true" : " false"));
        });
    }

    // A closed box is still found here: it has left the canvas, but the manager keeps the object.
    // That is why OnCanvas can be asked after a close.
    ConfirmWnd* Box() { return dynamic_cast<ConfirmWnd*>(Manager()->GetWndByType(WND_CONFIRM)); }
    engine::Node* Panel(const std::string& name) { return WndBase::GetWidgetByName(Box(), name); }
    // Takes the first visible panel and looks for "Desc" inside it, since each of the three panels
    // has a text of that name. A kind that shows no panel gives "<no panel>".
    std::string ShownText() {
        for (const char* name : {"YesNoPart", "YesPart", "EmptyPart"}) {
            if (Panel(name)->isVisible())
                return dynamic_cast<engine::ui::Text*>(WndBase::GetWidgetByName(Panel(name), "Desc"))
                    ->getString();
        }
        return "<no panel>";
    }
    bool OnCanvas() { return Box()->getParent() == m_pCanvas && Box()->isVisible(); }

    std::vector<std::string> m_vecAnswers;
};

TEST_F(ConfirmWndTest, EachKindShowsItsPanelWithTheKeysText) {
    struct Case {
        int kind;
        const char* text;
        const char* panel;
        const char* shown;
    };
    // A bar-separated list is split and each part looked up, so "K1|K2|K3" starts with "First".
    // "Pages" is looked up first and its value split, giving "Page one". Text that is no key is
    // shown as it stands, and kind 5 opens a box with no panel at all.
    const Case cases[] = {
        {TIPS_YES_NO, "Ask", "YesNoPart", "Sure?"},     {TIPS_YES, "not a key", "YesPart", "not a key"},
        {TIPS_EMPTY, "K1", "EmptyPart", "First"},       {TIPS_PAGES, "K1|K2|K3", "EmptyPart", "First"},
        {TIPS_PAGES, "Pages", "EmptyPart", "Page one"}, {5, "K1", nullptr, "<no panel>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Pop(c.kind, c.text);
        EXPECT_TRUE(OnCanvas());
        for (const char* name : {"YesNoPart", "YesPart", "EmptyPart"})
            EXPECT_EQ(c.panel && std::string(c.panel) == name, Panel(name)->isVisible()) << name;
        EXPECT_EQ(c.shown, ShownText());
        // No time has passed since the box opened, so this also shows that the opening delay for
        // taps does not hold back the back key.
        engine::testing::pressKey(EventKeyboard::KeyCode::KEY_BACK);
        engine::testing::stepSeconds(0.3f);
        EXPECT_FALSE(OnCanvas());
    }
    EXPECT_EQ(6u, m_vecAnswers.size());
    for (const std::string& answer : m_vecAnswers) EXPECT_EQ("box false", answer);
}

// A tap at 0.2 s makes the click sound but is otherwise ignored; one about 0.32 s after opening is
// accepted. The limit therefore lies between the two, and a change to it moves the waits in the
// other tests too.
TEST_F(ConfirmWndTest, TapsWithinTheFirstMomentOnlyClick) {
    Pop(TIPS_YES_NO, "Ask");
    engine::testing::stepSeconds(0.2f);
    Tap(WND_CONFIRM, "ConfirmBtn", "YesNoPart");
    EXPECT_EQ(1, Clicks());
    EXPECT_TRUE(m_vecAnswers.empty());
    engine::testing::stepSeconds(0.12f);
    Tap(WND_CONFIRM, "ConfirmBtn", "YesNoPart");
    EXPECT_EQ(2, Clicks());
    EXPECT_TRUE(m_vecAnswers.empty());  // the answer comes after the pop-out
    EXPECT_TRUE(OnCanvas());
    engine::testing::stepSeconds(0.25f);
    EXPECT_EQ(std::vector<std::string>{"box true"}, m_vecAnswers);
    EXPECT_FALSE(OnCanvas());
    EXPECT_EQ(nullptr, Box()->getParent());
}

TEST_F(ConfirmWndTest, ButtonsAndTheBackgroundCloseByKind) {
    struct Case {
        int kind;
        const char* tapped;  // "back" for the back key
        const char* under;
        const char* answer;  // null: stays open
    };
    // The background confirms only the TIPS_EMPTY box here; with TIPS_YES_NO and kind 5 it does
    // nothing. The back key answers false even for TIPS_YES, which has no cancel case.
    const Case cases[] = {
        {TIPS_YES_NO, "CancelBtn", "YesNoPart", "box false"},
        {TIPS_YES_NO, "GreyBg", "", nullptr},
        {TIPS_YES, "ConfirmBtn", "YesPart", "box true"},
        {TIPS_YES, "back", "", "box false"},
        {TIPS_EMPTY, "GreyBg", "", "box true"},
        {5, "GreyBg", "", nullptr},
        {5, "back", "", "box false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.tapped);
        m_vecAnswers.clear();
        Pop(c.kind, "K1");
        engine::testing::stepSeconds(0.35f);
        if (std::string(c.tapped) == "back") {
            engine::testing::pressKey(EventKeyboard::KeyCode::KEY_BACK);
        } else {
            Tap(WND_CONFIRM, c.tapped, c.under);
        }
        engine::testing::stepSeconds(0.3f);
        EXPECT_EQ(c.answer ? std::vector<std::string>{c.answer} : std::vector<std::string>{}, m_vecAnswers);
        EXPECT_EQ(c.answer == nullptr, OnCanvas());
        // A box left open would make the next Pop wait in the queue, so it is closed with the back
        // key. The "box false" this adds is wiped by the clear at the start of the next case.
        if (!c.answer) {
            engine::testing::pressKey(EventKeyboard::KeyCode::KEY_BACK);
            engine::testing::stepSeconds(0.3f);
        }
    }
}

// With three pages, taps one and two show "Second" and "Third" at once and give no answer. The
// third tap finds no further page, so it closes the box with true and makes the only click sound.
TEST_F(ConfirmWndTest, PagesTurnOnEachBackgroundTapAndTheLastTapConfirms) {
    Pop(TIPS_PAGES, "K1|K2|K3");
    engine::testing::stepSeconds(0.35f);
    std::vector<std::string> shown{ShownText()};
    for (int tap = 0; tap < 2; ++tap) {
        Tap(WND_CONFIRM, "GreyBg");
        shown.push_back(ShownText());
        engine::testing::stepSeconds(0.15f);
    }
    EXPECT_EQ((std::vector<std::string>{"First", "Second", "Third"}), shown);
    EXPECT_EQ(0, Clicks());  // turning a page is silent
    EXPECT_TRUE(m_vecAnswers.empty());
    Tap(WND_CONFIRM, "GreyBg");
    engine::testing::stepSeconds(0.3f);
    EXPECT_EQ(std::vector<std::string>{"box true"}, m_vecAnswers);
    EXPECT_EQ(1, Clicks());
}

// The first close starts a 0.2 s pop-out and the second, 0.1 s later, starts it afresh. At 0.2 s
// after the tap only 0.1 s of the new run has passed, so nothing is answered yet; 0.15 s later it
// is over. The answer stays the button's true, given once, although the second close came from the
// manager.
TEST_F(ConfirmWndTest, ASecondCloseDuringThePopOutStillAnswersOnce) {
    Pop(TIPS_YES, "K1");
    engine::testing::stepSeconds(0.35f);
    Tap(WND_CONFIRM, "ConfirmBtn", "YesPart");
    engine::testing::stepSeconds(0.1f);
    Manager()->HideWndByType(WND_CONFIRM);
    engine::testing::stepSeconds(0.1f);
    EXPECT_TRUE(m_vecAnswers.empty());  // the pop-out started again
    engine::testing::stepSeconds(0.15f);
    EXPECT_EQ(std::vector<std::string>{"box true"}, m_vecAnswers);
}

// The second request must not replace the text or the callback of the open box. It is shown once
// the first has popped out and answered, and each answer reaches its own callback, as the names in
// the records prove.
TEST_F(ConfirmWndTest, ABoxAskedForWhileOneIsOpenWaitsItsTurn) {
    Pop(TIPS_YES_NO, "K1", "first");
    Pop(TIPS_YES, "K2", "second");
    EXPECT_EQ("First", ShownText());
    engine::testing::stepSeconds(0.35f);
    Tap(WND_CONFIRM, "ConfirmBtn", "YesNoPart");
    engine::testing::stepSeconds(0.25f);
    EXPECT_EQ(std::vector<std::string>{"first true"}, m_vecAnswers);
    EXPECT_TRUE(OnCanvas());
    EXPECT_EQ("Second", ShownText());
    engine::testing::pressKey(EventKeyboard::KeyCode::KEY_BACK);
    engine::testing::stepSeconds(0.25f);
    EXPECT_EQ((std::vector<std::string>{"first true", "second false"}), m_vecAnswers);
}

TEST_F(ConfirmWndTest, AnAnswerMayOpenTheNextBox) {
    // Calls the manager directly because the callback has to open a box as well as record. The new
    // box is asked for while the old one is finishing its close, so that close must not hide it or
    // drop its callback.
    Manager()->PopTipsWnd(TIPS_YES_NO, "K1", [this](bool result) {
        m_vecAnswers.push_back(result ? "first true" : "first false");
        Pop(TIPS_YES, "K3", "chained");
    });
    engine::testing::stepSeconds(0.35f);
    Tap(WND_CONFIRM, "ConfirmBtn", "YesNoPart");
    engine::testing::stepSeconds(0.25f);
    EXPECT_TRUE(OnCanvas());
    EXPECT_EQ("Third", ShownText());
    engine::testing::pressKey(EventKeyboard::KeyCode::KEY_BACK);
    engine::testing::stepSeconds(0.25f);
    EXPECT_EQ((std::vector<std::string>{"first true", "chained false"}), m_vecAnswers);
}

class InputWndTest : public DialogTest {
protected:
    void Pop(int kind) {
        SetStrings("Eng", R"(<S id="NameHint" value="Your name"/>)");
        // The callback receives the text by reference; it is copied into the record with quotes
        // around it, so that an answer without text can still be read.
        Manager()->PopInputWnd(kind, "NameHint", [this](bool result, std::string& text) {
            m_vecAnswers.push_back(std::string(result ? "true" : "false") + " '" + text + "'");
        });
    }
    engine::ui::TextField* Field() {
        return dynamic_cast<engine::ui::TextField*>(Manager()->GetWidgetByName(WND_INPUT, "input"));
    }

    std::vector<std::string> m_vecAnswers;
};

// "Ann" is typed in each case, but only ConfirmBtn on kind 0 hands it back. Cancel and the back
// key answer false without it, and the background tap on kind 2 answers true without it.
TEST_F(InputWndTest, TheEnteredTextComesBackOnConfirmOnly) {
    struct Case {
        int kind;
        const char* tapped;
        const char* answer;
    };
    const Case cases[] = {
        {0, "ConfirmBtn", "true 'Ann'"}, {0, "CancelBtn", "false ''"}, {0, "back", "false ''"},
        {0, "GreyBg", nullptr},          {2, "GreyBg", "true ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.tapped);
        m_vecAnswers.clear();
        Pop(c.kind);
        EXPECT_EQ(c.kind == 0, Manager()->GetWidgetByName(WND_INPUT, "YesNoPart")->isVisible());
        // The window is reused from case to case, so this also checks that the "Ann" typed in the
        // case before is gone and that the hint is looked up by its key.
        if (c.kind == 0) {
            EXPECT_EQ("", Field()->getString());
            EXPECT_EQ("Your name", Field()->getPlaceHolder());
        }
        Field()->setString("Ann");
        engine::testing::stepSeconds(0.35f);
        if (std::string(c.tapped) == "back") {
            engine::testing::pressKey(EventKeyboard::KeyCode::KEY_BACK);
        } else {
            Tap(WND_INPUT, c.tapped);
        }
        engine::testing::stepSeconds(0.3f);
        EXPECT_EQ(c.answer ? std::vector<std::string>{c.answer} : std::vector<std::string>{}, m_vecAnswers);
        if (!c.answer) {
            engine::testing::pressKey(EventKeyboard::KeyCode::KEY_BACK);
            engine::testing::stepSeconds(0.3f);
        }
        EXPECT_FALSE(Manager()->IsWndVisible(WND_INPUT));
    }
}

}  // namespace

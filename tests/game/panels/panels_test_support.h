#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "../net_test_support.h"
#include "../world/world_test_support.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "online/energy_manager.h"
#include "online/net_manager.h"
#include "panels/panel_windows.h"
#include "ui/ui_manager.h"
#include "ui/ui_windows.h"
#include "ui/wnd_base.h"

// The battle scene of the world tests with the panels' windows registered over the shipped layouts, a string
// table with the formats the panels fill, a cap of 50 coins and the best-income badge from 100 on. The
// scene's UI layer shows the HUD as it opens.
class PanelsTest : public WorldTest {
protected:
    void LoadTables() override {
        WorldTest::LoadTables();
        for (const char* layout : {"UI/BattleWnd.csb", "UI/FuncWnd.csb", "UI/PrizeTipsWnd.csb",
                                   "UI/ConfirmWnd.csb", "UI/TowerDetailWnd.csb"})
            ShipLayout(layout);
        SetFile("Config/StringResConfig-Eng.xml", R"(<root><S id="misc_CoinNum" value="%d/%d"/></root>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadStringResConfig(true));
        SetTable("MaxSceneCoinConfig.xml", R"(<scene><l num="50"/></scene>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadMaxSceneCoinConfig(true));
        SetTable("MiscConfig.xml", R"(<ShowMaxDPS min="100" minDelta="10"/>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadMiscConfig(true));
        UIManager* windows = UIManager::GetInstance();
        windows->RegisterWindows(UiWindows());
        windows->RegisterWindows(PanelWindows());
        ASSERT_TRUE(windows->Create());
        // As the start-up chain does: the steal energy from the record (never used: full).
        EnergyManager::GetInstance()->LoadSavedData();
    }

    // The shipped layout of that path, read as an in-memory file (when it is shipped).
    static void ShipLayout(const std::string& path) {
        std::ifstream file(std::string(IDLE_RESOURCES_DIR) + "/" + path);
        if (!file) return;
        std::ostringstream text;
        text << file.rdbuf();
        SetFile(path, text.str());
    }

    template <class Wnd>
    static Wnd* Window(int type) {
        return dynamic_cast<Wnd*>(UIManager::GetInstance()->GetWndByType(type));
    }

    static engine::Node* Widget(int type, const std::string& name) {
        return UIManager::GetInstance()->GetWidgetByName(type, name);
    }

    // The text of a text widget found under the parent.
    static std::string TextOf(engine::Node* parent, const std::string& name);

    // Sends an ended tap to the widget of the window.
    static void Tap(engine::Node* widget) {
        auto* target = dynamic_cast<engine::ui::Widget*>(widget);
        ASSERT_NE(target, nullptr);
        target->dispatchTouchEventForTest(engine::ui::Widget::TouchEventType::ENDED, engine::Vec2::ZERO);
    }

    // The text of the confirm box's shown panel ("" when it is closed).
    static std::string ShownTip() {
        if (!UIManager::GetInstance()->IsWndVisible(WND_CONFIRM)) return "";
        for (const char* panel : {"YesNoPart", "YesPart", "EmptyPart"})
            if (engine::Node* part = Widget(WND_CONFIRM, panel); part && part->isVisible())
                return TextOf(part, "Desc");
        return "";
    }
    // The shown message, then closed by a tap on the box's backdrop.
    static std::string TakeTip() {
        std::string tip = ShownTip();
        if (tip.empty()) return tip;
        AnswerTip("GreyBg");
        return tip;
    }
    // Confirms or declines the question; the answer arrives once the box has closed.
    static void Yes() { AnswerTip("ConfirmBtn"); }
    static void No() { AnswerTip("CancelBtn"); }
    // Taps a button of the shown panel (or the backdrop, "GreyBg") once the box has popped in, and lets the
    // box close.
    static void AnswerTip(const std::string& button) {
        step(60);
        engine::Node* target = Widget(WND_CONFIRM, "GreyBg");
        for (const char* panel : {"YesNoPart", "YesPart"})
            if (engine::Node* part = Widget(WND_CONFIRM, panel);
                part && part->isVisible() && button != "GreyBg")
                target = WndBase::FindWidget(part, button);
        Tap(target);
        for (int i = 0; i < 120 && UIManager::GetInstance()->IsWndVisible(WND_CONFIRM); ++i) step(1);
    }

    // Funnel events of the key sent since the last MarkRequests.
    int CountEvents(const std::string& key) const {
        int count = 0;
        for (const std::string& event : net_test::FunnelEvents(m_netMark))
            if (event.rfind(key + "=", 0) == 0) ++count;
        return count;
    }
    void MarkRequests() { m_netMark = net_test::Mark(); }

    size_t m_netMark = 0;
};

inline std::string PanelsTest::TextOf(engine::Node* parent, const std::string& name) {
    auto* text = WndBase::FindWidget<engine::ui::Text>(parent, name);
    return text ? text->getString() : "<none>";
}

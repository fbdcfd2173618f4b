#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/testing/test_support.h"
#include "ui/ui_manager.h"
#include "ui/ui_windows.h"
#include "ui/wnd_base.h"
#include "ui_test_support.h"

// A window of any type over a small layout, recording what the window manager asks of it.
class RecordingWnd : public WndBase {
public:
    static RecordingWnd* create(int type, const std::string& layout = "") {
        return engine::create<RecordingWnd>(WndSpec{type, layout, 160, false, nullptr});
    }
    void OnShow() override {
        ++m_nShows;
        WndBase::OnShow();
    }
    void OnEnterScene() override { ++m_nEnterScenes; }
    void OnMsg(const std::string& name, int a, int b) override {
        m_vecMessages.push_back(name + " " + std::to_string(a) + " " + std::to_string(b));
    }
    bool OnReturnKey() override {
        ++m_nReturnKeys;
        return m_bTakesReturnKey;
    }
    bool HasCallback() const { return static_cast<bool>(m_callback); }
    void Answer(bool result) {
        if (m_callback) m_callback(result, {});
    }

    int m_nShows = 0;
    int m_nEnterScenes = 0;
    int m_nReturnKeys = 0;
    bool m_bTakesReturnKey = false;
    std::vector<std::string> m_vecMessages;
};

// A window manager started afresh, with the ui folder's windows, and a running scene whose child node is the
// canvas.
class WindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UIManager::GetInstance()->RegisterWindows(UiWindows());
        UIManager::GetInstance()->Create();
        m_pScene = engine::testing::runEmptyScene();
        m_pCanvas = NewCanvas(m_pScene);
    }

    // A node added to the scene and made the canvas.
    static engine::Node* NewCanvas(engine::Scene* scene) {
        engine::Node* canvas = engine::Node::create();
        scene->addChild(canvas);
        UIManager::GetInstance()->SetCanvas(canvas);
        return canvas;
    }

    // Makes the window manager create RecordingWnds for the type.
    static void UseRecordingWnd(int type) {
        UIManager::GetInstance()->SetCreatorForTest(type, [type] { return RecordingWnd::create(type); });
    }

    static RecordingWnd* Recording(int type) {
        return dynamic_cast<RecordingWnd*>(UIManager::GetInstance()->GetWndByType(type));
    }

    UIManager* Manager() { return UIManager::GetInstance(); }

    engine::Scene* m_pScene = nullptr;
    engine::Node* m_pCanvas = nullptr;
};

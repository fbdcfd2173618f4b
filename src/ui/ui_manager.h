#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/map.h"
#include "engine/events/event_keyboard.h"
#include "ui/wnd_base.h"
#include "ui/wnd_spec.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class Node;
}  // namespace engine

class CanvasWatch;

// The one way to windows: code opens, hides and messages them by window type. Each folder registers its table
// of windows at start-up, and a window is made from its row when first asked for, then kept; each scene sets
// its canvas, and a shown window moves onto it. The back key goes to the topmost visible window; the confirm
// and input boxes open with one call each.
class UIManager {
public:
    using KeyCode = engine::EventKeyboard::KeyCode;
    using ResultCallback = WndBase::ResultCallback;

    static UIManager* GetInstance();

    // Registers the keyboard listener.
    bool Create();

    // Adds a folder's window table; a later row of a type replaces an earlier one.
    void RegisterWindows(const std::vector<WndSpec>& table);
    // The registered row of a type; null when none is.
    const WndSpec* GetWndSpec(int type) const;

    // The canvas is held weakly: it is forgotten when it leaves the tree or is destroyed.
    void SetCanvas(engine::Node* canvas);
    engine::Node* GetCanvas() const { return m_pCanvas; }

    // A new window of the type; null for a type without a registered row or when its set-up fails.
    WndBase* CreateWnd(int type);
    // Creates and caches the window of the type without showing it.
    void PreloadWnd(int type);

    // The window's id; -1 without a canvas or when the window cannot be created.
    int ShowWndByType(int type);
    int ShowWndByType(int type, ResultCallback callback);
    int ShowWndByType(int type, const std::string& name, int a, int b, ResultCallback callback);
    void HideWndByType(int type);
    // Windows of the type on the canvas get the message; others get nothing.
    void OnMsgByType(int type, const std::string& name, int a, int b);
    void OnMsgByType(int type, const std::string& name, void* data);
    void ShowWndByID(int id);
    void HideWndByID(int id);
    void OnMsgByID(int id, const std::string& name, int a, int b);

    // The cached window, on the canvas or not; null when never created.
    WndBase* GetWndByType(int type) const;
    engine::Node* GetWidgetByName(int type, const std::string& name) const;
    bool IsWndVisible(int type) const;

    // Opens the confirm box. While the box is waiting for an answer to an earlier callback, the new one
    // waits its turn and opens when that box closes. The callback gets false at once when no box can be
    // shown.
    void PopTipsWnd(int tipsType, const std::string& text, std::function<void(bool)> callback);
    void PopInputWnd(int kind, const std::string& placeholderKey,
                     std::function<void(bool, std::string&)> callback);
    // The confirm box tells this when it has closed and answered: the next waiting box opens.
    void OnTipsWndClosed();
    // A notice that floats up over the canvas and fades.
    void FloatMessage(std::string key);

    void OnKeyPressed(KeyCode code, engine::Event* event);
    void OnKeyRelese(KeyCode code, engine::Event* event);

    // Replaces the class of a window type (null: none), for tests.
    using Creator = std::function<WndBase*()>;
    void SetCreatorForTest(int type, Creator creator);
    // Forgets the canvas, the windows, the waiting boxes, the keyboard listener, the registered tables and
    // the test classes.
    void ResetForTest();

private:
    friend class CanvasWatch;

    struct PendingTips {
        int tipsType;
        std::string text;
        std::function<void(bool)> callback;
    };

    UIManager() = default;

    // The canvas's windows of a type, in child order.
    std::vector<WndBase*> CanvasWindows(int type) const;
    WndBase* CanvasWindowByID(int id) const;
    // Visible canvas windows from the topmost down.
    std::vector<WndBase*> VisibleWindowsFromTop() const;
    // The confirm box when it is open on the canvas and waiting to answer a callback.
    bool IsTipsBoxAnswering() const;
    void ShowTips(int tipsType, const std::string& text, std::function<void(bool)> callback);
    // The canvas left the tree or died.
    void OnCanvasGone(CanvasWatch* watch);

    static UIManager* s_Instance;

    int m_nWndCounter = 0;
    engine::Map<int, WndBase*> m_mapWnds;
    engine::Node* m_pCanvas = nullptr;
    CanvasWatch* m_pCanvasWatch = nullptr;
    engine::EventListenerKeyboard* m_pKeyboardListener = nullptr;
    std::deque<PendingTips> m_queueTips;
    std::map<int, WndSpec> m_mapSpecs;
    std::map<int, Creator> m_mapTestCreators;
};

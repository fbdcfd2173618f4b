/*
 * Keeps one cached window per type and routes shows, hides, messages and keys to the windows on
 * the current canvas. Showing a type looks on the canvas first, then in the cache, and only then
 * builds a window through CreateWnd. Calls by id and messages act on children of the canvas, while
 * GetWndByType reads the cache. A type has to be registered, or given a test creator, and a canvas
 * set before its window can be shown.
 */
#include "ui/ui_manager.h"

#include <climits>

#include "data/data_center.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_ease.h"
#include "engine/actions/action_fade_tint_blink.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"
#include "engine/app/director.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_keyboard.h"
#include "engine/scene/label.h"
#include "panels/ui_remind_manager.h"
#include "ui/canvas_watch.h"
#include "ui/confirm_wnd.h"
#include "ui/input_wnd.h"

using engine::Node;

UIManager* UIManager::s_Instance = nullptr;

namespace {

const int kCanvasWatchZ = INT_MIN;

}  // namespace

UIManager* UIManager::GetInstance() {
    if (!s_Instance) s_Instance = new UIManager();
    return s_Instance;
}

bool UIManager::Create() {
    if (!UIRemindManager::GetInstance()->Create()) return false;
    if (m_pKeyboardListener) return true;
    m_pKeyboardListener = engine::EventListenerKeyboard::create();
    m_pKeyboardListener->onKeyPressed = [this](KeyCode code, engine::Event* event) {
        OnKeyPressed(code, event);
    };
    m_pKeyboardListener->onKeyReleased = [this](KeyCode code, engine::Event* event) {
        OnKeyRelese(code, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        m_pKeyboardListener, 1);
    return true;
}

void UIManager::RegisterWindows(const std::vector<WndSpec>& table) {
    for (const WndSpec& row : table) m_mapSpecs.insert_or_assign(row.type, row);
}

const WndSpec* UIManager::GetWndSpec(int type) const {
    auto found = m_mapSpecs.find(type);
    // The pointer leads into the map. std::map does not move its elements, so it stays valid when
    // other types are registered.
    return found == m_mapSpecs.end() ? nullptr : &found->second;
}

void UIManager::SetCanvas(Node* canvas) {
    if (canvas == m_pCanvas) return;
    if (m_pCanvasWatch) {
        // Disarm comes while the canvas still holds the watch, because the removal may release it
        // and the pointer must not be used afterwards.
        m_pCanvasWatch->Disarm();
        m_pCanvasWatch->removeFromParent();
        m_pCanvasWatch = nullptr;
    }
    m_pCanvas = canvas;
    if (!canvas) return;
    m_pCanvasWatch = CanvasWatch::create();
    canvas->addChild(m_pCanvasWatch, kCanvasWatchZ);
}

void UIManager::OnCanvasGone(CanvasWatch* watch) {
    // A report from the watch of an earlier canvas must not clear the current one.
    if (watch != m_pCanvasWatch) return;
    m_pCanvasWatch = nullptr;
    m_pCanvas = nullptr;
}

WndBase* UIManager::CreateWnd(int type) {
    auto test = m_mapTestCreators.find(type);
    // A test creator wins over the registered row, and an empty one makes the type impossible to
    // create. The window is neither cached nor numbered here; the callers do both.
    if (test != m_mapTestCreators.end()) return test->second ? test->second() : nullptr;
    const WndSpec* row = GetWndSpec(type);
    return row && row->make ? row->make(*row) : nullptr;
}

void UIManager::PreloadWnd(int type) {
    if (m_mapWnds.contains(type)) return;
    WndBase* window = CreateWnd(type);
    if (!window) return;
    window->SetWndID(++m_nWndCounter);
    m_mapWnds.insert(type, window);
}

// Clears the callback before OnShow on both paths, so an earlier caller does not get the result of
// this showing. A window already on the canvas is shown again without OnEnterScene; one that is
// cached elsewhere or newly made joins the canvas and gets OnEnterScene first.
int UIManager::ShowWndByType(int type) {
    if (!m_pCanvas) return -1;
    std::vector<WndBase*> shown = CanvasWindows(type);
    if (!shown.empty()) {
        for (WndBase* window : shown) {
            window->SetCallback(nullptr);
            window->OnShow();
        }
        return shown.front()->GetWndID();
    }
    WndBase* window = GetWndByType(type);
    if (window) {
        // The extra reference keeps the window alive between its old parent and the canvas.
        // Passing false skips the cleanup, so the move does not end its running actions.
        window->retain();
        window->removeFromParentAndCleanup(false);
        m_pCanvas->addChild(window);
        window->release();
    } else {
        window = CreateWnd(type);
        if (!window) return -1;
        window->SetWndID(++m_nWndCounter);
        m_pCanvas->addChild(window);
        m_mapWnds.insert(type, window);
    }
    window->OnEnterScene();
    window->SetCallback(nullptr);
    window->OnShow();
    return window->GetWndID();
}

int UIManager::ShowWndByType(int type, ResultCallback callback) {
    int id = ShowWndByType(type);
    // Set after the inner call, which clears the callback; a result reported during OnShow
    // therefore does not reach it.
    if (id >= 0) GetWndByType(type)->SetCallback(std::move(callback));
    return id;
}

int UIManager::ShowWndByType(int type, const std::string& name, int a, int b, ResultCallback callback) {
    int id = ShowWndByType(type, std::move(callback));
    if (id >= 0) GetWndByType(type)->OnMsg(name, a, b);
    return id;
}

void UIManager::HideWndByType(int type) {
    // CanvasWindows returns its own list, so a window may leave the canvas in OnHide, as WaitWnd
    // does, without upsetting the loop.
    for (WndBase* window : CanvasWindows(type)) window->OnHide();
}

void UIManager::OnMsgByType(int type, const std::string& name, int a, int b) {
    for (WndBase* window : CanvasWindows(type)) window->OnMsg(name, a, b);
}

void UIManager::OnMsgByType(int type, const std::string& name, void* data) {
    for (WndBase* window : CanvasWindows(type)) window->OnMsg(name, data);
}

void UIManager::ShowWndByID(int id) {
    if (WndBase* window = CanvasWindowByID(id)) {
        window->SetCallback(nullptr);
        window->OnShow();
    }
}

void UIManager::HideWndByID(int id) {
    if (WndBase* window = CanvasWindowByID(id)) window->OnHide();
}

void UIManager::OnMsgByID(int id, const std::string& name, int a, int b) {
    if (WndBase* window = CanvasWindowByID(id)) window->OnMsg(name, a, b);
}

WndBase* UIManager::GetWndByType(int type) const {
    return m_mapWnds.contains(type) ? m_mapWnds.at(type) : nullptr;
}

Node* UIManager::GetWidgetByName(int type, const std::string& name) const {
    WndBase* window = GetWndByType(type);
    return window ? WndBase::GetWidgetByName(window, name) : nullptr;
}

bool UIManager::IsWndVisible(int type) const {
    WndBase* window = GetWndByType(type);
    return window && window->isVisible() && window->getParent();
}

bool UIManager::IsTipsBoxAnswering() const {
    auto* box = dynamic_cast<ConfirmWnd*>(GetWndByType(WND_CONFIRM));
    return m_pCanvas && box && box->getParent() == m_pCanvas && box->isVisible() && box->IsAnswerPending();
}

void UIManager::PopTipsWnd(int tipsType, const std::string& text, std::function<void(bool)> callback) {
    // With box A awaiting its answer, requests B and C wait in that order; the closing of A opens
    // B, and C stays queued until B has closed. A box with no answer pending is reused at once.
    if (IsTipsBoxAnswering()) {
        m_queueTips.push_back({tipsType, text, std::move(callback)});
        return;
    }
    ShowTips(tipsType, text, std::move(callback));
}

void UIManager::ShowTips(int tipsType, const std::string& text, std::function<void(bool)> callback) {
    auto* box =
        ShowWndByType(WND_CONFIRM) >= 0 ? dynamic_cast<ConfirmWnd*>(GetWndByType(WND_CONFIRM)) : nullptr;
    // A missing canvas, a failed creation and a window of another class all end here, so the
    // caller still gets an answer.
    if (!box) {
        if (callback) callback(false);
        return;
    }
    box->Popup(tipsType, text, std::move(callback));
}

void UIManager::OnTipsWndClosed() {
    // The callback just answered may have opened a box of its own, so the state is checked again.
    if (m_queueTips.empty() || IsTipsBoxAnswering()) return;
    // The entry leaves the queue before it is shown, because ShowTips can run its callback at once
    // and that callback may change the queue.
    PendingTips next = std::move(m_queueTips.front());
    m_queueTips.pop_front();
    ShowTips(next.tipsType, next.text, std::move(next.callback));
}

void UIManager::PopInputWnd(int kind, const std::string& placeholderKey,
                            std::function<void(bool, std::string&)> callback) {
    auto* box = ShowWndByType(WND_INPUT) >= 0 ? dynamic_cast<InputWnd*>(GetWndByType(WND_INPUT)) : nullptr;
    if (!box) {
        std::string none;
        if (callback) callback(false, none);
        return;
    }
    box->Popup(kind, placeholderKey, std::move(callback));
}

void UIManager::FloatMessage(std::string key) {
    if (!m_pCanvas) return;
    std::string text = DataCenter::GetInstance()->GetStringResInfo(key);
    if (text.empty()) text = key;
    auto* label = engine::Label::createWithTTF(text, "simhei.ttf", 20);
    label->setTextColor(engine::Color4B(0, 255, 0, 255));
    label->enableOutline(engine::Color4B::BLACK, 2);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    float width = engine::Director::getInstance()->getVisibleSize().width;
    label->setPosition(engine::Vec2(width / 2, 140));
    m_pCanvas->addChild(label);
    // The label waits 0.8 s at height 140, rises 80 units in 0.5 s, slowly at first, fades in 0.3
    // s and then removes itself, about 1.6 s in all.
    label->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.8f),
        engine::EaseIn::create(engine::MoveTo::create(0.5f, engine::Vec2(width / 2, 220)), 3.0f),
        engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
}

std::vector<WndBase*> UIManager::CanvasWindows(int type) const {
    std::vector<WndBase*> windows;
    if (!m_pCanvas) return windows;
    for (Node* child : m_pCanvas->childrenInOrder()) {
        auto* window = dynamic_cast<WndBase*>(child);
        if (window && window->GetWndType() == type) windows.push_back(window);
    }
    return windows;
}

WndBase* UIManager::CanvasWindowByID(int id) const {
    if (!m_pCanvas) return nullptr;
    for (Node* child : m_pCanvas->childrenInOrder()) {
        auto* window = dynamic_cast<WndBase*>(child);
        if (window && window->GetWndID() == id) return window;
    }
    return nullptr;
}

std::vector<WndBase*> UIManager::VisibleWindowsFromTop() const {
    std::vector<WndBase*> windows;
    if (!m_pCanvas) return windows;
    const std::vector<Node*>& children = m_pCanvas->childrenInOrder();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* window = dynamic_cast<WndBase*>(*it);
        if (window && window->isVisible()) windows.push_back(window);
    }
    return windows;
}

void UIManager::OnKeyPressed(KeyCode code, engine::Event* event) {
    // Retained: a window may close (and leave the canvas) while it handles the key.
    engine::Vector<WndBase*> windows;
    for (WndBase* window : VisibleWindowsFromTop()) windows.pushBack(window);
    for (WndBase* window : windows) {
        // The first window that uses the key ends the walk. The list was taken beforehand, so a
        // window hidden by an earlier handler still gets its turn.
        bool used = code == KeyCode::KEY_BACK ? window->OnReturnKey() : window->OnKeyPressed(code, event);
        if (used) return;
    }
}

void UIManager::OnKeyRelese(KeyCode code, engine::Event* event) {
    engine::Vector<WndBase*> windows;
    for (WndBase* window : VisibleWindowsFromTop()) windows.pushBack(window);
    for (WndBase* window : windows) {
        if (window->OnKeyRelese(code, event)) return;
    }
}

void UIManager::SetCreatorForTest(int type, Creator creator) {
    m_mapTestCreators[type] = std::move(creator);
}

// Resets the object in place, so pointers from GetInstance stay valid. The canvas watch and the
// keyboard listener are detached first, since the final assignment drops the pointers needed to
// reach them.
void UIManager::ResetForTest() {
    SetCanvas(nullptr);
    m_mapWnds.clear();
    if (m_pKeyboardListener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_pKeyboardListener);
    *this = UIManager();
}

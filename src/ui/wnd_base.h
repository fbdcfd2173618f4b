#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/events/event_keyboard.h"
#include "engine/scene/node.h"
#include "ui/wnd_spec.h"

namespace engine {
class Event;
class EventCustom;
class EventListener;
class LayerColor;
}  // namespace engine

// Window type numbers; a window answers the type of its table row from GetWndType.
enum eWndType {
    WND_BATTLE = 0,
    WND_FUNC = 1,
    WND_SOCIAL = 2,
    WND_CONFIRM = 3,
    WND_INPUT = 4,
    WND_ANGEL_PRIZE = 5,
    WND_FRIEND_BATTLE = 6,
    WND_BOSS_BATTLE = 7,
    WND_OFFLINE_PRIZE = 8,
    WND_WAIT = 9,
    WND_PRIZE_TIPS = 10,
    WND_AD_PRIZE = 11,
    WND_LOGO = 12,
    WND_BOSS_RESULT = 13,
    WND_TOWER_DETAIL = 14,
    WND_STORY = 15,
    WND_FORMATION = 16,
    WND_NONE = 17,
};

// The base of every window: one layout loaded over a hidden full-screen grey layer, a type and an id from the
// window manager, string messages, the back key and a result callback. Each node of the layout may carry a
// localise property naming string keys for its texts, pictures and fonts; the window applies them when it
// is loaded and, once registered (its table row says so), again at every language change.
class WndBase : public engine::Node {
public:
    using KeyCode = engine::EventKeyboard::KeyCode;
    using ResultCallback = std::function<void(bool, std::vector<std::string>)>;

    ~WndBase() override;

    using engine::Node::init;
    // Takes the row's type, loads its layout (none for an empty name) sized to the visible size over a grey
    // layer of its alpha, and registers for language changes when the row localises; false when the layout
    // does not load.
    virtual bool init(const WndSpec& row);
    virtual void SetWndID(int id) { m_nWndID = id; }
    virtual void SetGreyLayerVisible(bool visible);
    virtual int GetWndID() const { return m_nWndID; }
    virtual int GetWndType() const { return m_nWndType; }
    virtual void OnShow() { setVisible(true); }
    virtual void OnHide() { setVisible(false); }
    // Called when the window is put on a new canvas.
    virtual void OnEnterScene() {}
    virtual void OnMsg(const std::string& name, int a, int b);
    virtual void OnMsg(const std::string& name, void* data);
    virtual bool OnKeyPressed(KeyCode code, engine::Event* event);
    virtual bool OnKeyRelese(KeyCode code, engine::Event* event);
    // True when the window used the back key.
    virtual bool OnReturnKey() { return false; }
    virtual void SetCallback(ResultCallback callback) { m_callback = std::move(callback); }
    // Applies one node's localise pairs (key, value, key, value, ...) by the node's widget kind.
    virtual void UpdateLocalizeWidget(engine::Node* node, std::vector<std::string>& pairs);
    virtual void RegisterLocalizeEvent();
    virtual void UnregisterLocalizeEvent();
    // Applies the layout's localise properties again.
    virtual void OnHandleLocalizeEvent(engine::EventCustom* event);

    // Depth-first, pre-order search by name, the node itself first; null when absent.
    static engine::Node* GetWidgetByName(engine::Node* node, const std::string& name);
    // The first widget of the name under node that is a T; null when absent or of another kind.
    template <class T = engine::Node>
    static T* FindWidget(engine::Node* node, const std::string& name) {
        return dynamic_cast<T*>(GetWidgetByName(node, name));
    }
    // The same under the window's layout.
    template <class T = engine::Node>
    T* FindWidget(const std::string& name) const {
        return FindWidget<T>(m_pRoot, name);
    }
    // Applies the localise property of node and of every descendant.
    void ParseNodeLocalizeProp(engine::Node* node);

    // Which picture (1-3), text (1-3, 1001 for a formatted text) or font (1) a localise key names; 0 for
    // none.
    static int IsLocalizedImgKey(const std::string& key);
    static int IsLocalizedTextKey(const std::string& key);
    static int IsLocalizedFontKey(const std::string& key);

    engine::Node* GetRoot() const { return m_pRoot; }
    bool IsGreyLayerVisible() const { return m_bGreyVisible; }
    engine::LayerColor* GetGreyLayer() const { return m_pGreyLayer; }

    static const int kTextFormatted = 1001;

protected:
    WndBase() = default;

    // The per-kind localisers.
    static void UpdateButton(engine::Node* node, std::vector<std::string>& pairs);
    static void UpdateCheckBox(engine::Node* node, std::vector<std::string>& pairs);
    static void UpdateImageView(engine::Node* node, std::vector<std::string>& pairs);
    static void UpdateText(engine::Node* node, std::vector<std::string>& pairs);
    static void UpdateTextBMFont(engine::Node* node, std::vector<std::string>& pairs);
    static void UpdateLoadingBar(engine::Node* node, std::vector<std::string>& pairs);
    static void UpdateSlider(engine::Node* node, std::vector<std::string>& pairs);
    static void UpdateTextField(engine::Node* node, std::vector<std::string>& pairs);
    static void UpdateLayout(engine::Node* node, std::vector<std::string>& pairs);
    static void UpdateListView(engine::Node* node, std::vector<std::string>& pairs);
    static void UpdatePageView(engine::Node* node, std::vector<std::string>& pairs);
    static void UpdateScrollView(engine::Node* node, std::vector<std::string>& pairs);

    // Listeners the window registered; the destructor removes them from the event dispatcher.
    std::vector<engine::EventListener*> m_vecEventListeners;
    ResultCallback m_callback;
    engine::Node* m_pRoot = nullptr;

private:
    engine::LayerColor* m_pGreyLayer = nullptr;
    bool m_bGreyVisible = false;
    int m_nWndID = 0;
    int m_nWndType = WND_NONE;
    engine::EventListener* m_pLanguageListener = nullptr;
};

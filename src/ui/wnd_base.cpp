/*
 * Builds a window from its table row and localises the layout in it. ParseNodeLocalizeProp walks
 * the nodes and splits each property string into key and value pieces, and UpdateLocalizeWidget
 * picks the handler for the node's kind. The handler turns keys into slots and looks the values up
 * in DataCenter to get texts, pictures or fonts. The same walk runs in init and again from the
 * language listener, so a handler has to give the right result when repeated.
 */
#include "ui/wnd_base.h"

#include <map>

#include "common/custom_events.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "engine/app/director.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_custom.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_bm_font.h"
#include "engine/ui/text_field.h"
#include "ui/localize_manager.h"
#include "ui/localized_format.h"

using engine::Node;

namespace {

const float kGreyLayerSize = 1800.0f;

// The localise keys with the slot each names.
struct LocalizeKey {
    const char* key;
    int slot;
};
// Keys are matched exactly, so each accepted spelling has its own entry; "i4" names no slot.
const LocalizeKey kImgKeys[] = {{"i", 1},  {"I", 1},  {"i1", 1}, {"I1", 1},
                                {"i2", 2}, {"I2", 2}, {"i3", 3}, {"I3", 3}};
// Slot 1001 has to equal WndBase::kTextFormatted, which TextOfPair compares it with.
const LocalizeKey kTextKeys[] = {{"t", 1},      {"T", 1},      {"t1", 1},     {"T1", 1},
                                 {"t2", 2},     {"T2", 2},     {"t3", 3},     {"T3", 3},
                                 {"t1f", 1001}, {"T1F", 1001}, {"T1f", 1001}, {"t1F", 1001}};
const LocalizeKey kFontKeys[] = {{"f", 1}, {"F", 1}, {"f1", 1}, {"F1", 1}};

template <size_t N>
int SlotOf(const LocalizeKey (&keys)[N], const std::string& key) {
    for (const LocalizeKey& entry : keys)
        if (key == entry.key) return entry.slot;
    return 0;
}

enum PairsRead { FIRST_PAIR, ALL_PAIRS };

// Calls apply(key, value) for the first complete pair, or for every one; a key without a value is dropped.
template <class Apply>
void ForEachPair(const std::vector<std::string>& pairs, PairsRead read, Apply apply) {
    // Five pieces give pairs at 0 and 2, and the fifth is dropped; fewer than two pieces give no
    // pair.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        apply(pairs[i], pairs[i + 1]);
        // The loop ends after one pair even if apply had no use for it, so for such widgets the
        // pair that matters must come first.
        if (read == FIRST_PAIR) break;
    }
}

const std::string& Lookup(const std::string& key) {
    return DataCenter::GetInstance()->GetStringResInfo(key);
}

const std::string& CurrentFont() {
    return LocalizeManager::GetInstance()->GetCurFontName();
}

// A font value: "0", or a key whose text is empty, means the current language's font.
std::string FontFor(const std::string& value) {
    // "0" is tested first, so it is never looked up as a key.
    if (value == "0" || Lookup(value).empty()) return CurrentFont();
    return Lookup(value);
}

// The text of a formatted-text value; false when the value names a type no text can be made of.
bool FormattedText(const std::string& value, std::string& out) {
    std::string formatKey;
    std::vector<LocalizedArg> args;
    // On a value that cannot be parsed, out is left as it was and the callers then leave the
    // widget's text alone.
    if (!ParseLocalizedFormatValue(value, formatKey, args)) return false;
    out = FormatLocalizedText(Lookup(formatKey), args);
    return true;
}

// The text a text or formatted-text pair shows; false for other pairs and for formats that cannot be read.
bool TextOfPair(const std::string& key, const std::string& value, std::string& out) {
    int text = WndBase::IsLocalizedTextKey(key);
    if (text == 1) {
        out = Lookup(value);
        return true;
    }
    // Slots 2 and 3 give false here. The bitmap font text and the text field, which use slot 2,
    // read the slot themselves and take no formatted text.
    return text == WndBase::kTextFormatted && FormattedText(value, out);
}

// Calls the setter that matches picture slot 1, 2 or 3 with the key's picture path.
template <class Widget>
void LoadPicture(Widget* widget, const std::string& key, const std::string& value,
                 void (Widget::*first)(const std::string&), void (Widget::*second)(const std::string&),
                 void (Widget::*third)(const std::string&)) {
    void (Widget::*setter)(const std::string&) = nullptr;
    switch (WndBase::IsLocalizedImgKey(key)) {
        case 1:
            setter = first;
            break;
        case 2:
            setter = second;
            break;
        case 3:
            setter = third;
            break;
    }
    // The setter is still null when the key is no picture key or the widget has no method for that
    // slot; an "i2" pair on an image view changes nothing.
    if (setter) (widget->*setter)(Lookup(value));
}

// The localiser of a kind that only takes pictures: up to three slots, from the first pair or from all.
template <class Widget>
void UpdatePictures(Node* node, const std::vector<std::string>& pairs, PairsRead read,
                    void (Widget::*first)(const std::string&),
                    void (Widget::*second)(const std::string&) = nullptr,
                    void (Widget::*third)(const std::string&) = nullptr) {
    // The handler was chosen from the node's description string, so the real class is checked
    // before use.
    auto* widget = dynamic_cast<Widget*>(node);
    if (!widget) return;
    ForEachPair(pairs, read, [&](const std::string& key, const std::string& value) {
        LoadPicture(widget, key, value, first, second, third);
    });
}

}  // namespace

WndBase::~WndBase() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The dispatcher must not keep listeners that may call into a destroyed window; the language
    // listener, removed next, captures this.
    for (engine::EventListener* listener : m_vecEventListeners) dispatcher->removeEventListener(listener);
    UnregisterLocalizeEvent();
}

bool WndBase::init(const WndSpec& row) {
    if (!Node::init()) return false;
    m_nWndID = 0;
    m_nWndType = row.type;
    // The mask keeps the low byte, so 255 stays 255 and 300 would become 44. The layer is added
    // before the layout and so lies beneath it.
    m_pGreyLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, row.greyAlpha & 0xff), kGreyLayerSize,
                                              kGreyLayerSize);
    m_pGreyLayer->setVisible(false);
    addChild(m_pGreyLayer);
    m_bGreyVisible = false;

    if (!row.layout.empty()) {
        m_pRoot = engine::ui::LayoutLoader::load(row.layout);
        if (!m_pRoot) return false;
        // The size is set before doLayout so that the children are arranged for the visible size
        // rather than the size the layout was loaded with.
        m_pRoot->setContentSize(engine::Director::getInstance()->getVisibleSize());
        engine::ui::LayoutLoader::doLayout(m_pRoot);
        addChild(m_pRoot);
    }
    // Applied even when the row does not localise; that flag only decides whether later language
    // changes are followed. With no layout, m_pRoot is null and the walk returns at once.
    ParseNodeLocalizeProp(m_pRoot);
    if (row.localize) RegisterLocalizeEvent();
    return true;
}

void WndBase::SetGreyLayerVisible(bool visible) {
    if (visible == m_bGreyVisible) return;
    m_bGreyVisible = visible;
    m_pGreyLayer->setVisible(visible);
}

void WndBase::OnMsg(const std::string&, int, int) {}

void WndBase::OnMsg(const std::string&, void*) {}

bool WndBase::OnKeyPressed(KeyCode, engine::Event*) {
    return false;
}

bool WndBase::OnKeyRelese(KeyCode, engine::Event*) {
    return false;
}

void WndBase::RegisterLocalizeEvent() {
    // Keeps to one language listener per window: a second would repeat the whole walk at each
    // change, and the pointer needed to remove the first would be lost.
    if (m_pLanguageListener) return;
    m_pLanguageListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        EVENT_LANGUAGE_CHANGE, [this](engine::EventCustom* event) { OnHandleLocalizeEvent(event); });
}

void WndBase::UnregisterLocalizeEvent() {
    if (!m_pLanguageListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_pLanguageListener);
    m_pLanguageListener = nullptr;
}

void WndBase::OnHandleLocalizeEvent(engine::EventCustom*) {
    // Text that code has put on a node with a text property can be overwritten here by the
    // looked-up text.
    ParseNodeLocalizeProp(m_pRoot);
}

Node* WndBase::GetWidgetByName(Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    // When several nodes share a name, the first in child order wins, and a child's whole subtree
    // is searched before its next sibling.
    for (Node* child : node->childrenInOrder()) {
        if (Node* found = GetWidgetByName(child, name)) return found;
    }
    return nullptr;
}

void WndBase::ParseNodeLocalizeProp(Node* node) {
    if (!node) return;
    auto* data = static_cast<engine::ExtensionData*>(node->getComponent(engine::ExtensionData::NAME));
    if (data && !data->getCustomProperty().empty()) {
        std::vector<std::string> pairs;
        // A property of "t,login" becomes the pieces "t" and "login", one pair. A node without a
        // property skips this step, but its children are still visited.
        Func_Split(data->getCustomProperty(), ',', pairs);
        UpdateLocalizeWidget(node, pairs);
    }
    // A snapshot: a child removed by the walk is still safe to visit.
    for (Node* child : node->getChildren()) ParseNodeLocalizeProp(child);
}

int WndBase::IsLocalizedImgKey(const std::string& key) {
    return SlotOf(kImgKeys, key);
}

int WndBase::IsLocalizedTextKey(const std::string& key) {
    return SlotOf(kTextKeys, key);
}

int WndBase::IsLocalizedFontKey(const std::string& key) {
    return SlotOf(kFontKeys, key);
}

void WndBase::UpdateLocalizeWidget(Node* node, std::vector<std::string>& pairs) {
    using Update = void (*)(Node*, std::vector<std::string>&);
    static const std::map<std::string, Update> kByKind = {
        {"Button", &UpdateButton},
        {"TextButton", &UpdateButton},
        {"CheckBox", &UpdateCheckBox},
        {"ImageView", &UpdateImageView},
        {"Text", &UpdateText},
        {"Label", &UpdateText},
        {"TextBMFont", &UpdateTextBMFont},
        {"LoadingBar", &UpdateLoadingBar},
        {"Slider", &UpdateSlider},
        {"TextField", &UpdateTextField},
        {"Layout", &UpdateLayout},
        {"ListView", &UpdateListView},
        {"PageView", &UpdatePageView},
        {"ScrollView", &UpdateScrollView},
    };
    // The match is on the exact description string; a kind not listed keeps what the layout gave
    // it. A subclass can override this method to handle more kinds.
    auto found = kByKind.find(node->getDescription());
    if (found != kByKind.end()) found->second(node, pairs);
}

void WndBase::UpdateButton(Node* node, std::vector<std::string>& pairs) {
    auto* button = dynamic_cast<engine::ui::Button*>(node);
    if (!button) return;
    using engine::ui::Button;
    // Picture keys and text keys do not overlap, so each pair goes through both steps and at most
    // one acts. With "i,a,i2,b,t,c" the button gets a normal picture, a pressed picture and a
    // title.
    ForEachPair(pairs, ALL_PAIRS, [&](const std::string& key, const std::string& value) {
        LoadPicture(button, key, value, &Button::loadTextureNormal, &Button::loadTexturePressed,
                    &Button::loadTextureDisabled);
        std::string title;
        if (!TextOfPair(key, value, title)) return;
        button->setTitleText(title);
        button->setTitleFontName(CurrentFont());
    });
}

void WndBase::UpdateCheckBox(Node* node, std::vector<std::string>& pairs) {
    using engine::ui::CheckBox;
    UpdatePictures<CheckBox>(node, pairs, ALL_PAIRS, &CheckBox::loadTextureBackGround,
                             &CheckBox::loadTextureBackGroundSelected,
                             &CheckBox::loadTextureBackGroundDisabled);
}

void WndBase::UpdateImageView(Node* node, std::vector<std::string>& pairs) {
    // One slot has a method and one pair is read, so "i2" in first place leaves the picture alone
    // even if "i1" follows.
    UpdatePictures<engine::ui::ImageView>(node, pairs, FIRST_PAIR, &engine::ui::ImageView::loadTexture);
}

void WndBase::UpdateText(Node* node, std::vector<std::string>& pairs) {
    auto* label = dynamic_cast<engine::ui::Text*>(node);
    if (!label) return;
    ForEachPair(pairs, FIRST_PAIR, [&](const std::string& key, const std::string& value) {
        // A label reads one pair, which is either a font or a text. A font pair leaves the string
        // alone, while a text pair also sets the language's font.
        if (IsLocalizedFontKey(key)) {
            label->setFontName(FontFor(value));
            return;
        }
        std::string shown;
        if (!TextOfPair(key, value, shown)) return;
        label->setString(shown);
        label->setFontName(CurrentFont());
    });
}

void WndBase::UpdateTextBMFont(Node* node, std::vector<std::string>& pairs) {
    auto* label = dynamic_cast<engine::ui::TextBMFont*>(node);
    if (!label) return;
    ForEachPair(pairs, ALL_PAIRS, [&](const std::string& key, const std::string& value) {
        int text = IsLocalizedTextKey(key);
        if (text == 1) label->setString(Lookup(value));
        // For a bitmap font the second text slot names the font file; the font keys used by other
        // widgets have no effect here.
        if (text == 2) label->setFntFile(Lookup(value));
    });
}

void WndBase::UpdateLoadingBar(Node* node, std::vector<std::string>& pairs) {
    UpdatePictures<engine::ui::LoadingBar>(node, pairs, FIRST_PAIR, &engine::ui::LoadingBar::loadTexture);
}

void WndBase::UpdateSlider(Node* node, std::vector<std::string>& pairs) {
    using engine::ui::Slider;
    UpdatePictures<Slider>(node, pairs, ALL_PAIRS, &Slider::loadBarTexture, &Slider::loadProgressBarTexture,
                           &Slider::loadSlidBallTextureNormal);
}

void WndBase::UpdateTextField(Node* node, std::vector<std::string>& pairs) {
    auto* field = dynamic_cast<engine::ui::TextField*>(node);
    if (!field) return;
    ForEachPair(pairs, ALL_PAIRS, [&](const std::string& key, const std::string& value) {
        if (IsLocalizedFontKey(key)) {
            field->setFontName(FontFor(value));
            return;
        }
        int text = IsLocalizedTextKey(key);
        if (text == 1) field->setString(Lookup(value));
        if (text == 2) field->setPlaceHolder(Lookup(value));
        // This replaces a font set by an earlier pair, so an "f" pair has to follow the text pairs
        // to take effect.
        if (text == 1 || text == 2) field->setFontName(CurrentFont());
    });
}

void WndBase::UpdateLayout(Node* node, std::vector<std::string>& pairs) {
    UpdatePictures<engine::ui::Layout>(node, pairs, FIRST_PAIR, &engine::ui::Layout::setBackGroundImage);
}

// Lists, pages and scroll views take their background picture as any layout does.
void WndBase::UpdateListView(Node* node, std::vector<std::string>& pairs) {
    UpdateLayout(node, pairs);
}

void WndBase::UpdatePageView(Node* node, std::vector<std::string>& pairs) {
    UpdateLayout(node, pairs);
}

void WndBase::UpdateScrollView(Node* node, std::vector<std::string>& pairs) {
    UpdateLayout(node, pairs);
}

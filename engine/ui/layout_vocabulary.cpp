/*
 * Maps the words of the layout files to code: a node type to its factory and attribute tables, and
 * an attribute name to a reader that parses the text and applies it. The caller looks up the kind,
 * makes the node, runs the kind's readers, then the optional finish step, then the common readers.
 * A reader answers false for a bad value and leaves the node as it was. Percent, edge and margin
 * rules and sprite sources go into the LayoutNodeInfo instead of the node, because they need the
 * parent's size or the complete set of attributes before they can be used.
 */
#include "engine/ui/layout_vocabulary.h"

#include <cerrno>
#include <cstdlib>

#include "engine/base/color.h"
#include "engine/scene/component.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_node_info.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/page_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_atlas.h"
#include "engine/ui/text_bm_font.h"
#include "engine/ui/text_field.h"

namespace engine::ui {

namespace {

using Attribute = LayoutVocabulary::Attribute;
using AttributeTable = LayoutVocabulary::AttributeTable;
using Kind = LayoutVocabulary::Kind;

// ---- value parsing: whole-text matches only, so "12px" or "1,2," are bad values

bool parseFloat(const std::string& text, float* value) {
    // An empty text must be caught here: strtof would stop at its start, which is also its end,
    // and the text would pass for a full match.
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    // The library sets errno on an error but does not clear it on success, so an old ERANGE would
    // make a good value look bad.
    errno = 0;
    float parsed = std::strtof(begin, &end);
    // For "12px" the end pointer stops after 2 of 4 characters, so the text is refused. Leading
    // blanks are skipped by strtof, which makes "10, 20" a good pair while "10 ,20" is a bad one.
    // ERANGE catches numbers a float can't hold, such as "1e50".
    if (end != begin + text.size() || errno == ERANGE) return false;
    *value = parsed;
    return true;
}

bool parseInt(const std::string& text, int* value) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(begin, &end, 10);
    // Where long has 64 bits, "3000000000" parses without an error and only the comparison with
    // INT32_MAX stops it; where it has 32 bits, ERANGE does. Base 10 means that "0x10" is refused
    // at the x and "010" is ten.
    if (end != begin + text.size() || errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

// A comma-separated list of minCount..maxCount numbers.
bool parseFloats(const std::string& text, size_t minCount, size_t maxCount, std::vector<float>* values) {
    values->clear();
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        float value = 0.0f;
        // Each piece between commas must be a number. "1,2," yields "1", "2" and an empty last
        // piece, which parseFloat refuses; so does an empty text as a whole.
        if (!parseFloat(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
                        &value))
            return false;
        values->push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The count is tested last, so the list can hold values even when the answer is false; callers
    // must not use it then.
    return values->size() >= minCount && values->size() <= maxCount;
}

bool parsePair(const std::string& text, Vec2* pair) {
    std::vector<float> values;
    if (!parseFloats(text, 2, 2, &values)) return false;
    *pair = Vec2(values[0], values[1]);
    return true;
}

bool parseBool(const std::string& text, bool* value) {
    if (text == "true" || text == "1" || text == "True" || text == "TRUE") {
        *value = true;
        return true;
    }
    if (text == "false" || text == "0" || text == "False" || text == "FALSE") {
        *value = false;
        return true;
    }
    return false;
}

// "r,g,b" or "r,g,b,a", each 0..255; alpha 255 when absent.
bool parseColor(const std::string& text, size_t minCount, Color4B* color) {
    std::vector<float> values;
    // minCount decides whether alpha may be left out: callers pass 3 where it is optional and 4
    // where it is required.
    if (!parseFloats(text, minCount, 4, &values)) return false;
    for (float channel : values) {
        // The last test refuses fractions: 127.5 becomes 127 as an int and no longer matches. The
        // range tests stand before it, so a number such as 1e20 is turned down without being cast
        // to int.
        if (channel < 0.0f || channel > 255.0f || channel != static_cast<float>(static_cast<int>(channel)))
            return false;
    }
    // Index 3 may be read only when four values were given, hence the test of the size below.
    auto byte = [&](size_t i) { return static_cast<uint8_t>(values[i]); };
    *color = Color4B(byte(0), byte(1), byte(2), values.size() == 4 ? byte(3) : 255);
    return true;
}

bool parseOpacity(const std::string& text, uint8_t* opacity) {
    int value = 0;
    // The range is tested before narrowing, because 256 would otherwise wrap to 0 and make the
    // node invisible.
    if (!parseInt(text, &value) || value < 0 || value > 255) return false;
    *opacity = static_cast<uint8_t>(value);
    return true;
}

// The value paired with the text among the choices.
template <class E>
bool parseChoice(const std::string& text, std::initializer_list<std::pair<const char*, E>> choices,
                 E* value) {
    // The match is exact and case-sensitive. When nothing matches, the value keeps what it held
    // before.
    for (const auto& choice : choices) {
        if (text == choice.first) {
            *value = choice.second;
            return true;
        }
    }
    return false;
}

// An unchecked cast: it relies on each table being used only with kinds whose nodes really are a
// W. The common table, which serves every kind, therefore casts to Node alone.
template <class W>
W* as(Node* node) {
    return static_cast<W*>(node);
}

// Readers for the many attributes that are one value and one call: parsed with a parser, or taken as text.
#define LAYOUT_READER(Type, Parser, Setter)                    \
    [](Node* node, const std::string& text, LayoutNodeInfo*) { \
        Type value{};                                          \
        if (!Parser(text, &value)) return false;               \
        Setter;                                                \
        return true;                                           \
    }
// The call is pasted after the cast node and refers to the macro's own local named value. With
// Button, float, parseFloat and setTitleFontSize(value), the reader parses a float and then calls
// setTitleFontSize on the Button.
#define WIDGET_READER(W, Type, Parser, call) LAYOUT_READER(Type, Parser, as<W>(node)->call)
// Has no way to fail: it answers true whatever the statement did, so a picture path that does not
// load is not logged by the loader as a bad value.
#define TEXT_READER(statement)                                 \
    [](Node* node, const std::string& text, LayoutNodeInfo*) { \
        (void)node;                                            \
        statement;                                             \
        return true;                                           \
    }

// Non-widget nodes have no touch, swallow or enabled flag: those attributes are bad values there.
template <void (Widget::*Setter)(bool)>
bool readWidgetFlag(Node* node, const std::string& text, LayoutNodeInfo*) {
    auto* widget = dynamic_cast<Widget*>(node);
    bool value = false;
    // The null test comes first, so the setter below is reached only with a real widget and a
    // parsed value.
    if (!widget || !parseBool(text, &value)) return false;
    (widget->*Setter)(value);
    return true;
}

bool readScale(Node* node, const std::string& text, LayoutNodeInfo*) {
    std::vector<float> values;
    if (!parseFloats(text, 1, 2, &values)) return false;
    node->setScaleX(values[0]);
    // With one value, front and back are the same element: "2" scales both axes by 2, while
    // "2,0.5" gives x 2 and y 0.5.
    node->setScaleY(values.back());
    return true;
}

bool readColor(Node* node, const std::string& text, LayoutNodeInfo*) {
    Color4B color;
    if (!parseColor(text, 3, &color)) return false;
    // A fourth number is accepted and dropped, since a node's colour has no alpha here;
    // transparency comes from "opacity".
    node->setColor(Color3B(color.r, color.g, color.b));
    return true;
}

bool readProperty(Node* node, const std::string& text, LayoutNodeInfo*) {
    // The text is stored uninterpreted in a component of its own, next to the LayoutNodeInfo that
    // the loader adds.
    ExtensionData* data = ExtensionData::create();
    data->setCustomProperty(text);
    node->addComponent(data);
    return true;
}

bool readMargin(Node*, const std::string& text, LayoutNodeInfo* info) {
    std::vector<float> values;
    if (!parseFloats(text, 4, 4, &values)) return false;
    // The numbers fill Margin in the order of its fields: "10,20,30,40" is left 10, top 20, right
    // 30, bottom 40. Reordering the fields would change what the files mean.
    info->rules.margin = LayoutNodeInfo::Margin{values[0], values[1], values[2], values[3]};
    return true;
}

// Attributes open to every kind, unless the kind has one of the same name. The loader has already
// set the name before these run, but "name" must stay listed or it would be logged as unknown. The
// two skew calls sit in their own parentheses so that they form one expression and one macro
// argument.
const AttributeTable COMMON_ATTRIBUTES = {
    {"name", TEXT_READER(as<Node>(node)->setName(text))},
    {"tag", LAYOUT_READER(int, parseInt, node->setTag(value))},
    {"pos", LAYOUT_READER(Vec2, parsePair, node->setPosition(value))},
    {"size", LAYOUT_READER(Vec2, parsePair, node->setContentSize(Size(value)))},
    {"anchor", LAYOUT_READER(Vec2, parsePair, node->setAnchorPoint(value))},
    {"scale", readScale},
    {"rotation", LAYOUT_READER(float, parseFloat, node->setRotation(value))},
    {"skew", LAYOUT_READER(Vec2, parsePair, (node->setSkewX(value.x), node->setSkewY(value.y)))},
    {"visible", LAYOUT_READER(bool, parseBool, node->setVisible(value))},
    {"z", LAYOUT_READER(int, parseInt, node->setLocalZOrder(value))},
    {"opacity", LAYOUT_READER(uint8_t, parseOpacity, node->setOpacity(value))},
    {"color", readColor},
    {"touch", readWidgetFlag<&Widget::setTouchEnabled>},
    {"swallow", readWidgetFlag<&Widget::setSwallowTouches>},
    {"enabled", readWidgetFlag<&Widget::setEnabled>},
    {"prop", readProperty},
    {"posPercent",
     [](Node*, const std::string& text, LayoutNodeInfo* info) {
         // The flag follows the result of the parse, so a bad value leaves the rule off. "0.5,1"
         // under a parent of 800 by 600 places the node at (400, 600) once the layout pass runs.
         info->rules.hasPositionPercent = parsePair(text, &info->rules.positionPercent);
         return info->rules.hasPositionPercent;
     }},
    {"sizePercent",
     [](Node*, const std::string& text, LayoutNodeInfo* info) {
         // Recorded only; in the layout pass this size replaces one given by "size".
         info->rules.hasSizePercent = parsePair(text, &info->rules.sizePercent);
         return info->rules.hasSizePercent;
     }},
    {"align",
     [](Node*, const std::string& text, LayoutNodeInfo* info) {
         using Edge = LayoutNodeInfo::HorizontalEdge;
         // A word outside the list leaves the edge at NONE, so the layout pass does not align the
         // node on this axis. There is no word for NONE; it is expressed by leaving the attribute
         // out.
         return parseChoice<Edge>(text,
                                  {{"left", Edge::LEFT}, {"right", Edge::RIGHT}, {"center", Edge::CENTER}},
                                  &info->rules.horizontalEdge);
     }},
    {"vAlign",
     [](Node*, const std::string& text, LayoutNodeInfo* info) {
         using Edge = LayoutNodeInfo::VerticalEdge;
         return parseChoice<Edge>(text,
                                  {{"top", Edge::TOP}, {"bottom", Edge::BOTTOM}, {"center", Edge::CENTER}},
                                  &info->rules.verticalEdge);
     }},
    {"margin", readMargin},
};

// ---- kinds

const AttributeTable SPRITE_ATTRIBUTES = {
    {"image", [](Node*, const std::string& text,
                 LayoutNodeInfo* info) { return !(info->plainSource.image = text).empty(); }},
    {"frame", [](Node*, const std::string& text,
                 LayoutNodeInfo* info) { return !(info->plainSource.frame = text).empty(); }},
    {"plist", [](Node*, const std::string& text,
                 LayoutNodeInfo* info) { return !(info->plainSource.plist = text).empty(); }},
};

// These run before the common attributes, so "scale9" is in force by the time "size" is applied,
// even if the file names "size" first.
const AttributeTable BUTTON_ATTRIBUTES = {
    {"normal", TEXT_READER(as<Button>(node)->loadTextureNormal(text))},
    {"pressed", TEXT_READER(as<Button>(node)->loadTexturePressed(text))},
    {"disabled", TEXT_READER(as<Button>(node)->loadTextureDisabled(text))},
    {"scale9", WIDGET_READER(Button, bool, parseBool, setScale9Enabled(value))},
    {"title", TEXT_READER(as<Button>(node)->setTitleText(text))},
    {"titleFont", TEXT_READER(as<Button>(node)->setTitleFontName(text))},
    {"titleSize", WIDGET_READER(Button, float, parseFloat, setTitleFontSize(value))},
    {"titleColor",
     [](Node* node, const std::string& text, LayoutNodeInfo*) {
         Color4B color;
         // Alpha may be given but is dropped, as the title colour is a Color3B.
         if (!parseColor(text, 3, &color)) return false;
         as<Button>(node)->setTitleColor(Color3B(color.r, color.g, color.b));
         return true;
     }},
};

// The pictures may come in any order, because only "bg" touches the size of the box.
const AttributeTable CHECK_BOX_ATTRIBUTES = {
    {"bg", TEXT_READER(as<CheckBox>(node)->loadTextureBackGround(text))},
    {"bgSelected", TEXT_READER(as<CheckBox>(node)->loadTextureBackGroundSelected(text))},
    {"bgDisabled", TEXT_READER(as<CheckBox>(node)->loadTextureBackGroundDisabled(text))},
    {"cross", TEXT_READER(as<CheckBox>(node)->loadTextureFrontCross(text))},
    {"selected", WIDGET_READER(CheckBox, bool, parseBool, setSelected(value))},
};

// Here "image" is loaded at once by the widget, unlike a Sprite's, which is noted down first and
// loaded in the finish step.
const AttributeTable IMAGE_VIEW_ATTRIBUTES = {
    {"image", TEXT_READER(as<ImageView>(node)->loadTexture(text))},
    {"scale9", WIDGET_READER(ImageView, bool, parseBool, setScale9Enabled(value))},
};

// "color" hides the common attribute of that name, so on a Text it sets the text colour and does
// not reach setColor.
const AttributeTable TEXT_ATTRIBUTES = {
    {"text", TEXT_READER(as<Text>(node)->setString(text))},
    {"font", TEXT_READER(as<Text>(node)->setFontName(text))},
    {"fontSize", WIDGET_READER(Text, float, parseFloat, setFontSize(value))},
    {"color",
     [](Node* node, const std::string& text, LayoutNodeInfo*) {
         Color4B color;
         // Unlike the common "color", this one keeps alpha; "255,0,0" is opaque red, since a
         // missing alpha counts as 255.
         if (!parseColor(text, 3, &color)) return false;
         as<Text>(node)->setTextColor(color);
         return true;
     }},
    {"outlineColor",
     [](Node* node, const std::string& text, LayoutNodeInfo*) {
         Color4B color;
         // All four numbers are required here, so "0,0,0" is a bad value.
         if (!parseColor(text, 4, &color)) return false;
         // The current size is passed back in, and "outlineSize" does the same with the colour, so
         // the two attributes can stand in either order without undoing each other.
         as<Text>(node)->enableOutline(color, as<Text>(node)->getOutlineSize());
         return true;
     }},
    {"outlineSize",
     [](Node* node, const std::string& text, LayoutNodeInfo*) {
         int size = 0;
         // Zero is let through; only negative sizes and texts that are not whole numbers are
         // refused.
         if (!parseInt(text, &size) || size < 0) return false;
         as<Text>(node)->enableOutline(as<Text>(node)->getOutlineColor(), size);
         return true;
     }},
    {"hAlign",
     [](Node* node, const std::string& text, LayoutNodeInfo*) {
         using Align = Label::HAlignment;
         // The start value only initialises the variable: an unknown word returns before it could
         // be applied.
         Align align = Align::LEFT;
         if (!parseChoice<Align>(
                 text, {{"left", Align::LEFT}, {"center", Align::CENTER}, {"right", Align::RIGHT}}, &align))
             return false;
         as<Text>(node)->setTextHorizontalAlignment(align);
         return true;
     }},
    {"autoSize", WIDGET_READER(Text, bool, parseBool, setAutoSize(value))},
};

const AttributeTable TEXT_BM_FONT_ATTRIBUTES = {
    {"text", TEXT_READER(as<TextBMFont>(node)->setString(text))},
    {"fnt", TEXT_READER(as<TextBMFont>(node)->setFntFile(text))},
};

// Each atlas attribute re-applies the whole property with one part changed.
void setAtlas(TextAtlas* atlas, const std::string* text, const std::string* charMap, const int* width,
              const int* height, const std::string* startChar) {
    // A null argument means "keep what the atlas has". For itemWidth "24" the call passes 24 along
    // with the current string, file, height and start character, so the attributes add up in any
    // order.
    atlas->setProperty(text ? *text : atlas->getString(), charMap ? *charMap : atlas->getCharMapFile(),
                       width ? *width : atlas->getItemWidth(), height ? *height : atlas->getItemHeight(),
                       startChar ? *startChar : atlas->getStartCharMap());
}

// The pointers stand in the order text, charMap, width, height, startChar. Width and height share
// a type, as do the three strings, so the compiler would not notice a swap. They point at the
// reader's own values, which live until setAtlas returns.
const AttributeTable TEXT_ATLAS_ATTRIBUTES = {
    {"text", TEXT_READER(as<TextAtlas>(node)->setString(text))},
    {"charMap", TEXT_READER(setAtlas(as<TextAtlas>(node), nullptr, &text, nullptr, nullptr, nullptr))},
    {"itemWidth",
     LAYOUT_READER(int, parseInt, setAtlas(as<TextAtlas>(node), nullptr, nullptr, &value, nullptr, nullptr))},
    {"itemHeight",
     LAYOUT_READER(int, parseInt, setAtlas(as<TextAtlas>(node), nullptr, nullptr, nullptr, &value, nullptr))},
    {"startChar", TEXT_READER(setAtlas(as<TextAtlas>(node), nullptr, nullptr, nullptr, nullptr, &text))},
};

// "percent" is read as a float, so "33.5" is a good value here.
const AttributeTable LOADING_BAR_ATTRIBUTES = {
    {"image", TEXT_READER(as<LoadingBar>(node)->loadTexture(text))},
    {"percent", WIDGET_READER(LoadingBar, float, parseFloat, setPercent(value))},
    {"direction",
     [](Node* node, const std::string& text, LayoutNodeInfo*) {
         using Direction = LoadingBar::Direction;
         Direction direction = Direction::LEFT;
         if (!parseChoice<Direction>(text, {{"left", Direction::LEFT}, {"right", Direction::RIGHT}},
                                     &direction))
             return false;
         as<LoadingBar>(node)->setDirection(direction);
         return true;
     }},
};

// Unlike the loading bar's, this "percent" must be a whole number: "33.5" is refused and the
// slider keeps its position.
const AttributeTable SLIDER_ATTRIBUTES = {
    {"bar", TEXT_READER(as<Slider>(node)->loadBarTexture(text))},
    {"progressBar", TEXT_READER(as<Slider>(node)->loadProgressBarTexture(text))},
    {"ball", TEXT_READER(as<Slider>(node)->loadSlidBallTextureNormal(text))},
    {"ballPressed", TEXT_READER(as<Slider>(node)->loadSlidBallTexturePressed(text))},
    {"ballDisabled", TEXT_READER(as<Slider>(node)->loadSlidBallTextureDisabled(text))},
    {"percent", WIDGET_READER(Slider, int, parseInt, setPercent(value))},
};

// "fontSize" may have a fraction, but "maxLength" must be a whole number.
const AttributeTable TEXT_FIELD_ATTRIBUTES = {
    {"text", TEXT_READER(as<TextField>(node)->setString(text))},
    {"placeholder", TEXT_READER(as<TextField>(node)->setPlaceHolder(text))},
    {"font", TEXT_READER(as<TextField>(node)->setFontName(text))},
    {"fontSize", WIDGET_READER(TextField, float, parseFloat, setFontSize(value))},
    {"maxLength", WIDGET_READER(TextField, int, parseInt, setMaxLength(value))},
    {"password", WIDGET_READER(TextField, bool, parseBool, setPasswordEnabled(value))},
};

// Used for Layout, ListView, PageView and ScrollView alike. The readers cast to Layout, so a
// further kind may list this table only if its class derives from Layout.
const AttributeTable LAYOUT_ATTRIBUTES = {
    {"bgImage", TEXT_READER(as<Layout>(node)->setBackGroundImage(text))},
    {"bgColor",
     [](Node* node, const std::string& text, LayoutNodeInfo*) {
         Color4B color;
         if (!parseColor(text, 3, &color)) return false;
         // The setter also switches the background colour on, so a panel without a good "bgColor"
         // draws none. Alpha is dropped; "bgOpacity" is the way to make the colour translucent.
         as<Layout>(node)->setBackGroundColor(Color3B(color.r, color.g, color.b));
         return true;
     }},
    {"bgOpacity", WIDGET_READER(Layout, uint8_t, parseOpacity, setBackGroundColorOpacity(value))},
    {"clip", WIDGET_READER(Layout, bool, parseBool, setClippingEnabled(value))},
};

bool readScrollDirection(Node* node, const std::string& text, LayoutNodeInfo*) {
    using Direction = ScrollView::Direction;
    // Applied only after a successful match, so a bad word leaves the view's direction alone.
    Direction direction = Direction::VERTICAL;
    if (!parseChoice<Direction>(text,
                                {{"vertical", Direction::VERTICAL},
                                 {"horizontal", Direction::HORIZONTAL},
                                 {"both", Direction::BOTH}},
                                &direction))
        return false;
    as<ScrollView>(node)->setDirection(direction);
    return true;
}

// "innerSize" is a width and a height: "400,1200" makes the inner container 400 wide and 1200
// high.
const AttributeTable SCROLL_VIEW_ATTRIBUTES = {
    {"direction", readScrollDirection},
    {"innerSize", WIDGET_READER(ScrollView, Vec2, parsePair, setInnerContainerSize(Size(value)))},
    {"scrollBar", WIDGET_READER(ScrollView, bool, parseBool, setScrollBarEnabled(value))},
};

// Both "direction" and "margin" hide attributes of the same name elsewhere. "margin" is one number
// for the items here, so a list can't get the four edge margins of the common attribute, and its
// edge alignment works with margins of 0.
const AttributeTable LIST_VIEW_ATTRIBUTES = {
    {"direction",
     [](Node* node, const std::string& text, LayoutNodeInfo* info) {
         // "both" suits a plain scroll view but not a list. It is refused before the shared reader
         // runs, so the direction stays as it was.
         return text != "both" && readScrollDirection(node, text, info);
     }},
    {"margin", WIDGET_READER(ListView, float, parseFloat, setItemsMargin(value))},
    {"gravity",
     [](Node* node, const std::string& text, LayoutNodeInfo*) {
         using Gravity = ListView::Gravity;
         Gravity gravity = Gravity::CENTER_HORIZONTAL;
         if (!parseChoice<Gravity>(text,
                                   {{"left", Gravity::LEFT},
                                    {"right", Gravity::RIGHT},
                                    {"centerH", Gravity::CENTER_HORIZONTAL},
                                    {"top", Gravity::TOP},
                                    {"bottom", Gravity::BOTTOM},
                                    {"centerV", Gravity::CENTER_VERTICAL}},
                                   &gravity))
             return false;
         // The word is not compared with the list's direction; any of the six is passed on.
         as<ListView>(node)->setGravity(gravity);
         return true;
     }},
};

// The sprite's readers only write down image, frame and plist; loading waits until all are known,
// so their order in the file does not matter. On false the loader logs a line and keeps the
// sprite.
bool finishSprite(Node* node, const LayoutNodeInfo& info) {
    return info.loadSpriteSource(as<Sprite>(node));
}

// Gives every factory the same signature, with no arguments and a Node pointer as the result.
// Functions such as Button::create, which has default arguments and returns its own type, could
// not be stored in one field directly.
template <class T>
Node* make() {
    return T::create();
}

// Tables are searched from left to right, so a kind's special table must stand before the general
// ones, as in ListView. A PageView lists only the Layout attributes, so "direction" on it is
// unknown. The names "Node" and "Sprite" are also compared in LayoutNodeInfo::createNode and have
// to change together with it.
const std::vector<Kind> KINDS = {
    {"Node", make<Node>, {}, nullptr},
    {"Sprite", make<Sprite>, {&SPRITE_ATTRIBUTES}, finishSprite},
    {"Button", make<Button>, {&BUTTON_ATTRIBUTES}, nullptr},
    {"CheckBox", make<CheckBox>, {&CHECK_BOX_ATTRIBUTES}, nullptr},
    {"ImageView", make<ImageView>, {&IMAGE_VIEW_ATTRIBUTES}, nullptr},
    {"Text", make<Text>, {&TEXT_ATTRIBUTES}, nullptr},
    {"TextAtlas", make<TextAtlas>, {&TEXT_ATLAS_ATTRIBUTES}, nullptr},
    {"TextBMFont", make<TextBMFont>, {&TEXT_BM_FONT_ATTRIBUTES}, nullptr},
    {"LoadingBar", make<LoadingBar>, {&LOADING_BAR_ATTRIBUTES}, nullptr},
    {"Slider", make<Slider>, {&SLIDER_ATTRIBUTES}, nullptr},
    {"TextField", make<TextField>, {&TEXT_FIELD_ATTRIBUTES}, nullptr},
    {"Layout", make<Layout>, {&LAYOUT_ATTRIBUTES}, nullptr},
    {"ListView",
     make<ListView>,
     {&LIST_VIEW_ATTRIBUTES, &SCROLL_VIEW_ATTRIBUTES, &LAYOUT_ATTRIBUTES},
     nullptr},
    {"PageView", make<PageView>, {&LAYOUT_ATTRIBUTES}, nullptr},
    {"ScrollView", make<ScrollView>, {&SCROLL_VIEW_ATTRIBUTES, &LAYOUT_ATTRIBUTES}, nullptr},
};

LayoutVocabulary::Reader findIn(const AttributeTable& table, const std::string& name) {
    // Names are compared exactly, including case, and the first match wins.
    for (const Attribute& attribute : table) {
        if (name == attribute.name) return attribute.read;
    }
    return nullptr;
}

}  // namespace

const LayoutVocabulary::Kind* LayoutVocabulary::findKind(const std::string& type) {
    for (const Kind& kind : KINDS) {
        // The pointer leads into the constant list above, which is not resized, so callers may
        // keep it without owning it.
        if (type == kind.type) return &kind;
    }
    return nullptr;
}

LayoutVocabulary::Reader LayoutVocabulary::findKindReader(const Kind& kind, const std::string& name) {
    for (const AttributeTable* table : kind.tables) {
        // Stopping at the first hit is what lets a ListView's "direction" replace the scroll
        // view's, which would accept "both".
        if (Reader read = findIn(*table, name)) return read;
    }
    return nullptr;
}

LayoutVocabulary::Reader LayoutVocabulary::findCommonReader(const std::string& name) {
    // Knows nothing of the kind: it would find "color" for a Text as well. Callers have to ask
    // findKindReader first and come here only when that gives null.
    return findIn(COMMON_ATTRIBUTES, name);
}

}  // namespace engine::ui

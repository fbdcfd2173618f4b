#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/scene/node.h"

namespace engine::ui {
class Layout;
class Text;
}  // namespace engine::ui

// A player's name in a fixed box: the text moves into a clipping box in its place, and a name wider than
// the box slides left until its end shows and back again, over and over, so all of it can be read. The
// node itself only keeps the label's state; its owner adds it to the tree beside the text.
class NameNode : public engine::Node {
public:
    // Null for a null text or when the box cannot be made.
    static NameNode* create(engine::ui::Text* text, engine::Size size);

    ~NameNode() override;

    using engine::Node::init;
    virtual bool init(engine::ui::Text* text, engine::Size size);
    // Shows the name, sliding it when it is wider than the box; false without a text.
    virtual bool SetPlayerName(const std::string& name);
    // Starts the shown name again from its home position.
    virtual void Refresh();

    engine::ui::Text* GetText() const { return m_pText; }
    engine::ui::Layout* GetClip() const { return m_pClip; }
    const engine::Vec2& GetHomePosition() const { return m_vHome; }
    const std::string& GetPlayerName() const { return m_strName; }

private:
    // Runs the configured slide retimed for a name d points too wide.
    void RunSlide(float d);

    engine::ui::Text* m_pText = nullptr;    // retained
    engine::ui::Layout* m_pClip = nullptr;  // retained
    engine::Vec2 m_vHome;
    std::string m_strName;
};

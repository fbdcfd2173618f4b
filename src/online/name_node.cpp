/*
 * Moves a label into a clipping box and slides a name that is wider than the box back and forth
 * inside it. init builds the box, takes the label's place in the tree and records the home
 * position. SetPlayerName then measures the text and either leaves it at home or hands the
 * overflow to RunSlide, which retimes a configured action; Refresh takes the same path with the
 * stored name.
 */
#include "online/name_node.h"

#include <map>

#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_interval.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"

namespace {

// The moves of the slide: out by the overflow, then back.
constexpr int kSlideOutTag = 2;
constexpr int kSlideBackTag = 3;

}  // namespace

NameNode* NameNode::create(engine::ui::Text* text, engine::Size size) {
    if (!text) return nullptr;
    return engine::create<NameNode>(text, size);
}

NameNode::~NameNode() {
    if (m_pText) m_pText->release();
    if (m_pClip) m_pClip->release();
}

bool NameNode::init(engine::ui::Text* text, engine::Size size) {
    if (!text || !engine::Node::init()) return false;
    m_pClip = engine::ui::Layout::create();
    if (!m_pClip) return false;
    m_pClip->retain();
    m_pClip->setClippingEnabled(true);
    m_pClip->setAnchorPoint(text->getAnchorPoint());
    m_pClip->setContentSize(size);
    m_pText = text;
    // Retained before removeFromParent below, because the parent may hold the last other reference
    // and the label is still needed for the box.
    m_pText->retain();
    if (engine::Node* parent = text->getParent()) {
        m_pClip->setPosition(text->getPosition());
        m_pClip->setLocalZOrder(text->getLocalZOrder());
        text->removeFromParent();
        parent->addChild(m_pClip);
    }
    const engine::Vec2 anchor = m_pClip->getAnchorPoint();
    // The box's anchor in its own coordinates: anchor (0.5, 0.5) in a 100 by 20 box gives (50,
    // 10), so the text lines up as it did before.
    m_vHome = engine::Vec2(anchor.x * size.width, anchor.y * size.height);
    text->setPosition(m_vHome);
    m_pClip->addChild(text);
    SetPlayerName(text->getString());
    return true;
}

bool NameNode::SetPlayerName(const std::string& name) {
    if (!m_pText) return false;
    m_strName = name;
    m_pText->setString(name);
    m_pText->stopAllActions();
    m_pText->setPosition(m_vHome);
    const float width = m_pText->getContentSize().width;
    const float d = width - m_pClip->getContentSize().width;
    if (d <= 0) return true;
    // The text's left edge on the box's left edge.
    m_pText->setPositionX(m_pText->getAnchorPoint().x * width);
    RunSlide(d);
    return true;
}

void NameNode::Refresh() {
    if (!m_pText) return;
    m_pText->stopAllActions();
    m_pText->setPosition(m_vHome);
    SetPlayerName(m_strName);
}

void NameNode::RunSlide(float d) {
    std::map<int, engine::Action*> tags;
    engine::Action* slide = ParticleManager::GetInstance()->GeneralAction("NameShowAllAct", &tags);
    if (!slide) return;
    for (const auto& move : {std::make_pair(kSlideOutTag, -d), std::make_pair(kSlideBackTag, d)}) {
        auto found = tags.find(move.first);
        auto* moveBy = found == tags.end() ? nullptr : dynamic_cast<engine::MoveBy*>(found->second);
        // The configured duration counts as seconds per point of overflow: 0.02 with d = 30 gives
        // 0.6 seconds, so long and short names move equally fast.
        if (moveBy) moveBy->initWithDuration(moveBy->getDuration() * d, engine::Vec2(move.second, 0));
    }
    // The slide is one pass; the label repeats it while the name is shown.
    if (auto* pass = dynamic_cast<engine::FiniteTimeAction*>(slide))
        slide = engine::RepeatForever::create(pass);
    m_pText->runAction(slide);
}

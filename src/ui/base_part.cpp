/*
 * Gives a window panel its default behaviour: showing and hiding switch only the root widget's
 * visibility, while updates, messages and sub-part requests do nothing until a derived part
 * overrides them.
 */
#include "ui/base_part.h"

#include "engine/app/director.h"
#include "engine/events/event_dispatcher.h"
#include "engine/scene/node.h"

BasePart::~BasePart() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // A listener left registered could still be called after its part is gone.
    for (engine::EventListener* listener : m_vecEventListeners) dispatcher->removeEventListener(listener);
}

void BasePart::update(float) {}

void BasePart::OnShow() {
    if (m_pRoot) m_pRoot->setVisible(true);
}

void BasePart::OnHide() {
    if (m_pRoot) m_pRoot->setVisible(false);
}

bool BasePart::IsVisible() {
    return m_pRoot->isVisible();
}

void BasePart::OnMsg(std::string, int, int) {}

void BasePart::OnMsg(const std::string&, void*) {}

BasePart* BasePart::GetSubPart(int) {
    return nullptr;
}

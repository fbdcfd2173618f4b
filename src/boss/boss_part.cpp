#include "boss/boss_part.h"

#include "engine/scene/node.h"

BossPart* BossPart::create(engine::Node* root) {
    return engine::create<BossPart>(root);
}

bool BossPart::init(engine::Node* root) {
    if (!root) return false;
    m_pRoot = root;
    root->setVisible(false);
    return true;
}

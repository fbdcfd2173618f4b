#include "panels/shop_part.h"

#include "engine/scene/node.h"

ShopPart* ShopPart::create(engine::Node* root) {
    return engine::create<ShopPart>(root);
}

bool ShopPart::init(engine::Node* root) {
    if (!root) return false;
    m_pRoot = root;
    root->setVisible(false);
    return true;
}

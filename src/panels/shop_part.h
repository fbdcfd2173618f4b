#pragma once

#include "ui/base_part.h"

namespace engine {
class Node;
}

// The shop tab of the function window. For now it stays hidden and never rolls; the shop joins later.
class ShopPart : public BasePart {
public:
    static ShopPart* create(engine::Node* root);
    virtual bool init(engine::Node* root);
    void OnShow() override {}
    // Whether the ticket roll spins (the function window does not close meanwhile).
    bool IsRolling() const { return false; }
};

#pragma once

#include "ui/base_part.h"

namespace engine {
class Node;
}

// The boss tab of the function window. For now it stays hidden; the boss challenge fills it.
class BossPart : public BasePart {
public:
    static BossPart* create(engine::Node* root);
    virtual bool init(engine::Node* root);
    void OnShow() override {}
};

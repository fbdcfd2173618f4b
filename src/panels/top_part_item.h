#pragma once

#include "panels/top_part.h"

// A reduced top bar: money and ticket texts set on every call, no energy, no slide, and buttons that only run
// their callbacks.
class TopPartItem : public TopPart {
public:
    static TopPartItem* create(engine::Node* root);
    bool init(engine::Node* root) override;
    void OnShow() override { BasePart::OnShow(); }
    void update(float) override {}
    void OnUpdateContent();
};

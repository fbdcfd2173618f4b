#pragma once

#include <cstdint>
#include <vector>

#include "world/bullets/bullet_base.h"

// An invisible timer that fires other bullets later, one per target entry, each after its own drawn delay,
// from where it stands and in its own aim; it ends once all are fired.
class BulletDelay : public BulletBase {
public:
    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;
    // Remembers the tower that fired it (by id).
    void SetSource(Thing* source) override;

    const std::vector<float>& GetDelays() const { return m_vecDelay; }

private:
    void Fire(int index);

    int32_t m_nSourceID = 0;
    std::vector<float> m_vecDelay;
    std::vector<bool> m_vecFired;
};

#pragma once

#include "effects/particle_base.h"
#include "effects/particle_info.h"

namespace engine {
class ParticleSystemQuad;
}

// Effect kind "real": an engine particle system. Once its particles have died it starts again (looping),
// completes and leaves the tree (delete-self), or stays silent.
class ParticleReal : public ParticleBase {
public:
    static ParticleReal* Create(sRealParticleInfo* info);
    virtual bool init(sRealParticleInfo* info);

    void update(float dt) override;
    void Restart() override;
    // Passed on to the system.
    void setAnchorPoint(const engine::Vec2& anchor) override;

    engine::ParticleSystemQuad* GetSystem() const { return m_pSystem; }

private:
    sRealParticleInfo* m_pInfo = nullptr;
    engine::ParticleSystemQuad* m_pSystem = nullptr;
};

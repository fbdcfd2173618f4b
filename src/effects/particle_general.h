#pragma once

#include <vector>

#include "effects/particle_base.h"
#include "effects/particle_info.h"

// Effect kind "general": an emitter spawning child effects by name at fixed rates. Spawned effects stay
// where they were emitted in the world while the emitter moves; they go when they leave the tree.
class ParticleGeneral : public ParticleBase {
public:
    static ParticleGeneral* Create(sGeneralParticleInfo* info);
    ~ParticleGeneral() override;
    virtual bool init(sGeneralParticleInfo* info);

    void update(float dt) override;

    size_t GetSpawnedCount() const { return m_vecSpawned.size(); }

private:
    struct sSpawned {
        ParticleBase* m_pEffect;  // retained
        engine::Vec2 m_vWorld;    // the emitter's anchor in the world when it was spawned
    };

    void Spawn(const sGeneralParticleInfo::sInfo& info);

    sGeneralParticleInfo* m_pInfo = nullptr;
    std::vector<float> m_vecTimers;
    std::vector<sSpawned> m_vecSpawned;
};

#pragma once

#include <vector>

#include "effects/particle_base.h"
#include "effects/particle_info.h"

// Effect kind "complex": child effects started by name on a timeline. A non-looping complex completes when
// every child has completed; a looping one ignores its children's reports.
class ParticleComplex : public ParticleBase {
public:
    static ParticleComplex* Create(sComplexParticleInfo* info);
    ~ParticleComplex() override;
    virtual bool init(sComplexParticleInfo* info);

    void update(float dt) override;
    void Restart() override;
    // Kept and passed to the live children.
    void setAnchorPoint(const engine::Vec2& anchor) override;

    // Times the child of a slot has been started.
    int GetStartCount(size_t slot) const { return m_vecSlots[slot].m_nStartCount; }
    ParticleBase* GetSlotChild(size_t slot) const { return m_vecSlots[slot].m_pChild; }

private:
    struct sSlot {
        float m_fElapsed = 0.0f;
        ParticleBase* m_pChild = nullptr;  // retained while in the slot
        int m_nStartCount = 0;
        bool m_bFinished = false;
    };

    void StartChild(size_t index);
    void ClearSlot(sSlot& slot);
    void OnChildMovement(size_t index, ParticleBase* child, MovementEventType type);

    sComplexParticleInfo* m_pInfo = nullptr;
    std::vector<sSlot> m_vecSlots;
    engine::Vec2 m_vAnchor = engine::Vec2(0.5f, 0.5f);
};

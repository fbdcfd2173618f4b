#pragma once

#include <string>

#include "effects/particle_base.h"
#include "effects/particle_info.h"

namespace engine {
class Armature;
class Bone;
enum class MovementEventType;
}  // namespace engine

// Effect kind "animate": an armature playing the entry's movement. Every movement event of the armature
// counts as the end of a pass; frame events are passed on through the event callback.
class ParticleAnimate : public ParticleBase {
public:
    static ParticleAnimate* Create(sAnimateParticleInfo* info);
    ~ParticleAnimate() override;
    virtual bool init(sAnimateParticleInfo* info);

    void Restart() override;
    // Plays another movement of the armature.
    virtual void PlayAnimation(const std::string& name, int durationTo, int loop);
    virtual void OnAniMovementEvent(engine::Armature* armature, engine::MovementEventType type,
                                    const std::string& movementID);
    virtual void OnAniFrameEvent(engine::Bone* bone, const std::string& event, int originFrameIndex,
                                 int currentFrameIndex);

    engine::Armature* GetArmature() const { return m_pArmature; }

private:
    sAnimateParticleInfo* m_pInfo = nullptr;
    engine::Armature* m_pArmature = nullptr;
};

#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/armature/armature_animation.h"
#include "world/bullets/bullet_base.h"

namespace engine {
class Armature;
class Bone;
}  // namespace engine
class BossThing;

// The drone of the satellite item: it flies to a waiting point, waits, then circles a boss-side thing at
// random places around it and fires other bullets at it on its attack animation's events; after a search
// time it picks a target again. It hurts nothing itself and lives a configured time.
class BulletSatellite : public BulletBase {
public:
    enum eSatelliteState {
        STATE_FLY_TO_IDLE = 0,
        STATE_WAIT = 1,
        STATE_SEARCH = 2,
        STATE_APPROACH = 3,
        STATE_ATTACK = 4,
        STATE_MADE = 7,
    };

    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;

    virtual void SetState(int state);
    virtual int GetState() { return m_nState; }
    // The waiting point; the drone heads for it at its speed.
    virtual void SetIdlePos(engine::Vec2 point);
    virtual void OnAniMovementEvent(engine::Armature* armature, engine::MovementEventType type,
                                    const std::string& name);
    virtual void OnAniFrameEvent(engine::Bone* bone, const std::string& name, int originFrame,
                                 int currentFrame);
    virtual float GetCurAttackTime();

    // A random boss-side thing the drone may attack (or a hole); null when there is none.
    BossThing* SearchATarget();
    // The place on the circle around the target (a new one drawn when asked); (0, 0) without target.
    engine::Vec2 GetTargetPos(bool newPlace);
    // The attack plays fast enough to last at most the attack time.
    void UpdateAttackAnimationScale();

    engine::Armature* GetArmature() const { return m_pArmature; }
    int GetTargetID() const { return m_nTargetID; }

private:
    // The target while it exists and may still be attacked (or is a hole).
    BossThing* GetLiveTarget();

    const sBulletInfo::sSatelliteParamInfo* m_pParam = nullptr;
    engine::Vec2 m_vec2IdlePos;
    int32_t m_nTargetID = 0;
    float m_fWaitTime = 0;
    float m_fLifeTime = 0;
    engine::Armature* m_pArmature = nullptr;
    std::map<std::string, float> m_mapAniDuration;
    engine::Vec2 m_vec2Offset;
    int32_t m_nState = STATE_MADE;
    float m_fSearchTime = 0;
};

#pragma once

#include <cstdint>
#include <string>

#include "world/bullets/bullet_base.h"

class ParticleBase;

// A shell that flies to the aim point and bursts there, then again at intervals while it flies on: each
// burst pushes and hurts every coin and hurts every boss-side thing within its radius. It ends once its last
// burst is made and every burst effect has finished.
class BulletExplode : public BulletBase {
public:
    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;
    void OnDestroy() override;

    // One burst at the shell's position.
    void Explode();
    void OnExplodeParticleEvent(ParticleBase* effect, int event);

protected:
    // What the shell and the like-shell read differently from their rows.
    struct sBurst {
        float speed = 0, speedAfter = 0, power = 0, radius = 0, nextDelay = 0;
        int num = 0, damage = 0;
    };
    virtual sBurst GetBurst() const;
    // The values both rows share.
    template <class P>
    static sBurst BurstOf(const P& param) {
        sBurst burst;
        burst.speed = param.speed;
        burst.speedAfter = param.speed;
        burst.power = param.explodePower;
        burst.radius = param.explodeRadius;
        burst.nextDelay = param.explodeNextDelay;
        burst.num = param.explodeNum;
        burst.damage = param.damage;
        return burst;
    }
    virtual std::string GetBurstEffectID(int index) const;
    // The first burst has begun: the picture goes.
    virtual void OnFirstBurst();
    virtual void OnCoinBurst(Coin* coin);
    virtual void PlayBurstSound() { PlaySoundEffect(0); }
    bool IsBurstOver() const { return m_bExploding && m_nExplodeCount >= GetBurst().num; }
    // Ends the shell once its last burst is made and no burst effect is still playing.
    void EndWhenSettled();

    bool m_bExploding = false;
    int32_t m_nExplodeCount = 0;
    float m_fNextExplodeTime = 0;
};

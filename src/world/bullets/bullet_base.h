#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/bullet_config.h"
#include "effects/particle_base.h"
#include "engine/base/geometry.h"
#include "engine/base/vector.h"
#include "world/thing.h"

class BossThing;
class Coin;

// Bits of a bullet's flag word.
enum eBulletFlag {
    BULLET_FLAG_IN_HOLE = 1,  // a boss hole holds the bullet
};

// Base of every shot of the battle world: made from a bullet row, it joins its sub-layer of the main battle
// layer, moves and acts by itself each frame and leaves through OnDestroy when its work is done. Boss-side
// things take the row's boss damage raised by the player's damage bonus; coins take the row's damage as it
// is.
class BulletBase : public Thing {
public:
    // The bullet of a row's kind, or null for an unknown id or a kind without a class. The caller places it.
    static BulletBase* CreateBullet(int id, engine::Vec2 direction, engine::Vec2 target);

    // Keeps the row, joins the sub-layer and works out the boss damage; the kinds call it first.
    virtual bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target);
    // Ends the bullet: it leaves its layer and the registry. Kinds release what they hold first.
    virtual void OnDestroy();
    virtual void SetTarget(Thing*) {}
    virtual void SetSource(Thing*) {}
    virtual const sBulletInfo* GetInfo() { return m_pInfo; }
    // Plays the row's sound number index; nothing for an index outside the list.
    virtual void PlaySoundEffect(int index);

    int GetType() override { return THING_BULLET; }
    // The remembered effects take the bullet's scale, and its moves while they follow it.
    void setScale(float scale) override;
    void setPosition(const engine::Vec2& position) override;
    void setPosition(float x, float y) override;
    int GetBossDamage() const { return m_nBossDamage; }
    engine::Vec2 GetDirection() const { return m_vec2Direction; }
    engine::Vec2 GetTargetPoint() const { return m_vec2Target; }

    // Adds an effect to a sub-layer of the main battle layer, so it stays where the bullet put it.
    void AddParticle(engine::Node* node, int subLayer);
    // The row's hit effect at the bullet, turned by rotation degrees, in the effect layer.
    void BeHitEffect(float rotation);
    void BeHitBossEffect(engine::Vec2 /*position*/) {}

    // The rotation (degrees, clockwise) of a picture that faces a flight along direction.
    static float FacingRotation(const engine::Vec2& direction);
    // The boss-side thing behind a registered thing, or null.
    static BossThing* AsBossThing(Thing* thing);
    // The sub-layer of the running battle scene's main layer, or null.
    static engine::Node* GetMainSubLayer(int subLayer);

protected:
    template <class T>
    const T& Param() const {
        return static_cast<const T&>(*m_pInfo->pParam);
    }

    // Makes the picture effect a child of the bullet, facing the direction; none for an id without an effect.
    void CreatePicture(const std::string& res);
    void RemovePicture();
    // The set-up of a flying shot: picture, circle shape and velocity along the direction.
    void InitShot(const std::string& res, float collider, float speed);
    void AddCircleCollider(float radius);
    void AddBoxCollider(const engine::Rect& rect);
    void MoveBy(const engine::Vec2& delta) { setPosition(getPosition() + delta); }
    // One frame of flight: records the start point, moves, and ends the bullet outside the world or on a boss
    // hit. False once the bullet has ended.
    bool FlyOneFrame(float dt);
    // An effect made at the bullet with its scale in the effect layer and remembered; null for an id without
    // one.
    ParticleBase* AddRememberedEffect(const std::string& id);
    // Takes the callbacks off the remembered effects and forgets them; they finish on their own.
    void ForgetEffects();
    // A fan of n bullets of the row id over a width of angle degrees about the direction, from the first at
    // +angle/2 (counter-clockwise) to the last at -angle/2; one bullet flies along the direction itself.
    void SpawnFan(int id, int n, float angle);
    // The boss-side things that may be hit by this bullet and pass the test, in id order.
    std::vector<BossThing*> GetAttackableBossThings(const std::function<bool(BossThing*)>& test);
    bool IsTouching(Thing* thing);
    // The first boss-side thing, in id order, that may be hit by this bullet and touches it; null when none.
    BossThing* FindBossInContact();
    // The boss pass of most kinds: the first boss-side thing in contact takes the boss damage. True on a hit.
    bool HurtBossInContact();
    // Records the position as the start point at the first call (the first update, not the creation).
    void RecordStartPos();
    // True once the bullet is at least as far from its start point as the target is.
    bool IsAimReached() const;
    // The picture's rotation, or the facing of the direction while there is no picture.
    float GetPictureRotation() const;

    int32_t m_nSubLayer = 8;
    const sBulletInfo* m_pInfo = nullptr;
    engine::Vec2 m_vec2Direction;
    engine::Vec2 m_vec2Target;
    int32_t m_nBossDamage = 0;

    engine::Node* m_pPicture = nullptr;
    engine::Vec2 m_vec2Velocity;
    engine::Vec2 m_vec2StartPos;
    bool m_bStartRecorded = false;
    bool m_bDestroyed = false;
    engine::Vector<ParticleBase*> m_vecEffect;
    bool m_bEffectsFollow = false;
};

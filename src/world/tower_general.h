#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "data/tower_config.h"
#include "engine/armature/armature_animation.h"
#include "world/tower_base.h"

namespace engine {
class Armature;
class Bone;
class EventListenerTouchOneByOne;
class Touch;
class Event;
}  // namespace engine

// Attack-cycle states of the firing towers; the lightning tower adds charge and prepare.
enum eTowerState {
    TOWER_STATE_WAIT_START = 0,
    TOWER_STATE_ATTACK = 1,
    TOWER_STATE_IDLE = 2,
    TOWER_STATE_CHARGE = 3,
    TOWER_STATE_PREPARE = 4,
};

// The firing tower: a skeletal armature that turns with the aim, a timed attack cycle, bullets fired on the
// attack movement's frame events from the fire-point bones, and aiming by dragging in the own world.
class TowerGeneral : public TowerBase {
public:
    static TowerGeneral* create(const sTowerViewInfo* view);
    static engine::Node* CreatePreview(const sTowerViewInfo* view);

    bool init(const sTowerViewInfo* view) override;
    int GetSubType() override { return 1; }
    bool SetAimDirection(engine::Vec2 direction) override;
    void SetAimTargetWorldPos(engine::Vec2 worldPos) override;
    void SetTowerContext(sTowerSaveInfo* save) override;
    void FreezeAttack() override;
    void UnFreezeAttack() override { Resmue(); }
    void RestInitAttack() override { SetState(TOWER_STATE_WAIT_START); }
    void IncreaseAttackSpeed(float fraction) override;
    float GetCurAttackTime() override;
    engine::Vec2 GetAimTargetPos() override;
    void DoAnchor() override;
    void update(float dt) override;

    virtual void SetState(int state);
    // Position, direction and target of fire entry index for a shot now (each output when not null).
    virtual void GetCurFireBulletLocInfo(engine::Vec2* pos, engine::Vec2* dir, engine::Vec2* target,
                                         int index);
    virtual void OnAniMovementEvent(engine::Armature* armature, engine::MovementEventType type,
                                    const std::string& name);
    virtual void OnAniFrameEvent(engine::Bone* bone, const std::string& name, int originFrame,
                                 int currentFrame);
    virtual bool OnTouchBegin(engine::Touch* touch, engine::Event* event);
    virtual void OnTouchEnd(engine::Touch* touch, engine::Event* event);
    virtual void OnTouchMove(engine::Touch* touch, engine::Event* event);
    virtual void OnTouchCancel(engine::Touch* touch, engine::Event* event);

    engine::Armature* GetArmature() const { return m_pArmature; }
    int GetState() const { return m_nState; }
    float GetWaitTime() const { return m_fWaitTime; }
    float GetAttackTime() const { return m_fAttackTime; }
    int GetWordBulletID() const { return m_nWordBulletID; }
    float GetAttackDuration() const;

protected:
    // One shot's geometry from a fire point (x, y, rotation).
    struct sShot {
        engine::Vec2 base, pos, dir, target;
    };
    // Shows the clamped aim angle a (degrees): the general tower turns its armature.
    virtual void ShowAim(float degrees);
    virtual sShot GetShot(const engine::Vec3& point);
    // Fires the entries of a frame event: effect events first, then one bullet per matching entry.
    virtual void Fire(const std::string& frameEvent);
    // The bullet an entry fires: a word tower's empty entries fire the word's bullet.
    virtual int GetFireBulletID(const sTowerViewInfo::sGeneralParamInfo::sFireInfo& entry);
    virtual bool IsFireSound() { return true; }
    // Mean target of every fire point of the armature, clamped into the visible area; the mean start of
    // the shots into meanStart when given.
    engine::Vec2 MeanAimTarget(engine::Vec2* meanStart = nullptr);
    // The armature's anchor point in world space.
    engine::Vec2 GetArmatureAnchorWorld() const;
    // Speed of the attack clip so that it fits into the attack time.
    void UpdateAttackSpeed();
    const sTowerViewInfo::sGeneralParamInfo* GetParam() const { return m_pParam; }

    engine::Armature* m_pArmature = nullptr;
    int32_t m_nTouchID = 0;
    const sTowerViewInfo::sGeneralParamInfo* m_pParam = nullptr;
    float m_fWaitTime = 0;
    std::map<std::string, float> m_mapAniDuration;
    float m_fAttackTime = 0;
    int32_t m_nState = TOWER_STATE_WAIT_START;
    int32_t m_nWordBulletID = 0;
};

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "engine/armature/armature_animation.h"
#include "engine/base/geometry.h"
#include "world/thing.h"

namespace engine {
class Armature;
class Bone;
class Node;
class Touch;
}  // namespace engine
class Base;
struct sTowerViewInfo;
struct sTowerSaveInfo;

// What a tower kind is, as its view's "type" names it; 6 is the base class's own answer.
enum eTowerDefaultSubType {
    TOWER_SUB_DEFAULT = 6,
};

// Base of every tower: it stands on a base and attacks coins (and bosses in a boss stage) by creating
// bullets. It holds the view record, the aim, the firing delays from the save, the attack-speed bonus, the
// items attached to it, the fire-point and effect-point tables of its armature and the effects its frame
// events show.
class TowerBase : public Thing {
public:
    // Fire-point bones "pos1".."pos10" of an armature: x, y and rotation (skew x, radians) in the set-up
    // pose.
    struct sFireFrameInfo {
        std::map<std::string, engine::Vec3> mapPoint;
    };
    // Effect-point bones "effect1".."effect10" of an armature.
    struct sEffectFrameInfo {
        struct sPoint {
            float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
        };
        std::map<std::string, sPoint> mapPoint;
    };

    // The tower of a tower id, by its view's type; null for an unknown id, view or type.
    static TowerBase* CreateTower(int towerID);
    // A display-only armature of a view for panels, playing "idle"; null for an unknown view or type.
    static engine::Node* CreatePreview(int viewID);

    ~TowerBase() override;
    int GetType() override { return THING_TOWER; }

    // A plain tower without view (a stand-in for what only needs a tower thing).
    using Thing::init;
    virtual bool init(const sTowerViewInfo* view);
    virtual int GetSubType() { return TOWER_SUB_DEFAULT; }
    virtual void SetTowerID(int id) { m_nTowerID = id; }
    virtual int GetTowerID() { return m_nTowerID; }
    // Stores the direction while aim changes are allowed; false when refused.
    virtual bool SetAimDirection(engine::Vec2 direction);
    virtual void SetAimTargetWorldPos(engine::Vec2 worldPos);
    virtual void SetSaveAimTarget(bool save) { m_bSaveAimTarget = save; }
    // Back to the aim saved for this base in the world on screen.
    virtual void SetAimTargetToSaveTarget();
    virtual void SetTowerContext(sTowerSaveInfo* save);
    virtual void SetBase(Base* base) { m_pBase = base; }
    virtual Base* GetBase() { return m_pBase; }
    virtual const sTowerViewInfo* GetInfo() { return m_pViewInfo; }
    virtual void SetCanChangeAim(bool can) { m_bCanChangeAim = can; }
    virtual void Pause() { m_bPause = true; }
    virtual void FreezeAttack() {}
    virtual void UnFreezeAttack() {}
    virtual void RestInitAttack() {}
    virtual void Resmue() { m_bPause = false; }
    virtual bool IsPause() { return m_bPause; }
    virtual engine::Vec2 GetCenterPos();
    virtual void IncreaseAttackSpeed(float fraction) { m_fIncreaseAttackSpeedPer += fraction; }
    virtual float GetIncreaseAttackSpeedPer() { return m_fIncreaseAttackSpeedPer; }
    virtual float GetAttackTimeAtMaxSpeed() { return 0.2f; }
    virtual float GetCurAttackTime() { return 1.0f; }
    // A screen point inside the collider box.
    virtual bool IsContainPoint(engine::Vec2 screenPoint);
    virtual void SetAimEffectVisible(bool visible);
    virtual engine::Vec2 GetAimTargetPos() { return engine::Vec2::ZERO; }
    virtual void AddItem(int itemThingID) { m_mapItem[itemThingID] = true; }
    virtual void RemoveItem(int itemThingID) { m_mapItem.erase(itemThingID); }
    virtual bool HasItemType(int type);
    // Shows or removes the effects whose frame event is the name, on the parent.
    virtual void TriggerEffectEvent(const std::string& frameEvent, engine::Node* parent);
    virtual void UpdateAimEffectPos();
    virtual void DoAnchor() {}
    // The point moved back along dir (from start) inside the visible part of the world.
    virtual engine::Vec2 GetPosWithinVisibleArea(engine::Vec2 pos, engine::Vec2 dir, engine::Vec2 start);
    virtual void PlaySoundEffect(int index);

    engine::Vec2 GetAimDirection() const { return m_vec2AimDirection; }
    float GetStartDelay() const { return m_fStartDelay; }
    float GetEndDelay() const { return m_fEndDelay; }
    const std::map<std::string, std::vector<engine::Node*>>& GetShownEffects() const { return m_mapEffect; }
    engine::Node* GetAimPoint() const { return m_pAimPoint; }
    engine::Node* GetAimRay() const { return m_pAimRay; }

    // The bone tables of an armature, filled on its first use and kept for the whole run.
    static const sFireFrameInfo* GetFireFrameInfo(const std::string& armature);
    static const sEffectFrameInfo* GetEffectFrameInfo(const std::string& armature);

protected:
    // Fills the bone tables of the armature name once and points the tower at its effect table.
    void ReadFrameInfo(const std::string& name, engine::Node* armature);
    using MovementCallback =
        std::function<void(engine::Armature*, engine::MovementEventType, const std::string&)>;
    using FrameCallback = std::function<void(engine::Bone*, const std::string&, int, int)>;
    // The armature of "Image/Tower/<res>/<res>.ExportJson" (the file loaded once); null when missing.
    static engine::Armature* LoadArmature(const std::string& res);
    // A view's preview: its armature playing "idle" looped, scaled, and anchored unless told not to.
    static engine::Node* CreateArmaturePreview(const sTowerViewInfo* view, const std::string& res,
                                               bool anchor);
    // The collider box and the armature of a kind: scaled, added, anchored (DoAnchor), its bone tables read
    // and its events handed to the callbacks. False when the armature is missing.
    bool SetUpArmature(const std::string& res, engine::Armature*& armature, const MovementCallback& movement,
                       const FrameCallback& frame);
    // Sets the view's anchor on the armature and keeps the anchor offset.
    void AnchorArmature(engine::Armature* armature);
    // Where an effect point shows its effect, in the armature's space, and its rotation.
    virtual void GetEffectPlace(const sEffectFrameInfo::sPoint& point, engine::Vec2& at, float& degrees);
    // A new tower of the kind (autoreleased), or null when its set-up fails.
    template <class Tower>
    static Tower* CreateKind(const sTowerViewInfo* view) {
        auto* tower = new (std::nothrow) Tower();
        if (!tower) return nullptr;
        if (!tower->init(view)) {
            delete tower;
            return nullptr;
        }
        tower->autorelease();
        return tower;
    }
    // A shown effect at the point, remembered under its id.
    void ShowEffect(const std::string& id, engine::Node* parent, engine::Vec2 pos, engine::Vec2 scale,
                    float degrees);
    void HideEffect(const std::string& id);
    // The sub-layer of the main battle layer, or null outside a battle scene.
    static engine::Node* GetMainSubLayer(int index);
    static engine::Node* GetMainLayer();
    // Converts a point of the world into the main battle layer's space.
    static engine::Vec2 ToMainLayer(engine::Vec2 worldPos);
    // Stores the current aim in the base's save record (own world only).
    void SaveAim();
    // The swallowing drag-aim listener of the own world, calling the tower's four touch handlers.
    void ListenAimTouches(const std::function<bool(engine::Touch*)>& began,
                          const std::function<void(engine::Touch*)>& moved,
                          const std::function<void(engine::Touch*)>& ended);
    // The drag steps shared by the kinds: claim the touch on the tower, aim past 5 pixels from where the
    // touch began (relative to the anchor), save and hide the aim when it ends.
    bool AimTouchBegan(engine::Touch* touch, int32_t& touchID);
    void AimTouchMoved(engine::Touch* touch, int32_t touchID, engine::Vec2 anchorWorld);
    void AimTouchEnded(engine::Touch* touch, int32_t& touchID);
    // The aim angle of a direction ((0, 0) becomes straight up, 150 long), clamped into the range; false
    // for directions at or below the horizontal to the right and every downward one.
    static bool ClampAimAngle(engine::Vec2& direction, engine::Vec2 range, float& degrees);
    // The direction of an aim angle with the given length.
    static engine::Vec2 AimOfAngle(float degrees, float length);

    const sTowerViewInfo* m_pViewInfo = nullptr;
    engine::Vec2 m_vec2AimDirection = engine::Vec2(0, 1);
    Base* m_pBase = nullptr;
    bool m_bSaveAimTarget = true;
    bool m_bPause = false;
    bool m_bCanChangeAim = true;
    float m_fIncreaseAttackSpeedPer = 0;
    float m_fStartDelay = 0;
    float m_fEndDelay = 0;
    const sEffectFrameInfo* m_pEffectFrameInfo = nullptr;
    // Every shown effect of an id, so that a hide removes all of them (retained).
    std::map<std::string, std::vector<engine::Node*>> m_mapEffect;
    engine::Node* m_pAimPoint = nullptr;  // retained
    engine::Node* m_pAimRay = nullptr;    // retained
    engine::Vec2 m_vec2AnchorOffset;
    std::map<int, bool> m_mapItem;
    int32_t m_nTowerID = 0;

    static std::map<std::string, sFireFrameInfo> s_mapFireFrameInfo;
    static std::map<std::string, sEffectFrameInfo> s_mapEffectFrameInfo;
};

// Angle helpers shared by the tower kinds: degrees, 0 straight up, clockwise positive.
namespace tower_math {
// The vector turned counter-clockwise by radians.
engine::Vec2 Rotate(engine::Vec2 v, float radians);
// Clockwise angle in degrees from straight up to v.
float DegreesFromUp(engine::Vec2 v);
// Unsigned angle in degrees between two vectors.
float UnsignedDegrees(engine::Vec2 a, engine::Vec2 b);
}  // namespace tower_math

#pragma once

#include <cstdint>
#include <string>

#include "engine/base/geometry.h"
#include "world/thing.h"

namespace engine {
class Armature;
class Touch;
namespace ui {
class Text;
}
enum class MovementEventType;
}  // namespace engine
struct sAngleInfo;
struct sAngleAppearInfo;

enum eAngleState {
    ANGLE_FLY_IN = 0,
    ANGLE_WANDER = 1,
    ANGLE_STAY = 2,
    ANGLE_HURT = 3,
    ANGLE_FLY_AWAY = 4,
    ANGLE_DROP_PRESENT = 5,
    ANGLE_CHANGE = 6,
};

// The angel visitor: flies into the own world from a side, drifts between the two target areas, sometimes
// talks, and flies away when its linger time is over. Taps make it angry and faster; its last hit drops the
// present, which opens the angel prize window. Only taps hurt it; bullets never aim at it.
class Angle : public Thing {
public:
    // Child tags: the finger hint of the first angel, the talk bubble.
    static constexpr int kFingerTag = 111;
    static constexpr int kTalkTag = 222;
    // Action tags: the running move, and the retargeted action inside a named action tree.
    static constexpr int kMoveTag = 1;
    static constexpr int kTreeTag = 123;

    static Angle* create(sAngleInfo* info);
    int GetType() override { return THING_ANGLE; }
    void update(float dt) override;

    virtual bool init(sAngleInfo* info);
    // Runs once: stops, tells the manager and leaves the tree on the next frame.
    virtual void OnDestroy();
    virtual bool CanAttack();
    // Enters a state with its entry work.
    virtual void SetState(int state);
    virtual void SetSpeed(engine::Vec2 speed) { m_vecSpeed = speed; }
    virtual void OnHurt(int damage);
    virtual void OnAniMovementEvent(engine::Armature* armature, engine::MovementEventType type,
                                    const std::string& name);

    // The screen point lies in the tap box moved by the angel's screen origin.
    bool IsContainPoint(engine::Vec2 screenPoint);
    // A random point of the current target area, screen space (y scaled to the visible height).
    engine::Vec2 GetTargetPos();
    // Faces the move's destination; the hint and the bubble follow so their pictures stay readable.
    void UpdateDirection();
    void ShowTalkTips();
    void HideTalkTips();
    bool OnTouchBegin(engine::Touch* touch);
    void OnTouchEnd(engine::Touch* touch);

    int GetState() const { return m_nState; }
    int GetHP() const { return m_nHP; }
    float GetLingerTime() const { return m_fLingerTime; }
    float GetAngryTime() const { return m_fAngryTime; }
    int GetRangeIndex() const { return m_nRangeIndex; }
    int GetTouchID() const { return m_nTouchID; }
    engine::Vec2 GetMoveTarget() const { return m_vecMoveTarget; }
    engine::Vec2 GetTargetScreenPos() const { return m_vecTargetScreenPos; }
    engine::Node* GetTalkTips() const { return m_pTalkTips; }
    engine::Armature* GetArmature() const { return m_pArmature; }

private:
    // The world layer's scroll: a screen point T lies at T - L in the angel's layer.
    static engine::Vec2 WorldOffset();
    // The full linger time: 300 s for the first angel after unlocking.
    float FullLingerTime() const;
    void SetUpPicture();
    void SetUpTalkTips();
    void EnterFlyIn();
    void EnterWander();
    void EnterStay();
    void EnterHurt();
    void EnterFlyAway();
    void EnterDropPresent();
    void EnterChange();
    bool IsMoving() const;
    void UpdateStay(float dt);
    void UpdateWander(float dt);

    sAngleInfo* m_pInfo = nullptr;
    engine::Armature* m_pArmature = nullptr;
    engine::Rect m_rectCollider;
    engine::Vec2 m_vecSpeed;
    float m_fHurtCD = 0;
    engine::Size m_size;
    float m_fLingerTime = 0;
    int32_t m_nHP = 0;
    int32_t m_nState = ANGLE_FLY_IN;
    int32_t m_nTouchID = -1;
    sAngleAppearInfo* m_pAppearInfo = nullptr;
    engine::Vec2 m_vecTargetScreenPos;
    engine::Vec2 m_vecMoveTarget;
    int32_t m_nRangeIndex = 0;
    engine::Vec2 m_vecStartPos;
    float m_fStayTime = 0;
    float m_fCheckTime = 0;
    float m_fAngryTime = 0;
    bool m_bDestroyed = false;
    engine::Node* m_pTalkTips = nullptr;
    engine::ui::Text* m_pTalkText = nullptr;
};

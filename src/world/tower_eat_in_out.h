#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/tower_config.h"
#include "engine/armature/armature_animation.h"
#include "world/tower_base.h"

namespace engine {
class Armature;
class Bone;
class Event;
}  // namespace engine
class BendSprite;
class Coin;

// States of the eat-in-out tower's cycle; each plays its animation from the start.
enum eEatInOutState {
    EAT_STATE_WAIT_START = 0,
    EAT_STATE_IDLE = 1,
    EAT_STATE_SUCK_BEGIN = 2,
    EAT_STATE_SUCK = 3,
    EAT_STATE_SUCK_END = 4,
    EAT_STATE_EAT = 5,
    EAT_STATE_THROW_BEGIN = 6,
    EAT_STATE_THROW = 7,
    EAT_STATE_THROW_END = 8,
};

// A tower that fires no bullets at coins: it sucks coins into its mouth, holds them, and throws them out
// again hurt (so higher in level) in a spread about its aim. In a boss stage it throws bullets instead.
class TowerEatInOut : public TowerBase {
public:
    static TowerEatInOut* create(const sTowerViewInfo* view);
    static engine::Node* CreatePreview(const sTowerViewInfo* view);
    // Coins still held come out hurt, thrown from where the tower stood.
    ~TowerEatInOut() override;

    bool init(const sTowerViewInfo* view) override;
    int GetSubType() override { return 3; }
    bool SetAimDirection(engine::Vec2 direction) override;
    void SetAimTargetWorldPos(engine::Vec2 worldPos) override;
    void FreezeAttack() override;
    void UnFreezeAttack() override { Resmue(); }
    // Pays the coins still held and starts the cycle again.
    void RestInitAttack() override;
    engine::Vec2 GetAimTargetPos() override;
    void DoAnchor() override;
    void update(float dt) override;

    virtual void OnAniMovementEvent(engine::Armature* armature, engine::MovementEventType type,
                                    const std::string& name);
    virtual void OnAniFrameEvent(engine::Bone*, const std::string&, int, int) {}

    void SetState(int state);
    engine::Vec2 GetMouthEatPos();
    engine::Vec2 GetMouthOutPos();
    bool OnTouchBegin(engine::Touch* touch, engine::Event* event);
    void OnTouchEnd(engine::Touch* touch, engine::Event* event);
    void OnTouchMove(engine::Touch* touch, engine::Event* event);
    void OnTouchCancel(engine::Touch* touch, engine::Event* event);

    engine::Armature* GetArmature() const { return m_pArmature; }
    int GetState() const { return m_nState; }
    const std::vector<int>& GetEatCoins() const { return m_vecEatCoinID; }

private:
    // The movements of the states, in state order.
    static const char* const s_aStateAni[];

    // A point of the tower's unrotated frame, turned with the aim, in the tower's parent space.
    engine::Vec2 MouthPoint(engine::Vec2 local);
    void Suck(float dt);
    // Pulls one coin toward the mouth and captures it when close; false ends the visit.
    bool SuckCoin(Coin* coin, engine::Vec2 mouth);
    void Throw(float dt);
    void ThrowBullets(engine::Vec2 mouth);
    // Shows, hurts, releases and throws a held coin from the point.
    void ThrowCoin(Coin* coin, engine::Vec2 from);
    // The aim turned counter-clockwise by a random angle of the range, normalised.
    engine::Vec2 SpreadDirection(engine::Vec2 range);

    engine::Armature* m_pArmature = nullptr;
    BendSprite* m_pStalk = nullptr;
    engine::Bone* m_pHeadBone = nullptr;
    engine::Vec2 m_vec2HeadPos;
    int32_t m_nTouchID = 0;
    const sTowerViewInfo::sEatInOutParamInfo* m_pParam = nullptr;
    std::vector<int32_t> m_vecEatCoinID;
    int32_t m_nIndex = 0;
    float m_fRestTime = 0;
    float m_fSuckTime = 0;
    float m_fThrowTime = 0;
    int32_t m_nState = EAT_STATE_WAIT_START;
    float m_fWaitTime = 0;
};

#pragma once

#include <cstdint>
#include <map>

#include "engine/base/value.h"
#include "world/thing.h"

class ParticleBase;

// Status bits of a coin in the thing's flag word: the contract between bullets, towers and coins.
enum eCoinFlag {
    COIN_FLAG_FOLLOWED = 1,
    COIN_FLAG_LEVEL_UP = 2,
    COIN_FLAG_ARROW = 4,
    COIN_FLAG_BURNING = 8,
    COIN_FLAG_BUBBLE = 16,
    COIN_FLAG_BOARD_HIT = 32,
    COIN_FLAG_WORD = 64,
    COIN_FLAG_EATEN = 128,
    COIN_FLAG_LIGHTNING = 256,
    COIN_FLAG_SPLIT_LINE = 512,
    COIN_FLAG_SPEED_HELD = 1024,
};

// Keys into the data map of one bit.
enum eCoinFlagDataKey {
    COIN_DATA_BURN_COUNT = 0,
    COIN_DATA_BURN_INTERVAL = 1,
    COIN_DATA_BURN_DAMAGE = 2,
    COIN_DATA_BURN_TIMER = 3,
    COIN_DATA_BURN_TICKS_LEFT = 4,
    COIN_DATA_MARK_TIME = 0,
    COIN_DATA_MARK_TIME_LEFT = 1,
    COIN_DATA_PARTICLE = 0,
};

// The falling coin (drawn as an animal): it falls, spins, bounces off the ground and the side walls and comes
// to rest; hits add damage until it rises to the next coin id of its chain; catching it pays the money of
// its current id. Holders that move a coin themselves raise its control count, and a held coin does not
// move on its own.
class Coin : public Thing {
public:
    using FlagData = std::map<int, engine::Value>;

    static constexpr int kTagBurning = 20000;
    static constexpr int kTagLightning = 20001;
    static constexpr int kTagFreezeFront = 20002;
    static constexpr int kTagFreezeBack = 20003;

    static Coin* create(int startId, int maxId);
    ~Coin() override;

    virtual bool init(int startId, int maxId);
    using Thing::SetFlag;
    // ORs the bits in, stores a copy of the data under the bits and runs the bit's reaction.
    virtual void SetFlag(int bits, bool hasData, FlagData* data);
    virtual void OnGrounded() {}
    virtual void OnReachMaxLevel();
    virtual bool IsReachMaxLevel() { return m_nCurLevel >= m_nMaxLevel; }
    virtual int GetCoinCurLevel() { return m_nCurLevel; }
    virtual int GetCoinMaxLevel() { return m_nMaxLevel; }

    int GetType() override { return THING_COIN; }
    void ResetFlag(int bits) override;
    // Only moves.
    void setPosition(const engine::Vec2& position) override;
    // Moves and re-files the coin in the grid 0.05 s after the last such move.
    void setPosition(float x, float y) override;
    void update(float dt) override;

    // While the speed is held and force is false, the held velocity takes the value instead.
    void SetSpeed(engine::Vec2 v, bool force);
    void AddSpeed(engine::Vec2 v, bool force);
    engine::Vec2 GetCurSpeed() const { return m_vec2Speed; }
    bool IsLand() const { return m_bLand; }
    bool CanAttack();
    void OnHurt(int damage);
    // Pays the current id's money plus the permanent bonus once; the coin leaves on the next frame.
    int64_t OnCatch();
    void SetCanBeCatchDelay(float seconds) { m_fCatchDelay = seconds; }
    bool IsCatch() const { return m_bCatch; }
    void AddControl(int delta) { m_nControl += delta; }
    bool IsControl() const { return m_nControl > 0; }
    // Slows the coin's time to scale for the given seconds; (0, 0) ends it.
    void OnSpeedChange(float scale, float seconds);
    // Side 0 ground, 1 left wall, 2 right wall.
    void Squash(engine::Vec2 v, int side);
    // Shape and picture of the current id; false when the id has no record.
    bool UpdateVisual();
    void UpdateFreeze(bool on);
    void OnHurtParticleEvent(ParticleBase* effect, int event);

    FlagData* GetFlagData(int bit);
    float GetRadius() const { return m_fRadius; }
    int GetDamage() const { return m_nDamage; }
    float GetGroundOffset() const { return m_fGroundOffset; }
    bool IsEnterWorld() const { return m_bEnterWorld; }
    engine::Node* GetPicture() const { return m_pPicture; }
    engine::Node* GetSquashNode() const { return m_pSquashNode; }
    engine::Node* GetShadow() const { return m_pShadow; }

private:
    void RiseTo(int level);
    void AddPictureChild(const std::string& effect, int tag);
    void UpdateShadow(const engine::Vec2& p);
    void UpdateBurning(float dt);
    void UpdateBoardMark(float dt);
    // Ground, or else the side walls.
    void Bounce(engine::Vec2& p, float dt);
    void PlaySound(int entry);

    int32_t m_nCurLevel = 0;
    int32_t m_nMaxLevel = 0;
    float m_fRadius = 0;
    bool m_bLand = false;
    bool m_bCatch = false;
    int32_t m_nControl = 0;
    engine::Vec2 m_vec2Speed;
    engine::Node* m_pPicture = nullptr;
    engine::Node* m_pBackNode = nullptr;
    int32_t m_nDamage = 0;
    float m_fSpeedScale = 1.0f;
    float m_fSpeedScaleTime = 0;
    bool m_bEnterWorld = false;
    std::map<int, FlagData> m_mapFlagData;
    float m_fGroundOffset = 0;
    engine::Node* m_pShadow = nullptr;
    float m_fShadowScale = 0;
    engine::Vec2 m_vec2HeldSpeed;
    float m_fSquashTime = 0;
    engine::Node* m_pSquashNode = nullptr;
    float m_fSquashSpeedX = 0;
    float m_fSquashSpeedY = 0;
    float m_fCatchDelay = 0;
    float m_fMoveReportTime = 0;
};

#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/geometry.h"
#include "world/bullets/bullet_base.h"

struct sPositionInfo;

// The word towers' shot: it flies to the aim point, bursts, and gathers the coins around the burst point
// into a shape of points (a word or a figure), hurting each coin as it arrives; it holds the shape for a
// while and then lets the coins drop. While boss-side things are on the field it only bursts and hurts those
// at the burst point.
class BulletWord : public BulletBase {
public:
    enum eState {
        STATE_FLYING = 0,
        STATE_GATHERING = 1,
        STATE_MOVING = 2,
        STATE_HOLDING = 3,
        STATE_NONE = 5
    };
    static constexpr float kEdgeMargin = 20;

    struct sMoveCoinInfo {
        int32_t id = 0;
        engine::Vec2 from;
        engine::Vec2 target;
        engine::Vec2 direction;
        bool arrived = false;
    };

    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;
    void OnDestroy() override;

    bool IsCoinMatch(Coin* coin);
    // The point kept 20 px inside the world on each side it would leave.
    engine::Vec2 GetWordTargetPosInWorld(engine::Vec2 point);
    bool IsBossInRange(Thing* thing);
    std::vector<Coin*> GetCanToWordCoin(int n);
    // Half the size of the shape's box into size; the position that keeps the box in the world.
    engine::Vec2 GetWordCenterPosAndSize(engine::Size& size);
    void OnWordKeepDone();

    int GetState() const { return m_nState; }
    const std::map<int, sMoveCoinInfo>& GetMoveCoins() const { return m_mapMoveCoin; }

private:
    void Burst();
    void Gather();
    void MoveCoins(float dt);

    float m_fHoldTime = 0;
    std::map<int, sMoveCoinInfo> m_mapMoveCoin;
    const sPositionInfo* m_pShape = nullptr;
    engine::Vec2 m_vec2BurstPos;
    int32_t m_nArrived = 0;
    engine::Size m_halfSize;
    int32_t m_nState = STATE_NONE;
};

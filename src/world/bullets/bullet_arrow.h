#pragma once

#include <cstdint>
#include <vector>

#include "world/bullets/bullet_base.h"

// An arrow that grows, flies, pins up to its count of coins along its shaft and sticks in the world's edge
// for a while; it lets go of every coin when it ends.
class BulletArrow : public BulletBase {
public:
    enum eState { STATE_GROWING = 0, STATE_FLYING = 1, STATE_STUCK = 2, STATE_NONE = 3 };

    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;
    void OnDestroy() override;

    bool IsHitWall();
    // The coin is pinned by this arrow.
    bool IsCoinHited(Thing* coin);
    // This arrow has hurt that coin.
    bool IsCoinHurt(int id);
    // Lets go of every pinned coin.
    void RemoveCoinControl();
    // Lets go of one coin (null when it is gone) and removes its marker.
    void RemoveCoinControl(Coin* coin, engine::Node* marker);

    int GetState() const { return m_nState; }
    const std::vector<float>& GetSlots() const { return m_vecSlot; }

private:
    struct sPin {
        int id;
        engine::Node* marker;
    };
    void Fly(float dt);
    // Moves or releases the pinned coins; snap puts each straight into its slot.
    void MovePins(float dt, bool snap);
    void PinWalk();

    int32_t m_nState = STATE_NONE;
    float m_fGrowRate = 0;
    float m_fGrow = 0;
    float m_fWallTime = 0;
    std::vector<float> m_vecSlot;
    std::vector<sPin> m_vecPin;
    std::vector<int> m_vecHurt;
};

#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/vector.h"
#include "world/bullets/bullet_base.h"

// The chain lightning of the lightning tower: it links one coin after another (in a boss stage one
// boss-side thing after another), each next one in an upward cone from the last, holds the linked coins and
// deals its damage to all of them when the chain is finished; then it holds a while and lets them drop.
class BulletLightning : public BulletBase {
public:
    enum eState {
        STATE_CREATED = 0,
        STATE_WAITING = 1,
        STATE_LINKING = 2,
        STATE_FINISHED = 3,
        STATE_SWALLOWED = 4,
    };

    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;
    void OnDestroy() override;
    // Links the thing; the tower gives the first target right after making the chain.
    void SetTarget(Thing* thing) override;
    virtual void SetState(int state);

    bool IsCoinAttactable(Coin* coin);
    int GetState() const { return m_nState; }
    const std::vector<int>& GetLinkedCoins() const { return m_vecCoin; }

private:
    void AddLinkEffect(const engine::Vec2& from, const engine::Vec2& to);
    void LinkNext();
    static bool InBossStage();

    engine::Vector<engine::Node*> m_vecLinkEffect;
    float m_fWait = 0;
    float m_fHold = 0;
    std::vector<int> m_vecCoin;
    std::vector<int> m_vecBossThing;
    int32_t m_nState = STATE_CREATED;
    engine::Vec2 m_vec2LastPos;
};

#pragma once

#include "engine/base/geometry.h"
#include "world/items/item_base.h"

namespace engine {
class Node;
}

// The time-lock item: an effect flies from the bottom of the screen to the fight time display; when it
// arrives the bosses' fight timers stop for the item's time, and start again when it ends.
class ItemLockTime : public ItemBase {
public:
    ~ItemLockTime() override;

    using ItemBase::init;
    bool init(sItemInfo* info) override;
    eItemType GetSubType() override { return ITEM_LOCK_TIME; }
    void update(float dt) override;
    void OnDestroy(int reason) override;

    bool IsFlying() const { return m_bFlying; }
    engine::Node* GetEffect() const { return m_pEffect; }
    // Where the flight ends: the place of the fight time display, in the UI layer.
    static engine::Vec2 GetDestination();

private:
    void Arrive();
    // Every boss on the field that still exists gets the call.
    template <class Call>
    static void ForEachBoss(Call call);
    // Replaces the current effect by a new one of the id at the point of the UI layer (null: none).
    void ShowEffect(const std::string& id, engine::Vec2 at);
    void RemoveEffect();

    engine::Node* m_pEffect = nullptr;  // retained
    engine::Vec2 m_vec2Velocity;
    engine::Vec2 m_vec2FlyPos;
    bool m_bFlying = false;
};

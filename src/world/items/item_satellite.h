#pragma once

#include <vector>

#include "world/items/item_base.h"

// The satellite item: releases a row of satellite drones that wait along the top of the screen and attack
// the bosses; the item lasts as long as any of its drones.
class ItemSatellite : public ItemBase {
public:
    using ItemBase::init;
    bool init(sItemInfo* info) override;
    eItemType GetSubType() override { return ITEM_SATELLITE; }
    void update(float dt) override;
    void OnDestroy(int reason) override;

    const std::vector<int>& GetDrones() const { return m_vecDrone; }

private:
    std::vector<int> m_vecDrone;  // thing ids
};

#pragma once

#include <map>

#include "world/items/item_base.h"

namespace engine {
class Node;
}

// The attack-speed item: for its time it speeds up a few towers drawn at random, shows its effect above each
// of them, and bursts the bosses' freezing bubbles when it starts.
class ItemAttackInc : public ItemBase {
public:
    ~ItemAttackInc() override;

    using ItemBase::init;
    bool init(sItemInfo* info) override;
    eItemType GetSubType() override { return ITEM_ATTACK_INC; }
    void update(float dt) override;
    void OnDestroy(int reason) override;

    // The boosted towers by thing id, with the effect shown above each (retained).
    const std::map<int, engine::Node*>& GetBoostedTowers() const { return m_mapTowerEffect; }

private:
    void BoostTower(int towerID, const sItemInfo::sAttackIncParamInfo& param);
    static void BurstBossBubbles();
    void RemoveEffect(engine::Node* effect);

    std::map<int, engine::Node*> m_mapTowerEffect;
};

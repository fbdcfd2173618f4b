/*
 * Builds the right item class for a table row and carries the shared start and end of an item's
 * life. CreateItem finds the row through the item manager and picks a maker by type; the maker
 * runs the class's init. At the end a kind undoes its own work and then calls the base, which
 * reports to the manager and leaves the layer.
 */
#include "world/items/item_base.h"

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "world/item_manager.h"
#include "world/items/item_attack_inc.h"
#include "world/items/item_lock_time.h"
#include "world/items/item_satellite.h"

namespace {

// The item class of each type, in type order.
using Maker = ItemBase* (*)(sItemInfo*);
// Gives the classes one function signature, so that they fit in a table indexed by type.
template <class Item>
ItemBase* Make(sItemInfo* info) {
    return engine::create<Item>(info);
}
const Maker kKinds[kItemTypeCount] = {&Make<ItemAttackInc>, &Make<ItemLockTime>, &Make<ItemSatellite>};

}  // namespace

ItemBase* ItemBase::CreateItem(int id) {
    sItemInfo* info = ItemManager::GetInstance()->GetItemInfo(id);
    // The type must be checked before it indexes kKinds.
    if (!info || !IsItemType(info->m_nType)) return nullptr;
    return kKinds[info->m_nType](info);
}

// Keeps a bare pointer to the row, so the row must outlive the item.
bool ItemBase::init(sItemInfo* info) {
    if (!Thing::init() || !info) return false;
    m_pInfo = info;
    return true;
}

void ItemBase::OnDestroy(int) {
    FinishDestroy();
}

void ItemBase::FinishDestroy() {
    if (m_bDestroyed) return;
    // Set before the report and the removal, so a call coming back in from either returns at once.
    m_bDestroyed = true;
    unscheduleUpdate();
    ItemManager::GetInstance()->OnItemDestroy(this);
    // Last, because leaving the parent may free this object.
    removeFromParent();
}

engine::Node* ItemBase::GetMainSubLayer(int index) {
    GameScene* scene = GameScene::GetInstance();
    GameMainLayer* main = scene ? scene->GetMainLayer() : nullptr;
    return main ? main->GetLayer(index) : nullptr;
}

bool ItemBase::IsThingAlive(int thingID) {
    GameScene* scene = GameScene::GetInstance();
    return scene && scene->GetThing(thingID) != nullptr;
}

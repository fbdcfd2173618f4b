#pragma once

#include "world/items/item_info.h"
#include "world/thing.h"

namespace engine {
class Node;
}

// Base of the three battle items: a thing of type THING_ITEM that holds its configuration row, counts its
// time, can be paused, and tells the item manager when it ends. Each item places itself in the world in its
// set-up and takes itself out of its layer when it ends.
class ItemBase : public Thing {
public:
    // The item of a row id, by the row's type; null for a missing row or a type without an item.
    static ItemBase* CreateItem(int id);

    int GetType() override { return THING_ITEM; }

    using Thing::init;
    virtual bool init(sItemInfo* info);
    virtual eItemType GetSubType() { return ITEM_SUB_DEFAULT; }
    virtual sItemInfo* GetInfo() { return m_pInfo; }
    virtual void Pause() { m_bPause = true; }
    virtual void Resmue() { m_bPause = false; }
    virtual bool IsPause() { return m_bPause; }
    // Reports the end to the item manager; the kinds undo what they did, then leave their layer. A second
    // call does nothing.
    virtual void OnDestroy(int reason);

    bool IsDestroyed() const { return m_bDestroyed; }
    float GetTimeLeft() const { return m_fTimeLeft; }

protected:
    // A sub-layer of the battle's main layer; null outside a battle.
    static engine::Node* GetMainSubLayer(int index);
    // Whether a thing of that id is still in the battle scene.
    static bool IsThingAlive(int thingID);
    // Ends the base's part of OnDestroy: the report and the removal from the layer (the kinds call it last).
    void FinishDestroy();

    sItemInfo* m_pInfo = nullptr;  // not owned
    bool m_bPause = false;
    bool m_bDestroyed = false;
    float m_fTimeLeft = 0;
};

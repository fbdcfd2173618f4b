#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/geometry.h"
#include "world/thing.h"

namespace engine {
class Touch;
}
struct sBaseInfo;
class TowerBase;

// A tower slot at a fixed place of the world: locked bases hide their picture, unlocked ones show it and may
// carry one tower.
class Base : public Thing {
public:
    static Base* CreateBase(int id);
    int GetType() override { return THING_BASE; }

    virtual bool init(int id);
    virtual const sBaseInfo* GetInfo() { return m_pInfo; }
    virtual void SetTower(TowerBase* tower) { m_pTower = tower; }
    virtual TowerBase* GetTower() { return m_pTower; }
    virtual bool IsUnLock();
    virtual void OnLock();
    virtual void OnUnLock();
    // Back to its place in the world (which may have changed size); the tower follows.
    virtual void OnUpdatePos();

    // True when the screen point lies in the collider rectangle moved by the base's screen origin.
    bool IsContainPoint(engine::Vec2 screenPoint);
    int GetTouchID() const { return m_nTouchID; }
    engine::Node* GetPicture() const { return m_pPicture; }

private:
    void OnTouchesBegan(const std::vector<engine::Touch*>& touches);
    void OnTouchesEnded(const std::vector<engine::Touch*>& touches);
    engine::Vec2 PlaceInWorld() const;

    const sBaseInfo* m_pInfo = nullptr;
    engine::Rect m_rectCollider;
    int32_t m_nTouchID = -1;
    TowerBase* m_pTower = nullptr;
    engine::Node* m_pPicture = nullptr;
};

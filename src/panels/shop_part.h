#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/geometry.h"
#include "ui/base_part.h"

namespace engine {
class Node;
class Ref;
namespace ui {
class ListView;
}
}  // namespace engine
struct sShopItemInfo;

// The function window's shop tab: the shop's towers, coin packs and ticket packs on an endless carousel
// that tilts when dragged fast, each bought with real money through the store, and the roll that spends 100
// tickets on a weighted random item: the carousel spins for 3 s, stops on it and grants it.
class ShopPart : public BasePart {
public:
    // One carousel item.
    struct sShopItem {
        engine::Node* item = nullptr;
        engine::Node* pivotLayer = nullptr;
        engine::Node* bg = nullptr;
        engine::Node* towerNode = nullptr;
        engine::Node* towerText = nullptr;
        engine::Node* coinNode = nullptr;
        engine::Node* moneyIcon = nullptr;
        engine::Node* moneyText = nullptr;
        engine::Node* pointNode = nullptr;
        engine::Node* pointIcon = nullptr;
        engine::Node* pointText = nullptr;
        engine::Node* buyBtn = nullptr;
        engine::Node* touchArea = nullptr;
        engine::Node* priceText = nullptr;
        engine::Node* ownTag = nullptr;
        int64_t coinValue = 0;
        int id = -1;
    };
    static constexpr int kRollTickets = 100;
    static constexpr float kRollSeconds = 3.0f;
    static constexpr float kMaxTilt = 20.0f;
    static constexpr float kTiltDecay = 1.19f;

    static ShopPart* create(engine::Node* root);
    ~ShopPart() override;
    virtual bool init(engine::Node* root);
    virtual void OnUpdateCoinContext();
    virtual void OnUpdateTowerContext();
    virtual void OnUpdatePrize();

    void OnShow() override;
    void OnHide() override;
    void OnMsg(std::string name, int a, int b) override;
    using BasePart::OnMsg;
    void update(float dt) override;

    // Whether the roll spins (the function window does not close meanwhile).
    bool IsRolling() const { return m_bRolling; }
    sShopItem* GetShopItemByNode(engine::Node* node);
    sShopItem* GetShopItemByID(int id);
    // The first item, in the list's current order, whose left edge is inside the list.
    sShopItem* GetCenterShopItem();
    void JumpShopItemCenter(int id);
    void ScrollShopItemCenter(int id);
    void OnLeftBtnClick(engine::Ref* sender);
    void OnRightBtnClick(engine::Ref* sender);
    void OnItemBtnClick(engine::Ref* sender);
    void OnRollBtnClick(engine::Ref* sender);
    // Grants a shop item and shows its prize card.
    void GiveItemPrice(const sShopItemInfo* info, sShopItem* item);
    void OnScrollEvent(bool dragged);

    // The index of the first weight that covers c, taking c down by each weight passed; -1 when none does.
    static int PickByWeight(const std::vector<int>& weights, int c);
    // The roll's draw: the id of the item drawn, -1 when nothing can be drawn.
    static int DrawRollItem();

    int GetRolledID() const { return m_nRolledID; }
    float GetTilt() const { return m_fTilt; }
    bool IsCentring() const { return m_bCentring; }
    const std::vector<sShopItem>& GetItems() const { return m_vecItems; }
    engine::ui::ListView* GetListView() const { return m_pListView; }

private:
    bool AddItem(const sShopItemInfo& info, engine::Node* model);
    void FillPointText(sShopItem& item, const sShopItemInfo& info);
    void SetTilt(float tilt);
    void AttachScrollListener();
    void MoveInnerX(float dx);
    void StepRoll(float dt);
    void StepCentring(float dt);
    void OnRemind(int type, int subType, bool on);

    engine::Node* m_pTouchMask = nullptr;
    engine::Node* m_pRollBtn = nullptr;
    engine::Node* m_pRollMark = nullptr;
    engine::Node* m_pRollText = nullptr;
    engine::ui::ListView* m_pListView = nullptr;
    std::vector<sShopItem> m_vecItems;
    float m_fItemWidth = 0;
    float m_fLastX = 0;
    float m_fTilt = 0;
    bool m_bTilting = false;
    float m_fCenterOffset = -50;
    engine::Vec2 m_target;
    bool m_bCentring = false;
    bool m_bRolling = false;
    int32_t m_nRolledID = -1;
    int64_t m_llShownMaxDps = -1;
    float m_fRollTime = 0;
    float m_fRollDuration = 0;
    float m_fRollStartX = 0;
    float m_fRollDistance = 0;
    float m_fRollLastX = 0;
};

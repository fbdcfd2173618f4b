#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "ui/wnd_base.h"

namespace engine {
class Ref;
class RenderTexture;
namespace ui {
class ListView;
}
}  // namespace engine
struct sTowerSaveInfo;

// Three saved tower layouts ("formations") beside the field: each slot shows a thumbnail of its layout and
// swaps with the field (the field's towers sold, the slot's bought, the slot's bases unlocked, the old field
// kept in the slot), or is cleaned. The swap replaces the battle's towers one a frame under the wait window.
class FormationWnd : public WndBase {
public:
    using Layout = std::map<int, sTowerSaveInfo>;

    static constexpr int kSlotCount = 3;
    static constexpr int kGridColumns = 9;

    // One slot's list item and the widgets it shows.
    struct sFormationItem {
        engine::Node* item = nullptr;
        engine::Node* bg = nullptr;
        engine::Node* swapBtn = nullptr;
        engine::Node* swapText = nullptr;
        engine::Node* cleanBtn = nullptr;
        engine::Node* basePart = nullptr;
    };

    bool init(const WndSpec& row) override;
    int GetWndType() const override { return WND_FORMATION; }
    void OnShow() override;
    void OnHide() override;
    void OnMsg(const std::string& name, int a, int b) override;
    using WndBase::OnMsg;
    bool OnReturnKey() override;
    // One step of a running swap.
    void update(float dt) override;
    virtual void OnUpdateContent();
    // Shows the slot's item with a fresh thumbnail of its layout.
    virtual void OnUpdateFormationItem(int slot);

    // The slot's item, made on first use; null outside the slots or without a list.
    sFormationItem* GetFormationItem(int slot);
    void OnReturnBtnClick(engine::Ref* sender);
    void OnCleanBtnClick(engine::Ref* sender);
    void OnSwapBtnClick(engine::Ref* sender);
    // Checks the slot's layout, asks, and on yes swaps it with the field.
    void SwapFormation(int slot);
    // Red swap buttons for the layouts the player cannot take now.
    void OnUpdateFormationSwapBtnState();

    // The layout measures.
    static int64_t GetMoneyCostFromFormation(const Layout& layout);
    static int GetBaseUnlockNumFromFormation(const Layout& layout);
    static int64_t GetMoneyCostAndUnlockBaseFromFormation(const Layout& layout, int& count);
    static int GetSceneLevelNeedFromFormation(const Layout& layout);
    // Highest base id usable at the current scene level.
    static int GetMaxUsableBaseID();
    // Bases, tower kinds and stock; each failure told with a tip.
    static bool CheckTowerUnlockedStorageNumAndSceneLvOKToBuildFormation(const Layout& layout);
    // Money (with the field's refund) and unlocked bases; change is what the swap adds to the money.
    static bool CheckMoneyAndUnlockBaseEnoughToBuildFormation(const Layout& layout, int64_t& change);
    // Whether the layout could be swapped in now (the swap button's colour).
    static bool CanSwap(const Layout& layout);
    // The record's unlocked bases rewritten for a layout: its bases unlocked, the count never lower.
    static void RewriteUnlockedBases(int32_t (&unlocked)[18], const Layout& layout);

    int GetSwapState() const { return m_nSwapState; }
    const std::vector<sFormationItem>& GetItems() const { return m_vecItems; }

private:
    void ApplySwap(int slot, int64_t change);
    int SlotOf(engine::Ref* sender, engine::Node* sFormationItem::*widget) const;
    bool RemoveNextFieldTower();
    bool PlaceNextSlotTower();
    void RenderHalf(engine::RenderTexture* target, const Layout& layout, int firstColumn, int lastColumn);

    engine::Node* m_pFormationPart = nullptr;
    engine::ui::ListView* m_pListView = nullptr;
    std::vector<sFormationItem> m_vecItems;
    engine::Node* m_pReturnBtn = nullptr;
    int m_nSwapSlot = 0;
    int m_nSwapState = 0;
    int m_nSwapStep = 0;
    bool m_bContentBuilt = false;
};

#pragma once

#include <string>
#include <vector>

#include "ui/base_part.h"

namespace engine {
class Node;
class Ref;
namespace ui {
class ListView;
}
}  // namespace engine

// The boss tab of the function window: the three battle-item slots, the nine stage rows (cleared, to
// challenge, locked), the challenge cool-down with its video skip, the progress towards the next boss prize
// and the prize card of a completed line.
class BossPart : public BasePart {
public:
    static constexpr int kItemSlots = 3;
    static constexpr int kStageRows = 9;

    // The widgets of one item slot.
    struct sItemPartItem {
        engine::Node* pItem = nullptr;
        engine::Node* pHidePart = nullptr;
        engine::Node* pShowPart = nullptr;
        engine::Node* pUnlockPart = nullptr;
        engine::Node* pItemNode = nullptr;
    };

    // The widgets of one stage row.
    struct sBossListItem {
        engine::Node* pItem = nullptr;
        engine::Node* pShowPartSize = nullptr;
        engine::Node* pHideKilledPartSize = nullptr;
        engine::Node* pShowPart = nullptr;
        engine::Node* pShowDesc = nullptr;
        engine::Node* pShowBossIcon = nullptr;
        engine::Node* pCoinIcon = nullptr;
        engine::Node* pCoinText = nullptr;
        engine::Node* pTicketIcon = nullptr;
        engine::Node* pTicketText = nullptr;
        engine::Node* pItemIcon = nullptr;
        engine::Node* pItemText = nullptr;
        engine::Node* pChallengeBtn = nullptr;
        engine::Node* pChallengeText = nullptr;
        engine::Node* pRemindMark = nullptr;
        engine::Node* pWatchAdsBtn = nullptr;
        engine::Node* pCDText = nullptr;
        engine::Node* pJumpText = nullptr;
        engine::Node* pKilledAllPart = nullptr;
        engine::Node* pKilledBossIcon = nullptr;
        engine::Node* pKilledDesc = nullptr;
        engine::Node* pHidePart = nullptr;
        engine::Node* pHideDesc = nullptr;
        engine::Node* pHideBossIcon = nullptr;
    };

    static BossPart* create(engine::Node* root);
    virtual bool init(engine::Node* root);

    void OnShow() override;
    void OnHide() override;
    // The cool-down on the row to challenge: the video skip while it runs, the challenge once it is over.
    void update(float dt) override;
    void OnMsg(std::string name, int a, int b) override;
    using BasePart::OnMsg;
    // Item slots, stage rows, progress marks and the prize preview from the player record.
    void OnUpdateContent();
    // The card of the stored prize index, once.
    void PopPrizeWnd();

    // Both shadows, less the one whose edge the list has reached (left for a list that reports its moves).
    void OnScrollEvent();
    // The click sound only (left for a cool-down button).
    void OnCDBtnClick(engine::Ref* sender);

    const std::vector<sBossListItem>& GetRows() const { return m_vecListItem; }
    const sItemPartItem& GetItemSlot(int i) const { return m_arrItemPart[i]; }
    int GetPrizeToShow() const { return m_nPrizeIndex; }

private:
    // The row of that index, cloned from the row model on first use (hidden until drawn).
    sBossListItem* GetListItem(int row);
    void DrawItemSlots();
    void DrawCleared(sBossListItem& row, int stageID);
    void DrawChallenge(sBossListItem& row, int stageID);
    void DrawLocked(sBossListItem& row, int stageID, bool tinted);
    void DrawPrizePreview(int stage);
    // Shows one of the row's three parts at the size of its template.
    static void ShowOnly(sBossListItem& row, engine::Node* part, engine::Node* sizeTemplate);
    void OnChallengeBossBtnClick(int row);
    void OnWatchAdsSkipCDBtnClick(engine::Node* button, int row);
    void OnVideoResult(engine::Node* button, int row, bool watched);
    void OnRemind(int type, int subType, bool on);

    sItemPartItem m_arrItemPart[kItemSlots];
    std::vector<sBossListItem> m_vecListItem;
    engine::ui::ListView* m_pListView = nullptr;
    engine::Node* m_pPrizeItem = nullptr;
    engine::Node* m_pTowerNode = nullptr;
    engine::Node* m_pTowerNum = nullptr;
    engine::Node* m_pDpsNode = nullptr;
    engine::Node* m_pDpsNum = nullptr;
    engine::Node* m_arrMask[kStageRows] = {};
    engine::Node* m_pUpShadow = nullptr;
    engine::Node* m_pDownShadow = nullptr;
    engine::Node* m_pTouchMask = nullptr;
    int m_nPrizeIndex = -1;
};

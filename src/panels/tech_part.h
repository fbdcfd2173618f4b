#pragma once

#include <cstdint>
#include <vector>

#include "ui/base_part.h"

namespace engine {
class Node;
class Ref;
namespace ui {
class ListView;
class LoadingBar;
}  // namespace ui
}  // namespace engine

// The technology tab: the current scene's upgrade lines, each raising a level of the player record for
// money; the first line not yet open shows locked and ends the list before the next closed one. From scene 3
// on a last item offers the run reset once the run has earned 150B.
class TechPart : public BasePart {
public:
    struct sTechItem {
        int index = -1;  // the line's index in the technology table
        engine::Node* item = nullptr;
        engine::Node* bg = nullptr;
        engine::Node* iconNode = nullptr;
        engine::Node* titleText = nullptr;
        engine::Node* progressBg = nullptr;
        engine::ui::LoadingBar* progressBar = nullptr;
        engine::Node* clipTemp = nullptr;
        std::vector<engine::Node*> clips;
        std::vector<engine::Node*> clipLights;
        engine::Node* clipPanel = nullptr;
        engine::Node* descText = nullptr;
        engine::Node* upgradeBtn = nullptr;
        engine::Node* moneyText = nullptr;
        engine::Node* upgradeText = nullptr;
        engine::Node* moneyIcon = nullptr;
        engine::Node* maxBtn = nullptr;
        engine::Node* maxText = nullptr;
        engine::Node* lockingText = nullptr;
        engine::Node* remindMark = nullptr;

        void SetUnlockWidgetVisible();
        void SetLockingWidgetVisible();
    };
    struct sResetItem {
        engine::Node* item = nullptr;
        engine::Node* desc = nullptr;
        engine::Node* dspNum = nullptr;
        engine::Node* pointNum = nullptr;
        engine::Node* btnReset = nullptr;
        engine::Node* title = nullptr;
        engine::Node* needGold = nullptr;
        int32_t shownPercent = 0;
        int32_t shownPoints = 0;
        int64_t shownRunMoney = 0;

        void Reset() { *this = sResetItem(); }
    };
    // The run money a reset needs, and the scene level from which the reset is offered.
    static constexpr int64_t kResetMoney = 150000000000LL;
    static constexpr int kResetSceneLevel = 3;

    static TechPart* create(engine::Node* root);
    virtual bool init(engine::Node* root);
    virtual void OnUpdateContent();

    void OnShow() override;
    void OnHide() override;
    void OnMsg(std::string name, int a, int b) override;
    using BasePart::OnMsg;
    void update(float dt) override;

    sTechItem* GetTechItemByIndex(int index);
    sTechItem* GetTechItemByType(int type);
    void OnItemUpgradeBtnClick(engine::Ref* sender);
    void OnResetBtnClick(engine::Ref* sender);
    void OnScrollEvent();
    // Red dot of a line (REMIND_TECH_PART, sub-type the technology type).
    void OnRemind(int type, int subType, bool on);

    const std::vector<sTechItem>& GetItems() const { return m_vecItems; }
    const sResetItem& GetResetItem() const { return m_sResetItem; }
    engine::ui::ListView* GetListView() const { return m_pListView; }

private:
    void DrawLine(sTechItem& item, int type, int listed);
    void DrawClips(sTechItem& item, const std::vector<int>& clip, int c, int m);
    void AddResetItem();
    void ClearItems();

    engine::ui::ListView* m_pListView = nullptr;
    engine::Node* m_pUpShadow = nullptr;
    engine::Node* m_pDownShadow = nullptr;
    engine::Node* m_pResetTemplate = nullptr;
    sResetItem m_sResetItem;
    std::vector<sTechItem> m_vecItems;
    bool m_bListBuilt = false;
    bool m_bScrollNextFrame = false;
};

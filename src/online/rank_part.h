#pragma once

#include <cstdint>
#include <list>
#include <string>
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
class NameNode;

// The ranks tab of the social window: the own entry (head, name, best income, bonus, rank) and the server's
// top 20, one row a frame. When the own rank changed since it was last seen, a copy of the own entry flies
// to the middle, turns over and shows the old rank giving way to the new one; a tap sends it back.
class RankPart : public BasePart {
public:
    static constexpr int kRanksShown = 20;
    // The mark of the own entry's flying copy.
    static constexpr int kCloneTag = 777;
    // A ranking is asked for at most this often while the tab is shown again.
    static constexpr int64_t kRequestGap = 60;

    // One ranked player: the row's widgets and the player's user id.
    struct sRankInfo {
        engine::Node* m_pRoot = nullptr;
        engine::Node* m_pBg1 = nullptr;
        engine::Node* m_pBg2 = nullptr;
        engine::Node* m_pHeadPos = nullptr;
        engine::Node* m_pName = nullptr;
        NameNode* m_pNameNode = nullptr;
        engine::Node* m_pDps = nullptr;
        engine::Node* m_pRank = nullptr;
        engine::Node* m_pRankIcon = nullptr;
        int32_t m_nUserID = 0;
    };

    static RankPart* create(engine::Node* root);
    virtual bool init(engine::Node* root);

    void OnShow() override;
    void update(float dt) override;
    // "reset": the next show asks for the ranking again.
    void OnMsg(std::string name, int a, int b) override;
    using BasePart::OnMsg;

    void RequestInfo();
    void OnContentUpdate();
    void AddView(int id);
    void DeleteAllView();
    // Stores a new own rank; a change from a stored one plays the rank-change animation while shown.
    void UpdateRank(int rank);

    // The ranking's reply: the own rank (0: unranked) and the ranked players in rank order.
    void OnRankReply(bool ok, int rank, const std::vector<int>* ids);
    void OnClickTouchMask(engine::Ref* sender);
    void OnUserBindDataEvent() { m_llLastRequestTime = 0; }
    void OnScrollEvent();

    const std::vector<sRankInfo>& GetRows() const { return m_vecRows; }
    bool IsRankAnimating() const { return m_bRankAnimating; }
    bool IsRankHiding() const { return m_bRankHiding; }
    int64_t GetLastRequestTime() const { return m_llLastRequestTime; }

    // The own rank's font size and outline width.
    static float RankFontSize(int rank);
    static int RankOutlineWidth(int rank);

private:
    void SetSelfRankText(int rank);
    // The own entry's copy showing the old rank, in the entry's place.
    engine::Node* MakeClone(int last);
    // Runs the turn-over's second half: the texts and the arrow of a rank that grew or fell.
    void SwapRankTexts(engine::Node* clone, int last, int rank);
    // Where the own entry's middle stands: the copy turns about its middle.
    engine::Vec2 SelfBgCentre() const;
    // Moves a node onto the touch mask at the same place on screen.
    void MoveOntoMask(engine::Node* node);

    engine::Node* m_pUpShadow = nullptr;
    engine::Node* m_pDownShadow = nullptr;
    engine::Node* m_pTemple = nullptr;
    std::vector<sRankInfo> m_vecRows;
    engine::ui::ListView* m_pList = nullptr;
    engine::Node* m_pNoRankTips = nullptr;
    engine::Node* m_pSelfHeadPos = nullptr;
    engine::Node* m_pSelfName = nullptr;
    NameNode* m_pSelfNameNode = nullptr;
    engine::Node* m_pSelfDps = nullptr;
    engine::Node* m_pAddPer = nullptr;
    engine::Node* m_pSelfRank = nullptr;
    std::list<int> m_listRankIDs;
    int64_t m_llLastRequestTime = 0;
    engine::Node* m_pTouchMask = nullptr;
    engine::Node* m_pSelfBg = nullptr;
    bool m_bRankAnimating = false;
    bool m_bRankHiding = false;
};

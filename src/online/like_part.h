#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "ui/base_part.h"

namespace engine {
class Node;
class Ref;
namespace ui {
class ListView;
}
}  // namespace engine
class NameNode;
struct sLikePrizeInfo;

// The likes tab of the social window: the likes received, a bar with a walking snail towards the next
// like-prize tier and its prize, the button that pays the tier, and up to 16 players who liked the player,
// three to a row, each with a visit button.
class LikePart : public BasePart {
public:
    static constexpr int kLikersShown = 16;

    // One liker: the row widget's parts and whose world it opens.
    struct sLikeInfo {
        engine::Node* m_pRoot = nullptr;
        engine::Node* m_pBtnVisit = nullptr;
        engine::Node* m_pHeadPos = nullptr;
        engine::Node* m_pName = nullptr;
        NameNode* m_pNameNode = nullptr;
        int32_t m_nUserID = 0;
    };

    static LikePart* create(engine::Node* root);
    virtual bool init(engine::Node* root);

    void OnShow() override;
    void OnHide() override;
    void update(float dt) override;

    void RequestInfo();
    void OnContentUpdate();
    void AddView(int id);
    void DeleteAllView();

    void OnPrizeClick(engine::Ref* sender);
    void OnVisitClick(engine::Ref* sender);
    void OnLikeNumChange();
    void OnUserBindDataEvent() { m_bDataReceived = false; }
    void OnScrollEvent();

    const std::vector<sLikeInfo>& GetRows() const { return m_vecRows; }
    engine::ui::ListView* GetList() const { return m_pList; }
    engine::Node* GetCollectorPart() const { return m_pCollectorPart; }
    float GetBarStartX() const { return m_fBarStartX; }
    float GetBarLength() const { return m_fBarLength; }

private:
    // The tier before this one in the table ("num" 0 for the first).
    static int PreviousTierNum(const sLikePrizeInfo* tier);
    void ShowList(bool show);

    engine::Node* m_pLikeBg = nullptr;
    engine::Node* m_pBtnPrize = nullptr;
    engine::Node* m_pPrizeMark = nullptr;
    engine::Node* m_pTargetLikeNum = nullptr;
    engine::Node* m_pCurLikeNum = nullptr;
    engine::Node* m_pPosStart = nullptr;
    engine::Node* m_pPosEnd = nullptr;
    engine::Node* m_pTipsBg = nullptr;
    engine::Node* m_pNoneLikeDesc = nullptr;
    engine::Node* m_pCollectorPart = nullptr;
    engine::Node* m_pCollectorNode = nullptr;
    engine::Node* m_pRewardNode = nullptr;
    engine::Node* m_pLikeTemple = nullptr;
    engine::Node* m_pLine = nullptr;
    engine::ui::ListView* m_pList = nullptr;
    engine::Node* m_pUpShadow = nullptr;
    engine::Node* m_pDownShadow = nullptr;
    std::vector<sLikeInfo> m_vecRows;
    bool m_bShown = false;
    bool m_bDataReceived = false;
    std::list<int> m_listLikerIDs;
    float m_fBarLength = 0;
    float m_fBarStartX = 0;
    float m_fBarEndX = 0;
};

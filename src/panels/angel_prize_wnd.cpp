/*
 * Shows the prize of the current angel level as points and one to three cards, and offers it
 * doubled for a video. OnShow builds the cards from the level's record and pops them in turn;
 * after the video they flip to their doubled faces and the second take button appears. The window
 * pays nothing itself: both buttons hand the choice to AngleManager and then hide the window.
 */
#include "panels/angel_prize_wnd.h"

#include <vector>

#include "common/tools.h"
#include "data/bullet_config.h"
#include "data/data_center.h"
#include "engine/base/string_utils.h"
#include "panels/panel_tools.h"
#include "ui/ui_manager.h"
#include "world/angle_manager.h"

using namespace panel_tools;

namespace {

const char kPopAction[] = "ui_AngleWnd_PopShow";

// What one card shows: its icon on both faces and the plain and doubled texts.
struct sCardText {
    // A plain pointer is enough here, because the icons are string literals that live as long as
    // the program.
    const char* icon;
    std::string desc;
    std::string doubleDesc;
};

std::string Seconds(int bulletID) {
    return LocalizedFormat("misc_TimeS", {LocalizedArg::Int(AngelPrizeWnd::PrizeBulletSeconds(bulletID))});
}

// The cards of an angel level in their order: the money always, each bullet when the level gives it.
std::vector<sCardText> CardsOf(const sAngleInfo& info) {
    std::vector<sCardText> cards = {
        {"CoinPrize5", GetMoneyString(info.m_llCoinNum), GetMoneyString(info.m_llExtraCoinNum)}};
    // A bullet ID of 0 or less means the level does not give that bullet, so its card is left out
    // and the later ones move up.
    if (info.m_nSplitBulletID > 0)
        cards.push_back(
            {"spliteLineIcon", Seconds(info.m_nSplitBulletID), Seconds(info.m_nExtraSplitBulletID)});
    if (info.m_nXichenqiBulletID > 0)
        cards.push_back(
            {"SuckIcon", Seconds(info.m_nXichenqiBulletID), Seconds(info.m_nExtraXichenqiBulletID)});
    return cards;
}

const sAngleInfo* CurrentAngel() {
    AngleManager* angels = AngleManager::GetInstance();
    return angels->GetAngleInfo(angels->GetAngleCurLevel());
}

}  // namespace

// The type of the bullet's parameter record tells which field holds its time. Fractions are cut
// off, so 12.9 gives 12; an unknown bullet or another parameter type gives 0.
int AngelPrizeWnd::PrizeBulletSeconds(int bulletID) {
    const sBulletInfo* bullet = DataCenter::GetInstance()->GetBulletInfo(bulletID);
    if (!bullet) return 0;
    if (auto* line = dynamic_cast<const sBulletInfo::sSplitLineParamInfo*>(bullet->pParam.get()))
        return static_cast<int>(line->splitTime);
    if (auto* vacuum = dynamic_cast<const sBulletInfo::sXiChenQiParamInfo*>(bullet->pParam.get()))
        return static_cast<int>(vacuum->time);
    return 0;
}

bool AngelPrizeWnd::init(const WndSpec& row) {
    if (!VideoPrizeWnd::init(row)) return false;
    for (int i = 0; i < kMaxCards; ++i) {
        // The layout counts halos and cards from 1, the arrays from 0.
        m_arrHalos[i] = FindWidget(engine::StringUtils::format("haloPart%d", i + 1));
        m_arrCards[i] = FindCard(FindWidget(engine::StringUtils::format("prizePart%d", i + 1)));
    }
    m_pPointPart = FindWidget("pointPart");
    m_pPointNum = FindWidget(m_pPointPart, "pointNum");
    BindButton("btnGet", [this] { OnGetClick(); });
    m_pBtnDoubleGet = BindButton("btnDoubleGet", [this] { OnDoubleGetClick(); });
    return true;
}

// The points pop, then the cards 0.1 s apart, then the take and the video buttons; the buttons work once
// the video button has appeared.
void AngelPrizeWnd::OnShow() {
    VideoPrizeWnd::OnShow();
    SetBusy(true);
    SetVisible(m_pBtnAd, true);
    SetVisible(m_pBtnGet, true);
    SetVisible(m_pBtnDoubleGet, false);
    const sAngleInfo* info = CurrentAngel();
    if (!info) {
        // Without the level's record there is nothing to pay, but the window must still close.
        m_nCardNum = 0;
        // No pop will run to lift the lock, so it is lifted here.
        SetBusy(false);
        return;
    }
    SetText(m_pPointNum, LocalizedFormat("misc_PointDesc", {LocalizedArg::Int(info->m_nGemNum)}));
    // All cards are hidden first, since this level may have fewer than the one shown last time.
    for (int i = 0; i < kMaxCards; ++i) {
        SetVisible(m_arrHalos[i], false);
        SetVisible(m_arrCards[i].part, false);
    }
    const std::vector<sCardText> cards = CardsOf(*info);
    // CardsOf gives up to three cards, so the arrays of halos and cards must hold at least that
    // many.
    m_nCardNum = static_cast<int>(cards.size());
    PopIn(m_pPointPart, 0, kPopAction);
    float t = 0;
    for (int i = 0; i < m_nCardNum; ++i) {
        const sPrizeCard& card = m_arrCards[i];
        FillFace(card.bg1, cards[i].icon, cards[i].desc);
        // Both faces carry the same icon; only the text changes when the card turns.
        FillFace(card.bg2, cards[i].icon, cards[i].doubleDesc);
        ResetFaces(card);
        PlaceCard(i, m_nCardNum);
        RotateHalos(m_arrHalos[i]);
        // With steps of 0.1 s, three cards pop at 0.1, 0.2 and 0.3 s, the take button at 0.4 s and
        // the video button at 0.5 s.
        t += kPopStep;
        engine::Node* halo = m_arrHalos[i];
        PopIn(card.part, t, kPopAction, [halo] { SetVisible(halo, true); });
    }
    PopIn(m_pBtnGet, t + kPopStep, kPopAction);
    PopIn(
        m_pBtnAd, t + 2 * kPopStep, kPopAction, [] {}, [this] { SetBusy(false); });
}

// The layout has its own set of anchors for each number of cards: the second of three stands on
// pos3_2. A missing anchor leaves the card where it is.
void AngelPrizeWnd::PlaceCard(int i, int n) {
    engine::Node* anchor = FindWidget(engine::StringUtils::format("pos%d_%d", n, i + 1));
    if (!anchor || !anchor->getParent()) return;
    const engine::Vec2 world = anchor->getParent()->convertToWorldSpace(anchor->getPosition());
    // Card and halo may have different parents, so the anchor's world position is converted for
    // each of them.
    for (engine::Node* node : {m_arrCards[i].part, m_arrHalos[i]}) {
        if (node && node->getParent()) node->setPosition(node->getParent()->convertToNodeSpace(world));
    }
}

// The points show the doubled tickets and the cards turn one after the other.
void AngelPrizeWnd::OnVideoWatched() {
    if (const sAngleInfo* info = CurrentAngel()) {
        SetText(m_pPointNum, LocalizedFormat("misc_PointDesc", {LocalizedArg::Int(info->m_nGemExtraNum)}));
        RunNamedAction(m_pPointNum, "ui_AngleWnd_PointDouble");
    }
    // Without cards no flip would ever finish and bring the button, so it is swapped in directly.
    if (m_nCardNum == 0) {
        SwapToButton(m_pBtnDoubleGet, kPopAction);
        return;
    }
    for (int i = 0; i < m_nCardNum; ++i) {
        const bool last = i == m_nCardNum - 1;
        // The flips start 0.1 s apart, and only the last one brings the button, so it appears once
        // and after the other cards have begun to turn.
        FlipCard(m_arrCards[i], kPopStep * (i + 1), [this, last] {
            if (last) SwapToButton(m_pBtnDoubleGet, kPopAction);
        });
    }
}

void AngelPrizeWnd::OnGetClick() {
    // Only the plain choice reports "no"; the doubled one sends no event from here.
    PutAdEvent("no");
    AngleManager::GetInstance()->GetPrize(false);
    UIManager::GetInstance()->HideWndByID(GetWndID());
}

void AngelPrizeWnd::OnDoubleGetClick() {
    AngleManager::GetInstance()->GetPrize(true);
    UIManager::GetInstance()->HideWndByID(GetWndID());
}

/*
 * Offers one prize, plain or doubled by a video. The caller shows the window and then sends the
 * record; OnMsg keeps a copy and fills both card faces. The take button pays the plain amount,
 * while a watched video turns the card and brings up the button that pays the doubled one. Both
 * ways go through OnGetPrize and then hide the window.
 */
#include "panels/ad_prize_wnd.h"

#include "common/tools.h"
#include "data/save_data_center.h"
#include "panels/panel_tools.h"
#include "ui/ui_manager.h"

using namespace panel_tools;

namespace {

const char kPopAction[] = "ui_AdPrizeWnd_PopShow";

}  // namespace

bool AdPrizeWnd::init(const WndSpec& row) {
    if (!VideoPrizeWnd::init(row)) return false;
    m_pHaloPart = FindWidget("haloPart");
    m_pTitlePart = FindWidget("titlePart");
    m_card = FindCard(FindWidget("prizePart"));
    BindButton("btnGet", [this] { OnGetClick(); });
    m_pBtnDoubleGet = BindButton("btnDoubleGet", [this] { OnDoubleGetClick(); });
    return true;
}

void AdPrizeWnd::OnMsg(const std::string&, void* record) {
    if (!record) return;
    // The copy is needed because the sender's record may be a local variable, gone long before the
    // player chooses.
    m_info = *static_cast<const sAdPrizeInfo*>(record);
    SetLocalizedText(FindWidget(m_pTitlePart, "title"), m_info.m_strTitle);
    FillFace(m_card.bg1, m_info.m_strIcon, GetMoneyString(m_info.m_llNum));
    FillFace(m_card.bg2, m_info.m_strDoubleIcon, GetMoneyString(m_info.m_llDoubleNum));
    SetLocalizedText(FindWidget(m_pBtnAd, "text"), m_info.m_strAdBtnText);
}

// The title pops, then the card with its halo, the take button and the video button 0.1 s apart; the
// buttons work once the last has appeared.
void AdPrizeWnd::OnShow() {
    VideoPrizeWnd::OnShow();
    RotateHalos(m_pHaloPart);
    // The lock is lifted by the last pop below, the video button's, so an early tap cannot cut the
    // sequence short.
    SetBusy(true);
    PopIn(m_pTitlePart, 0, kPopAction);
    ResetFaces(m_card);
    SetVisible(m_pHaloPart, false);
    PopIn(m_card.part, kPopStep, kPopAction, [this] { SetVisible(m_pHaloPart, true); });
    PopIn(m_pBtnGet, 2 * kPopStep, kPopAction);
    PopIn(
        m_pBtnAd, 3 * kPopStep, kPopAction, [] {}, [this] { SetBusy(false); });
    // Stays hidden until OnVideoWatched swaps it in.
    SetVisible(m_pBtnDoubleGet, false);
}

void AdPrizeWnd::OnHide() {
    // With no kind set, OnGetPrize adds nothing until a new record arrives.
    m_info.m_nPrizeType = PRIZE_NONE;
    VideoPrizeWnd::OnHide();
}

void AdPrizeWnd::OnGetClick() {
    OnGetPrize(false);
    PutAdEvent("no");
    UIManager::GetInstance()->HideWndByID(GetWndID());
}

void AdPrizeWnd::OnDoubleGetClick() {
    OnGetPrize(true);
    UIManager::GetInstance()->HideWndByID(GetWndID());
}

void AdPrizeWnd::OnVideoWatched() {
    // The button comes only after the turn, when the doubled amount is in view.
    FlipCard(m_card, 0, [this] { SwapToButton(m_pBtnDoubleGet, kPopAction); });
}

void AdPrizeWnd::OnGetPrize(bool doubled) {
    const int64_t amount = doubled ? m_info.m_llDoubleNum : m_info.m_llNum;
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    sGlobalData* record = save->GetGlobalData(false);
    if (!record) return;
    // Other kinds match no case and leave the amounts as they are.
    switch (m_info.m_nPrizeType) {
        case PRIZE_MONEY:
            record->m_llMoney += amount;
            record->m_llRunMoneyEarned += amount;
            break;
        case PRIZE_POINT:
            record->m_nTicket += static_cast<int32_t>(amount);
            break;
    }
    save->SaveGlobalData(record, true);
}

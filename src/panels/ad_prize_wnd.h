#pragma once

#include "panels/prize_tips_info.h"
#include "panels/video_prize_wnd.h"

// The general video-double card (the like and steal prizes of a visited world): the caller shows it and
// sends it an sAdPrizeInfo; the player takes the amount as it is or, after a watched video, doubled.
class AdPrizeWnd : public VideoPrizeWnd {
public:
    bool init(const WndSpec& row) override;
    void OnShow() override;
    void OnHide() override;
    // Takes a copy of the sAdPrizeInfo; null does nothing.
    void OnMsg(const std::string& name, void* record) override;
    using WndBase::OnMsg;
    // Pays the plain or doubled amount into the player record by the prize's kind.
    void OnGetPrize(bool doubled);

    const sAdPrizeInfo& GetPrizeInfo() const { return m_info; }

protected:
    std::string GetAdKey() const override { return m_info.m_strLabel; }
    void OnVideoWatched() override;

private:
    void OnGetClick();
    void OnDoubleGetClick();

    sAdPrizeInfo m_info;
    sPrizeCard m_card;
    engine::Node* m_pHaloPart = nullptr;
    engine::Node* m_pTitlePart = nullptr;
    engine::Node* m_pBtnDoubleGet = nullptr;
};

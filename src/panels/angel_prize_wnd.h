#pragma once

#include <string>

#include "panels/video_prize_wnd.h"

// The angel's present: up to three cards (money always, then the split-line and the vacuum bullets when the
// angel level gives them) and its tickets, read from the angel manager when shown; the angel manager pays
// the plain or, after a watched video, the doubled present.
class AngelPrizeWnd : public VideoPrizeWnd {
public:
    static constexpr int kMaxCards = 3;

    bool init(const WndSpec& row) override;
    void OnShow() override;
    // The window reads everything when shown; its messages do nothing.
    void OnMsg(const std::string&, void*) override {}
    using WndBase::OnMsg;

    int GetCardNum() const { return m_nCardNum; }
    const sPrizeCard& GetCard(int i) const { return m_arrCards[i]; }
    // The whole seconds a prize bullet lasts: a split line's split time, a vacuum's time; 0 for another
    // kind or an unknown id.
    static int PrizeBulletSeconds(int bulletID);

protected:
    std::string GetAdKey() const override { return "angle"; }
    void OnVideoWatched() override;

private:
    // Places card i of the n shown, with its halo, at its anchor.
    void PlaceCard(int i, int n);
    void OnGetClick();
    void OnDoubleGetClick();

    sPrizeCard m_arrCards[kMaxCards];
    engine::Node* m_arrHalos[kMaxCards] = {};
    engine::Node* m_pPointPart = nullptr;
    engine::Node* m_pPointNum = nullptr;
    engine::Node* m_pBtnDoubleGet = nullptr;
    int m_nCardNum = 0;
};

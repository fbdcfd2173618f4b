/*
 * Runs the shared flow of the prize windows that offer a rewarded video. A tap on the video button
 * sets the busy flag and asks for a video; the answer is matched against a showing counter,
 * reported to analytics and, if the video was watched, handed to the derived window. Derived
 * windows build their scenes from the helpers here, chaining FlipCard and PopIn through their
 * callbacks. Both helpers still call back when their nodes are missing, so a chain doesn't stop
 * halfway.
 */
#include "panels/video_prize_wnd.h"

#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"
#include "engine/actions/action_scale_rotate_skew.h"
#include "engine/actions/orbit_camera.h"
#include "online/ad_manager.h"
#include "online/analytics_manager.h"
#include "panels/panel_tools.h"
#include "ui/confirm_wnd.h"
#include "ui/ui_manager.h"

using namespace engine;
using namespace panel_tools;

namespace {

// The named pop-in as a step of a sequence; without it (missing or endless) the node is at full size at once.
FiniteTimeAction* PopStep(const std::string& id) {
    auto* step = dynamic_cast<FiniteTimeAction*>(ParticleManager::GetInstance()->GeneralAction(id, nullptr));
    return step ? step : ScaleTo::create(0, 1);
}

}  // namespace

bool VideoPrizeWnd::init(const WndSpec& row) {
    if (!WndBase::init(row)) return false;
    setVisible(false);
    m_pBtnAd = BindButton("btnAd", [this] { OnAdClick(); });
    m_pBtnGet = FindWidget("btnGet");
    return true;
}

void VideoPrizeWnd::OnShow() {
    // Counted on hiding as well as on showing, so a number taken during one showing never matches
    // again once the window has been hidden.
    ++m_nShowing;
    WndBase::OnShow();
}

void VideoPrizeWnd::OnHide() {
    ++m_nShowing;
    WndBase::OnHide();
}

Node* VideoPrizeWnd::BindButton(const std::string& name, std::function<void()> action) {
    Node* button = FindWidget(name);
    OnClick(button, [this, action](Ref*) {
        // The flag is tested at the tap, not at binding, so one flag governs the buttons bound
        // here.
        if (!m_bBusy) action();
    });
    return button;
}

void VideoPrizeWnd::OnAdClick() {
    ADManager* ads = ADManager::GetInstance();
    if (!ads->GetCanPlayVideoAd()) {
        UIManager::GetInstance()->PopTipsWnd(TIPS_EMPTY, "Tips_NoAd", nullptr);
        return;
    }
    m_bBusy = true;
    scheduleOnce([this](float) { m_bBusy = false; }, kUnpauseTime, "unPause");
    // Taken by value now. If the tap happens at count 3 and the window is then hidden, the counter
    // is 4 and OnVideoResult drops the answer.
    const int showing = m_nShowing;
    ads->PlayVideoAd([this, showing](bool watched) { OnVideoResult(showing, watched); });
}

// A result that comes after the window was hidden (its prize already taken) changes nothing.
void VideoPrizeWnd::OnVideoResult(int showing, bool watched) {
    if (showing != m_nShowing) return;
    if (!watched) {
        m_bBusy = false;
        PutAdEvent("adno");
        return;
    }
    PutAdEvent("adyes");
    m_bBusy = true;  // until the doubled prize's button has popped in
    OnVideoWatched();
}

void VideoPrizeWnd::PutAdEvent(const std::string& value) const {
    AnalyticsManager::GetInstance()->putEvent("ad", GetAdKey(), value);
}

VideoPrizeWnd::sPrizeCard VideoPrizeWnd::FindCard(Node* part) {
    return {part, FindWidget(part, "bg1"), FindWidget(part, "bg2")};
}

void VideoPrizeWnd::ResetFaces(const sPrizeCard& card) {
    for (Node* face : {card.bg1, card.bg2}) {
        if (!face) continue;
        // The turn is stopped before its transform is cleared; a running orbit would write the
        // transform again on its next step.
        face->stopAllActions();
        face->setExtraTransform(nullptr);
        face->setVisible(face == card.bg1);
    }
}

void VideoPrizeWnd::FillFace(Node* face, const std::string& icon, const std::string& desc) {
    if (Node* holder = FindWidget(face, "iconPos")) {
        holder->removeAllChildren();
        if (Node* effect = ParticleManager::GetInstance()->CreateParticle(icon)) holder->addChild(effect);
    }
    SetText(FindWidget(face, "desc"), desc);
}

// The normal face turns edge-on and hides; the doubled face shows edge-on and turns to the front.
void VideoPrizeWnd::FlipCard(const sPrizeCard& card, float delay, std::function<void()> done) {
    // With a delay of 0.1 s the normal face turns from 0.1 to 0.35 s, the doubled face from 0.35
    // to 0.6 s, and done is called at 0.6 s.
    if (card.bg1)
        card.bg1->runAction(Sequence::create(DelayTime::create(delay),
                                             OrbitCamera::create(kFlipTime, 1, 0, 0, 90, 0, 0),
                                             Hide::create(), DelayTime::create(kFlipTime)));
    // The node that carries the timing and the final callback. Without a doubled face the card
    // itself waits the same time, and without either done is called at once.
    Node* clock = card.bg2 ? card.bg2 : card.part;
    if (!clock) {
        done();
        return;
    }
    FiniteTimeAction* turn = card.bg2
                                 ? static_cast<FiniteTimeAction*>(Sequence::create(
                                       Show::create(), OrbitCamera::create(kFlipTime, 1, 0, 270, 90, 0, 0)))
                                 : DelayTime::create(kFlipTime);
    clock->runAction(
        Sequence::create(DelayTime::create(delay + kFlipTime), turn, CallFunc::create(std::move(done))));
}

void VideoPrizeWnd::PopIn(Node* node, float delay, const std::string& action, std::function<void()> shown,
                          std::function<void()> done) {
    // A missing element counts as already shown and finished, so the steps that wait for it go on.
    if (!node) {
        shown();
        done();
        return;
    }
    // An earlier pop-in may still be running and would fight over scale and visibility.
    node->stopAllActions();
    node->setVisible(false);
    node->setScale(0);
    node->runAction(Sequence::create(DelayTime::create(delay), Show::create(),
                                     CallFunc::create(std::move(shown)), PopStep(action),
                                     CallFunc::create(std::move(done))));
}

void VideoPrizeWnd::RotateHalos(Node* haloPart) {
    RestartNamedAction(FindWidget(haloPart, "haloBack"), "haloBackRotate");
    RestartNamedAction(FindWidget(haloPart, "haloFront"), "haloFrontRotate");
}

void VideoPrizeWnd::SwapToButton(Node* button, const std::string& action) {
    SetVisible(m_pBtnGet, false);
    SetVisible(m_pBtnAd, false);
    m_bBusy = true;
    // The flag is freed by PopIn's last callback, which also runs when the button is missing, so
    // the window can't stay busy for lack of it.
    PopIn(
        button, 0, action, [] {}, [this] { m_bBusy = false; });
}

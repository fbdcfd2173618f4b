#pragma once

#include <functional>
#include <string>

#include "ui/wnd_base.h"

// What the video-double prize windows share: each card has a normal face ("bg1") and a doubled face ("bg2");
// the window's elements pop in one after the other while a busy flag blocks its buttons; the video button
// asks for a rewarded video, and a watched video turns the cards to their doubled face and swaps the buttons;
// every choice goes to analytics as an "ad" event under the window's key.
class VideoPrizeWnd : public WndBase {
public:
    // The two faces of one card, each with "iconPos" and "desc".
    struct sPrizeCard {
        engine::Node* part = nullptr;
        engine::Node* bg1 = nullptr;
        engine::Node* bg2 = nullptr;
    };

    static constexpr float kUnpauseTime = 3.0f;  // a video that never answers frees the buttons after this
    static constexpr float kFlipTime = 0.25f;    // each half of a card's turn
    static constexpr float kPopStep = 0.1f;      // between two elements popping in

    bool init(const WndSpec& row) override;
    void OnShow() override;
    void OnHide() override;
    bool OnReturnKey() override { return true; }
    // The video button: a notice without a video, else one video at a time.
    void OnAdClick();
    bool IsBusy() const { return m_bBusy; }

protected:
    // The key of the window's "ad" events.
    virtual std::string GetAdKey() const = 0;
    // The video was watched to its reward.
    virtual void OnVideoWatched() = 0;

    void SetBusy(bool busy) { m_bBusy = busy; }
    // "ad" with (window key -> value).
    void PutAdEvent(const std::string& value) const;
    // The window's button of that name acting at the end of a tap, after the "click" sound, unless busy.
    engine::Node* BindButton(const std::string& name, std::function<void()> action);

    static sPrizeCard FindCard(engine::Node* part);
    // The normal face shown, the doubled one hidden, both without their turn.
    static void ResetFaces(const sPrizeCard& card);
    // A face's icon (an effect id) and text.
    static void FillFace(engine::Node* face, const std::string& icon, const std::string& desc);
    // Turns the card to its doubled face after the delay, then calls done.
    static void FlipCard(const sPrizeCard& card, float delay, std::function<void()> done);
    // Hidden and shrunk; after the delay shown (then told) and popped with the named action, then done.
    static void PopIn(
        engine::Node* node, float delay, const std::string& action, std::function<void()> shown = [] {},
        std::function<void()> done = [] {});
    static void RotateHalos(engine::Node* haloPart);
    // "btnGet" and "btnAd" hide and the button that takes the doubled prize pops in with the action; the
    // window stays busy until it has.
    void SwapToButton(engine::Node* button, const std::string& action);

    engine::Node* m_pBtnGet = nullptr;
    engine::Node* m_pBtnAd = nullptr;

private:
    void OnVideoResult(int showing, bool watched);

    bool m_bBusy = false;
    int m_nShowing = 0;  // counts showings and hidings: a video's late result belongs to one showing only
};

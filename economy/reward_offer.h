// The rewarded-video family of the chip screens (the mode screen and the chip shop): the entry
// points of their video buttons, the offer panel and loading overlay (video_offer.h), the per-frame
// poll of the video's outcome, the reward popup (reward_popup.h), the seven chip videos of a period,
// the 3-hour reward timer and the videos that take an hour off it. A screen layer owns one and keeps
// the family's names as thin forwards; what differs between the screens is told by RewardOfferStyle
// and the hooks.
//
// The owning screen's per-frame callback runs the family's poll. The video part of the poll is
// turned off when a video's outcome is known and on again with the next offer or popup; the
// countdowns (the reward timer here, the screen's own after it) run on every frame regardless.
#pragma once

#include <functional>
#include <string>

#include "economy/reward_popup.h"
#include "economy/video_offer.h"

class ScreenLayer;

struct RewardOfferStyle {
    // The chip shop always offers 100 chips while chances remain, whatever its button passes.
    bool fixedChipAmount = false;
    RewardPopupPlaces popup;
};

// How a screen shows the family's state on its own nodes. Any hook may be empty.
struct RewardOfferHooks {
    // Redraw the screen's chip (and power) counts from the globals.
    std::function<void()> redrawCounts;
    // The screen's chances text ("%d").
    std::function<void(const std::string&)> showChances;
    // The video button's reward amount; `format` is the mode screen's ("+ %d ", "+%d" or "%d").
    std::function<void(const char* format, int amount)> showRewardAmount;
    // The video button's text while the reward timer runs: its remaining time.
    std::function<void(const std::string&)> showRewardTime;
};

class RewardOffer {
public:
    RewardOffer(ScreenLayer& screen, RewardOfferStyle style, RewardOfferHooks hooks);

    // ---- the family's operations ----------------------------------------------------------------------
    void showRewardVideoAd(int amount, bool fromVideoButton);
    void showRewardAd(int amount);
    void Video_Popup_Create(int offer) { video_.Video_Popup_Create(offer); }
    void createLoddingPanel() { video_.createLoddingPanel(); }
    void createRewardDonePopup() { popup_.create(); }
    void showRewardDonePopup(int form);

    // ---- driven by the screen -------------------------------------------------------------------------
    // Called first by the screen's per-frame callback: the video's outcome, then the reward timer.
    void poll();
    // True when the touch went to the offer panel or the reward popup (nothing else may have it).
    bool routeTouch(engine::Vec2 point);
    // While a video is sought the overlay covers the screen: its own buttons are not for touching.
    bool blocksScreen() const { return video_.awaitingVideo(); }
    void leaveScreen() { video_.leaveScreen(); }

    int pendingKind() const { return Pending_Kind; }
    int pendingAmount() const { return Pending_Amount; }
    // Pending_Kind, Pending_Amount, the panel's, overlay's and popup's nodes.
    void dump(engine::Json& out) const;

private:
    void payChipVideo();
    void takeHourOff();
    // The reward timer has ended: the chances are refilled and the popup says so.
    void endRewardTimer();
    void pressPopupButton(RewardPopup::Button button);
    void polling(bool on) { Video_Polling = on; }
    void showAmount(const char* format, int amount);

    ScreenLayer& screen_;
    RewardOfferStyle style_;
    RewardOfferHooks hooks_;
    VideoOffer video_;
    RewardPopup popup_;

    int Pending_Kind = 0;  // 1 a chips video, 2 an hour off the reward timer
    int Pending_Amount = 0;
    bool Video_Polling = true;  // the video's outcome is looked for
};

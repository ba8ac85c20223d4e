/*
 * Carries a rewarded video from its offer to its payment. An entry point notes what is pending,
 * video_ seeks the video, and the per-frame poll takes the outcome and either pays chips or takes
 * an hour off the reward timer. The same poll watches for the timer's end, which refills the
 * chances and makes chip videos available again. Balances, chances and the timer live in globals
 * and the store; the object itself remembers only the pending kind and amount and whether an
 * outcome is looked for.
 */
#include "economy/reward_offer.h"

#include <cstdio>

#include "common/globals.h"
#include "common/saved_keys.h"
#include "economy/balances.h"
#include "engine/engine.h"
#include "screen_base/screen_layer.h"
#include "services/ad_network.h"
#include "services/comman_bridge.h"

namespace {

// Two separate numberings: these first two are values of Pending_Kind and decide what a video
// pays, the next two go to Video_Popup_Create and choose the panel. An hour off is 2 in one and 3
// in the other, so they must not be swapped.
constexpr int kChipsVideo = 1;
constexpr int kHourOffVideo = 2;
constexpr int kChipsOffer = 1;
constexpr int kHourOffOffer = 3;
constexpr int kOfferedChips = 100;

CommanBridge& commanBridge() {
    return *CommanBridge::getInstance();
}

// Has to be checked before the time left is used: with nextRewardAdTime at 0 the subtraction gives
// a negative number, which would look like a timer that has just ended.
bool rewardTimerRuns() {
    return nextRewardAdSeconds != 0 && nextRewardAdTime != 0;
}

// Drops below zero once the end has passed; poll and takeHourOff both treat anything under 1 as
// ended.
std::int64_t rewardTimeLeft() {
    return nextRewardAdTime - commanBridge().getCurrentTime();
}

std::string rewardTimeText() {
    return CommanBridge::getSecondsToHoures(rewardTimeLeft());
}

}  // namespace

// The callback captures this object and reads Pending_Amount only when it is called, so it uses
// the latest amount, and the object has to stay at its address while the panel may call back.
// popup_ is built from style_, which therefore must stay declared before it.
RewardOffer::RewardOffer(ScreenLayer& screen, RewardOfferStyle style, RewardOfferHooks hooks)
    : screen_(screen),
      style_(style),
      hooks_(std::move(hooks)),
      video_(screen, VideoOfferStyle{}, [this] {
          createLoddingPanel();
          showRewardAd(Pending_Amount);
      }),
      popup_(screen, style_.popup) {}

void RewardOffer::showAmount(const char* format, int amount) {
    if (hooks_.showRewardAmount) hooks_.showRewardAmount(format, amount);
}

// ---- entry points ----------------------------------------------------------------------------------------

void RewardOffer::showRewardVideoAd(int amount, bool fromVideoButton) {
    // While chances remain the video is a chip video, so a kind chosen earlier in the popup is
    // overwritten. With fixedChipAmount any amount passed in becomes 100.
    if (avalableNoOfChanceToViewVideo > 0) {
        Pending_Amount = style_.fixedChipAmount ? kOfferedChips : amount;
        Pending_Kind = kChipsVideo;
        Video_Popup_Create(kChipsOffer);
        return;
    }
    polling(true);
    if (fromVideoButton) {
        // Form 2 sets the message's text but not whether the message or the coin box is visible,
        // so both are decided here before it opens.
        popup_.showCoinBox(true);
        popup_.showMessage(false);
        showRewardDonePopup(2);
        return;
    }
    // Reached from the popup's buttons when no chances are left. The amount picks the panel: the
    // hour-off button passes 0, which opens offer 3, while 100 opens offer 1. Pending_Kind stays
    // as the button set it.
    Pending_Amount = amount;
    Video_Popup_Create(amount == kOfferedChips ? kChipsOffer : kHourOffOffer);
}

void RewardOffer::showRewardAd(int amount) {
    Pending_Amount = amount;
    video_.requestVideo();
    // Off and on again: the poll starts afresh.
    polling(false);
    polling(true);
}

// ---- the outcome -----------------------------------------------------------------------------------------

void RewardOffer::poll() {
    // With polling off the outcome is not even asked for, yet the timer part further down still
    // runs.
    switch (Video_Polling ? video_.takeOutcome() : VideoOutcome::None) {
        case VideoOutcome::Earned:
            // Turned off before paying, not after: the popup opened by the payment turns polling
            // on again, and a later switch-off would undo that.
            polling(false);
            video_.removeLoddingPanel();
            if (Pending_Kind == kChipsVideo) {
                payChipVideo();
            } else if (Pending_Kind == kHourOffVideo) {
                takeHourOff();
            }
            Chips_Total = engine::store().getInt(saved_key::Chips_Total);
            break;
        case VideoOutcome::Failed:
            // Nothing is paid; the video poll stays off until the next offer turns it on.
            video_.removeLoddingPanel();
            polling(false);
            break;
        case VideoOutcome::None:
            break;
    }

    // Remaining chances also end the frame here. Since endRewardTimer refills them, the timer's
    // end is handled once and not again on the next frame.
    if (!rewardTimerRuns() || avalableNoOfChanceToViewVideo >= 1) return;
    if (rewardTimeLeft() < 1) {
        endRewardTimer();
        // Must follow endRewardTimer, which has just replaced Pending_Amount with
        // earnCoinForVideoShow.
        showAmount("%d", Pending_Amount);
    } else {
        popup_.setTimerText(rewardTimeText());
        if (hooks_.showRewardTime) hooks_.showRewardTime(rewardTimeText());
    }
}

// The chance, the chips and, for the period's last video, the reward timer's start land in the store
// together, so a kill cannot keep one without the others.
void RewardOffer::payChipVideo() {
    useChipVideoChance();
    if (hooks_.showChances) hooks_.showChances(count(avalableNoOfChanceToViewVideo));
    // Tested after the chance has been used: a count that was 1 is 0 by now, which makes this the
    // last video.
    const bool lastOfPeriod = avalableNoOfChanceToViewVideo < 1;
    // For the last video the final argument is false and the timer's start follows directly, so no
    // early return may come between the two.
    addToSavedBalances(Pending_Amount, 0, !lastOfPeriod);
    if (lastOfPeriod) commanBridge().startOrResumeRewardAdTimer();
    if (hooks_.redrawCounts) hooks_.redrawCounts();
    showRewardDonePopup(1);
}

void RewardOffer::takeHourOff() {
    commanBridge().reduceRewardAdTimerHours(1);
    // Measured after the hour is taken off. With 40 minutes left the result falls under 1, so the
    // timer ends here and form 3 opens instead of form 2.
    if (rewardTimeLeft() < 1) {
        endRewardTimer();
        showAmount("+%d", Pending_Amount);
        return;
    }
    // endRewardTimer later copies this into Pending_Amount, so the chip video offered after the
    // timer is for 100.
    earnCoinForVideoShow = kOfferedChips;
    showAmount("+%d", kOfferedChips);
    // Undoes what the video button's path in showRewardVideoAd may have left: the box shown and
    // the message hidden.
    popup_.showCoinBox(false);
    popup_.showMessage(true);
    showRewardDonePopup(2);
}

// The refilled chances are flushed with the timer's stop.
void RewardOffer::endRewardTimer() {
    // An hour-off offer still open is for a timer that is over, and would keep every touch from
    // the popup below.
    if (video_.isOpen()) video_.closePanelAtOnce();
    // The refill comes before the popup, because form 3 chooses its button by the chance count;
    // with the count still at 0 it would offer another hour off.
    refillChipVideoChances();
    commanBridge().stopRewardAdTimer();
    if (hooks_.showChances) hooks_.showChances(count(avalableNoOfChanceToViewVideo));
    Pending_Amount = earnCoinForVideoShow;
    if (hooks_.redrawCounts) hooks_.redrawCounts();
    showRewardDonePopup(3);
}

// ---- the reward popup ------------------------------------------------------------------------------------

void RewardOffer::showRewardDonePopup(int form) {
    // Form 1 reports paid chips, form 2 an hour off or a video button pressed without chances,
    // form 3 the timer's end. The popup keeps its nodes' state between openings, so a form that
    // leaves something unset shows what the last caller chose. Opening comes last, once the
    // contents are in place.
    polling(true);
    if (form == 1 || form == 3) {
        popup_.setChipCount(Chips_Total);
        popup_.setChancesBadge(avalableNoOfChanceToViewVideo);
        popup_.setOfferAmount(Pending_Amount);
    }
    if (form == 1) {
        popup_.setMessage(count(Pending_Amount) + " COINS\nRewarded", {635, 382});
        showAmount("+ %d ", Pending_Amount);
        popup_.showCoinAndLight(true);
        popup_.showMessage(true);
        popup_.placeCoin({450, 380}, 0.7f);
    }
    if (form == 3) {
        popup_.showCoinBox(false);
        popup_.showCoinAndLight(false);
        popup_.setMessage("1 Hour\nReduced!", {564, 391});
    }
    if (form == 1 || form == 3) {
        // The timer of a period whose last video form 1 shows was started with its payment.
        if (avalableNoOfChanceToViewVideo < 1) {
            popup_.offerHourOff();
            popup_.showTimerButton(true);
            popup_.setTimerText(rewardTimeText());
            if (hooks_.showRewardTime) hooks_.showRewardTime(rewardTimeText());
        } else {
            popup_.showCoinBox(false);
            popup_.showTimerButton(false);
            popup_.offerWatchAgain();
        }
    }
    if (form == 2) {
        popup_.showCoinAndLight(false);
        popup_.setMessage("1 Hour\nReduced!", {564, 391});
        if (avalableNoOfChanceToViewVideo < 1) {
            popup_.offerHourOff();
            popup_.showTimerButton(true);
        }
    }
    popup_.open();
}

// ---- touches ---------------------------------------------------------------------------------------------

bool RewardOffer::routeTouch(engine::Vec2 point) {
    // The order decides who gets the touch: an open offer panel first, then the reward popup,
    // which also swallows touches that miss its buttons, and last the loading overlay.
    if (isPoppupOpen) {
        if (video_.isOpen()) video_.touch(point);
        return true;
    }
    if (popup_.isShowing()) {
        const auto button = popup_.buttonAt(point);
        if (button != RewardPopup::Button::None) pressPopupButton(button);
        return true;
    }
    return blocksScreen();
}

void RewardOffer::pressPopupButton(RewardPopup::Button button) {
    playClick();
    screen_.setToucheOff(1.0f);
    popup_.press(button);
    switch (button) {
        case RewardPopup::Button::WatchAgain:
        case RewardPopup::Button::HourOff:
            // Without a connection the popup stays open and the pending kind is untouched, so the
            // player can simply press again.
            if (!commanBridge().isInternetConnected()) {
                commanBridge().showNetworkErrorMessage();
                return;
            }
            // Set before the call below, which replaces it only while chances remain; with none
            // left, poll finds the hour-off kind here.
            Pending_Kind = button == RewardPopup::Button::WatchAgain ? kChipsVideo : kHourOffVideo;
            popup_.hide();
            showRewardVideoAd(button == RewardPopup::Button::WatchAgain ? kOfferedChips : 0, false);
            return;
        case RewardPopup::Button::Close:
            // A video still sought (the timer ended over it) keeps its outcome.
            if (auto* network = AdNetwork::existing(); network && !video_.awaitingVideo()) {
                network->rewardAdStatus = -1;
            }
            popup_.hide();
            return;
        case RewardPopup::Button::None:
            return;
    }
}

void RewardOffer::dump(engine::Json& out) const {
    out["Pending_Kind"] = Pending_Kind;
    out["Pending_Amount"] = Pending_Amount;
    out["Video_Polling"] = Video_Polling;
    video_.dump(out);
    popup_.dump(out);
}

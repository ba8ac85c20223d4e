/*
 * Shows an offer panel, passes an accepted offer to the owner's callback, and tracks the video
 * request that follows. Video_Popup_Create() opens the panel, and touch() either cancels it or
 * closes it and calls onWatchNow_. requestVideo() then marks the request as this screen's own, and
 * the owner polls takeOutcome() for the result. The global isPoppupOpen is set and cleared along
 * with Offer_Panel_Open, so each way of closing has to clear both. The loading overlay is separate
 * from the panel and follows the style's choice of one overlay per video or a single hidden one.
 */
#include "economy/video_offer.h"

#include "common/globals.h"
#include "engine/action.h"
#include "engine/log.h"
#include "screen_base/button_actions.h"
#include "screen_base/screen_layer.h"
#include "services/ad_network.h"

namespace {

constexpr int kOverlayTag = 1234;
constexpr int kPerVideoOverlayDepth = 5100;
constexpr int kWheelOverlayDepth = 51000;
constexpr engine::Color4 kWheelOverlayVeil{0, 0, 0, 100};

const char* const kOfferTexts[4] = {
    "",
    "Watch rewarded ads and get 100 chips FREE!",
    "Watch rewarded ads and get 1 spin FREE!",
    "Watch rewarded ads to reduce 1 hour time!",
};

}  // namespace

// Valid offers are 1 to 3, the indices of kOfferTexts after entry 0. A call with 0 or 4 is logged
// and gets entry 0, so a new text needs both the table and this range extended.
const char* VideoOffer::offerText(int offer) {
    if (offer < 1 || offer > 3) {
        engine::log("video offer: no offer text %d; showing none", offer);
        return kOfferTexts[0];
    }
    return kOfferTexts[offer];
}

VideoOffer::VideoOffer(ScreenLayer& screen, VideoOfferStyle style, std::function<void()> onWatchNow)
    : screen_(screen), style_(style), onWatchNow_(std::move(onWatchNow)) {}

void VideoOffer::Video_Popup_Create(int offer) {
    using namespace engine::act;
    isPoppupOpen = true;
    Offer_Panel_Open = true;
    // Closing leaves the old panel layer in the tree at scale 0, so it is removed here before the
    // member is overwritten. The dim is usually null by now, because closing gives it up.
    if (Offer_Panel_Layer) Offer_Panel_Layer->removeFromParent();
    if (Offer_Dim) Offer_Dim->removeFromParent();
    Offer_Dim = addViewCover(&screen_, kDimColor, "Offer_Dim", style_.panelDepth);
    Offer_Panel_Layer = addDesignLayer(&screen_, "Offer_Panel_Layer", style_.panelDepth);
    Offer_Panel_Layer->setScale(0);
    addSprite(Offer_Panel_Layer, "Video_Penal.png", {568, 320}, "Offer_Panel_Image")->setScale(1.5f);
    Offer_Cancel_Button = addSprite(Offer_Panel_Layer, "Video_Cancel_Btn.png", {876, 460}, "Offer_Cancel_Button");
    auto text = engine::Label::createWithTTF(offerText(offer), kEconomyFont, 40, 500, engine::TextAlign::Center);
    text->setPosition({585, 375});
    text->setName("Offer_Text");
    text->enableShadow(kShadowColor, {-2, 0});
    Offer_Text_Label = Offer_Panel_Layer->addChild(std::move(text));
    Watch_Now_Button = addSprite(Offer_Panel_Layer, "Watch_Now_Btn.png", {560, 245}, "Watch_Now_Button");
    Offer_Panel_Layer->runAction(easeElasticInOut(scaleTo(0.2f, 1.0f), 0.3f));
}

// Call this only while the panel is open: the buttons and Offer_Dim are used without a null test,
// and both ways of closing set Offer_Dim to null.
void VideoOffer::touch(engine::Vec2 point) {
    using namespace engine::act;
    if (isHit(Offer_Cancel_Button, point)) {
        playClick();
        screen_.setToucheOff(1.0f);
        Offer_Cancel_Button->runAction(pressSquash());
        closePanelAtOnce();
    } else if (isHit(Watch_Now_Button, point)) {
        playClick();
        screen_.setToucheOff(1.0f);
        Watch_Now_Button->runAction(pressSquash());
        // The panel waits 0.5 s, longer than the 0.2 s opening, so the two scale actions do not
        // overlap. It shrinks from 0.5 to 0.8 s, and the dim goes at 0.7 s.
        Offer_Panel_Layer->runAction(sequence(delay(0.5f), scaleTo(0.3f, 0)));
        Offer_Dim->runAction(sequence(delay(0.7f), removeSelf()));
        // Dropping the pointer now keeps a panel opened within those 0.7 s from removing the same
        // node a second time.
        Offer_Dim = nullptr;  // it removes itself
        isPoppupOpen = false;
        Offer_Panel_Open = false;
        // Called last, with both flags already cleared, so the callback finds the panel closed
        // although it is still visible on screen.
        onWatchNow_();
    }
}

void VideoOffer::closePanelAtOnce() {
    isPoppupOpen = false;
    Offer_Panel_Open = false;
    Offer_Panel_Layer->setScale(0);
    if (Offer_Dim) Offer_Dim->runAction(engine::act::removeSelf());
    Offer_Dim = nullptr;
}

void VideoOffer::leaveScreen() {
    // The global flag is cleared only if this panel set it; a flag set by another popup is left
    // alone.
    if (Offer_Panel_Open) isPoppupOpen = false;
    Offer_Panel_Open = false;
}

void VideoOffer::createLoddingPanel() {
    // Only the per-video style replaces an existing overlay. With overlayBuiltOnce a second call
    // would add another one and lose the pointer to the first, so that style must call this once.
    if (Loading_Overlay && !style_.overlayBuiltOnce) removeLoddingPanel();
    const bool wheel = style_.overlayBuiltOnce;
    Loading_Overlay = addViewCover(&screen_, wheel ? kWheelOverlayVeil : engine::Color4{0, 0, 0, 0},
                                   "Loading_Overlay", wheel ? kWheelOverlayDepth : kPerVideoOverlayDepth);
    Loading_Overlay->setTag(kOverlayTag);
    if (!wheel) addSprite(Loading_Overlay, "BG_BLACK.png", viewCentre(), "Loading_Black")->setScale(BackgroundScale);
    auto* box = addSprite(Loading_Overlay, "MN_Loading_bg.png", viewCentre(), "Loading_Box");
    const auto size = box->contentSize();
    addSprite(box, "MN_Loading_0.png", {size.width / 2, size.height / 2}, "Loading_Wheel")
        ->runAction(spinForever(1.0f));
    // Measured from the box: for one 120 wide and 50 high the dots sit at x 100, y -50, below its
    // lower edge.
    addSprite(box, "MN_Loading_1.png", {size.width / 1.2f, -size.height}, "Loading_Dots")
        ->runAction(framesForever(
            {"MN_Loading_1.png", "MN_Loading_2.png", "MN_Loading_3.png", "MN_Loading_4.png"}, 0.5f));
    if (wheel) Loading_Overlay->setVisible(false);
}

void VideoOffer::showLoddingPanel() {
    if (Loading_Overlay) Loading_Overlay->setVisible(true);
}

void VideoOffer::hideLoddingPanel() {
    if (Loading_Overlay) Loading_Overlay->setVisible(false);
}

void VideoOffer::removeLoddingPanel() {
    if (!Loading_Overlay) return;
    Loading_Overlay->stopAllActions();
    Loading_Overlay->removeFromParent();
    // Cleared so that a second removal, or a later show or hide, does nothing.
    Loading_Overlay = nullptr;
}

void VideoOffer::requestVideo() {
    // Set before the call, so an outcome that arrives during it still counts as asked for.
    awaiting_ = true;
    AdNetwork::getInstance()->showRewardAd();
}

VideoOutcome VideoOffer::takeOutcome() {
    // Nothing can have been asked before the mediator exists; polling must not create it.
    auto* network = AdNetwork::existing();
    if (!network) return VideoOutcome::None;
    const int status = network->rewardAdStatus;
    if (status != 1 && status != 2) return VideoOutcome::None;
    // Marked handled before the ownership test, so an outcome nobody here asked for is used up
    // too. With status 1 and awaiting_ set, the first call returns Earned; the next one reads -1
    // and returns None.
    network->rewardAdStatus = -1;
    if (!awaiting_) {
        engine::log("video offer: an outcome (%d) this screen did not ask for; nothing paid", status);
        return VideoOutcome::None;
    }
    awaiting_ = false;
    engine::log("video offer: the video this screen asked for ended with rewardAdStatus %d", status);
    return status == 1 ? VideoOutcome::Earned : VideoOutcome::Failed;
}

void VideoOffer::dump(engine::Json& out) const {
    out["Offer_Panel_Open"] = Offer_Panel_Open;
    out["Awaiting_Video"] = awaiting_;
    out["Offer_Panel_Layer"] = dumpNode(Offer_Panel_Layer);
    out["Offer_Cancel_Button"] = dumpNode(Offer_Cancel_Button);
    out["Watch_Now_Button"] = dumpNode(Watch_Now_Button);
    out["Offer_Text"] = dumpLabel(Offer_Text_Label);
    out["Loading_Overlay"] = dumpNode(Loading_Overlay);
}

// The video offer panel ("Watch rewarded ads and get ..."), the loading overlay shown while a video
// is sought, and the request itself: the part of the rewarded-video family every offer screen has.
// A screen layer owns one and forwards its touches to it while the panel is open.
//
// The request is remembered: only the screen that asked for a video acts on its outcome, and only
// once. A screen that finds an outcome it did not ask for (the spin wheel closed while its video was
// sought) marks it handled and pays nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/json.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class ScreenLayer;

struct VideoOfferStyle {
    int panelDepth = 250;
    // The wheel builds its overlay once, hidden, over a lighter veil and without the black backdrop;
    // the chip screens build one per video and remove it with the result.
    bool overlayBuiltOnce = false;
};

// What the outcome of a request was, once it is known.
enum class VideoOutcome { None, Earned, Failed };

class VideoOffer {
public:
    // `onWatchNow` runs after the watch-now button has closed the panel.
    VideoOffer(ScreenLayer& screen, VideoOfferStyle style, std::function<void()> onWatchNow);

    // Builds and opens the panel with offer text n (1 chips, 2 a spin, 3 an hour off).
    void Video_Popup_Create(int offer);
    // The per-video overlay: built and shown. On the wheel: built once, hidden.
    void createLoddingPanel();
    void showLoddingPanel();
    void hideLoddingPanel();
    // The per-video overlay goes: its actions stop and it is removed.
    void removeLoddingPanel();

    bool isOpen() const { return Offer_Panel_Open; }
    // The panel goes at once, as by its cancel button without the press.
    void closePanelAtOnce();
    // A touch while the panel is open: its two buttons and nothing else.
    void touch(engine::Vec2 point);
    // The screen is closing: an open panel must not leave isPoppupOpen set for the screen below.
    void leaveScreen();

    // Asks the mediator for a video; the outcome belongs to this screen.
    void requestVideo();
    bool awaitingVideo() const { return awaiting_; }
    // Earned or Failed once, when the video this screen asked for has its outcome (the status is
    // then marked handled); None while it is sought or when nothing was asked.
    VideoOutcome takeOutcome();

    // Offer_Panel_Open, Awaiting_Video and the panel's and overlay's nodes.
    void dump(engine::Json& out) const;

    static const char* offerText(int offer);

private:
    ScreenLayer& screen_;
    VideoOfferStyle style_;
    std::function<void()> onWatchNow_;
    bool awaiting_ = false;

    bool Offer_Panel_Open = false;
    engine::ColorLayer* Offer_Dim = nullptr;
    engine::Layer* Offer_Panel_Layer = nullptr;
    engine::Sprite* Offer_Cancel_Button = nullptr;
    engine::Sprite* Watch_Now_Button = nullptr;
    engine::Label* Offer_Text_Label = nullptr;
    engine::ColorLayer* Loading_Overlay = nullptr;
};

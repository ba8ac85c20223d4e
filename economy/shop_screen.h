// The chip shop: chips for rewarded videos (100 a video, seven a period, then the hour-off videos
// while the 3-hour reward timer runs). Pushed over the screen that opened it; closing sets
// Chips_Bool so that screen redraws its chips.
#pragma once

#include <memory>

#include "economy/reward_offer.h"
#include "screen_base/screen_layer.h"

class Shop_Screen : public ScreenLayer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init();

    // ---- the rewarded-video family ----------------------------------------------------------------------
    void showRewardVideoAd(int amount, bool fromVideoButton) { Offer.showRewardVideoAd(amount, fromVideoButton); }
    void Video_Popup_Create(int offer) { Offer.Video_Popup_Create(offer); }
    void createLoddingPanel() { Offer.createLoddingPanel(); }
    void showRewardAd(int amount) { Offer.showRewardAd(amount); }
    void createRewardDonePopup() { Offer.createRewardDonePopup(); }
    void showRewardDonePopup(int form) { Offer.showRewardDonePopup(form); }

    void update(float dt) override;
    std::string_view typeName() const override { return "Shop_Screen"; }
    void dumpState(nlohmann::json& out) const override;

protected:
    void onTouchDown(engine::Vec2 point) override;
    void onBackKey() override;

private:
    void buildRows();
    void close();
    void redrawChips();

    RewardOffer Offer{*this, shopStyle(), hooks()};
    static RewardOfferStyle shopStyle();
    RewardOfferHooks hooks();

    engine::Layer* Content_Layer = nullptr;
    engine::Sprite* Free_Chips_Picture = nullptr;
    engine::Label* Free_Chips_Amount = nullptr;
    engine::Sprite* Price_Panel = nullptr;
    engine::Sprite* Watch_Button = nullptr;
    engine::Sprite* Close_Button = nullptr;
    engine::Sprite* Chips_Panel = nullptr;
    engine::Sprite* Chip_Icon = nullptr;
    engine::Label* Chip_Count = nullptr;
};

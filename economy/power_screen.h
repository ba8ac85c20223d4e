// The power pack screen: five packs of powers bought with chips at once; without the chips the chip
// shop opens over it. Pushed over its opener; closing sets Power_bool so that screen redraws.
#pragma once

#include <memory>

#include "screen_base/screen_layer.h"

class Power_Screen : public ScreenLayer {
public:
    struct Pack {
        int powers;
        int price;
        const char* countText;
        const char* priceText;
    };
    // Top to bottom. The fifth pack gives and charges what its texts show.
    static constexpr Pack kPacks[5] = {{1, 1000, "1X", "1000"},
                                       {3, 3000, "3X", "3000"},
                                       {6, 6000, "6X", "6000"},
                                       {9, 9000, "9X", "9000"},
                                       {14, 14000, "14X", "14000"}};

    static std::unique_ptr<engine::Scene> createScene();
    bool init();

    // While the chip shop is over this screen: redraws the chips once it has closed.
    void Update_Coin();

    std::string_view typeName() const override { return "Power_Screen"; }
    void dumpState(nlohmann::json& out) const override;

protected:
    void onTouchDown(engine::Vec2 point) override;
    void onBackKey() override;

private:
    void pressBuy(int pack);
    void showBought(int pack);
    void close();

    engine::Layer* Content_Layer = nullptr;
    engine::Sprite* Pack_Panel[5] = {};
    engine::Label* Pack_Count_Text[5] = {};
    engine::Sprite* Buy_Button[5] = {};
    engine::Label* Pack_Price_Text[5] = {};
    engine::Sprite* Close_Button = nullptr;
    engine::Sprite* Chips_Panel = nullptr;
    engine::Sprite* Chip_Icon = nullptr;
    engine::Label* Chip_Count = nullptr;
};

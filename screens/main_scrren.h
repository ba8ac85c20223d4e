// The home screen: title, play, the sound switch, the maker's other games and social page, and coins
// falling in the background. Play leads to mode selection; the back key asks the host whether to quit.
#pragma once

#include <memory>
#include <vector>

#include "engine/events.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class Main_Scrren : public engine::Layer {
  public:
    static std::unique_ptr<engine::Scene> createScene();

    bool init();

    // ---- scheduled steps ---------------------------------------------------------------------------
    void first_effect();
    void Go_Effect();
    void touch_true();
    void Coin_Animation();

    void onTouchesBegan(const std::vector<engine::Touch>& touches);
    void onKeyReleased(engine::KeyCode key);

    std::string_view typeName() const override { return "Main_Scrren"; }
    void dumpState(nlohmann::json& out) const override;

  private:
    // Sets the lock and clears it again after `seconds`.
    void lockFor(float seconds);
    void pressSound();
    void pressPlay();
    void pressMoreGames();
    void pressSocial();
    void pressTitle();
    // Every falling coin that is still on the screen (they remove themselves below the view).
    int fallingCoins() const;

    engine::Sprite* Background = nullptr;
    engine::Sprite* Title = nullptr;
    engine::Sprite* Play_Button = nullptr;
    engine::Sprite* Play_Glow = nullptr;
    engine::Sprite* Sound_Button = nullptr;
    engine::Sprite* Sound_Glow = nullptr;
    engine::Sprite* More_Games_Button = nullptr;
    engine::Sprite* Social_Button = nullptr;
    engine::Sprite* More_Games_Glow = nullptr;
    engine::Sprite* Coin_Heap = nullptr;
    engine::ParticleSystem* Burst = nullptr;
    bool Touch_Lock = false;  // while set, touches do nothing
    int Chosen_Action = 0;    // 1 play, 2 more games, 3 social page
};

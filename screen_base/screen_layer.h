// What the economy screens share: a layer with an all-at-once touch listener and a back-key
// listener, the screens' touch lock, the view mapping of design points, node creation helpers, the
// hit test and the dump of nodes.
#pragma once

#include <string>

#include "engine/events.h"
#include "engine/json.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "screen_base/looks.h"

inline constexpr char kEconomyFont[] = "adventpro.ttf";
inline constexpr engine::Color4 kBrownTextColor{168, 82, 32, 255};
inline constexpr engine::Color4 kCountdownColor{119, 21, 0, 255};

// A design point mapped to the view: x scaled by the view width over 1136, y by its height over 640.
engine::Vec2 viewPoint(float x, float y);
// The middle of the view.
engine::Vec2 viewCentre();

// A node is hit when the touch (world space) lies in its content rectangle as drawn, whatever its
// parents' offsets and scales; a node at scale 0 is never hit.
bool isHit(const engine::Node* node, engine::Vec2 worldPoint);

void playClick();

engine::Sprite* addSprite(engine::Node* parent, const std::string& image, engine::Vec2 position,
                          const std::string& name, int zOrder = 0);
engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 position,
                        const std::string& name, int zOrder = 0);
// A layer spanning the design area, placed at the game layer's offset, so its children use plain
// design points.
engine::Layer* addDesignLayer(engine::Node* parent, const std::string& name, int zOrder);
// A colour layer over the whole view.
engine::ColorLayer* addViewCover(engine::Node* parent, engine::Color4 color, const std::string& name,
                                 int zOrder);

// Turns 360 degrees every `secondsPerTurn`, for ever.
engine::ActionPtr spinForever(float secondsPerTurn);
// Shows the frames one after another, `secondsPerFrame` each, for ever.
engine::ActionPtr framesForever(std::vector<std::string> frames, float secondsPerFrame);

// "%d" in one place.
std::string count(int value);

engine::Json dumpNode(const engine::Node* node);
engine::Json dumpLabel(const engine::Label* label);

// A screen of the economy: one layer in a scene of its own, pushed over its opener.
class ScreenLayer : public engine::Layer {
public:
    // Touches off now, back on after `seconds`; a pending re-enable is cancelled first.
    void setToucheOff(float seconds);
    // Touches back on (enabled exactly when `elapsed` is not 0, as the scheduler passes it).
    void setTouche(float elapsed);
    bool acceptsTouches() const { return Touch_Listener && Touch_Listener->isEnabled(); }
    // Pops this screen's scene, once: a back key in the same frame as a close button must not pop
    // the screen below as well. False when it was popped already.
    bool popScreen();

protected:
    // Builds both listeners; touches go to onTouchDown (first touch, world space), the back key to
    // onBackKey.
    void addListeners();
    virtual void onTouchDown(engine::Vec2 point) = 0;
    virtual void onBackKey() = 0;

    engine::TouchListener* Touch_Listener = nullptr;
    engine::KeyListener* Key_Listener = nullptr;

private:
    bool popped_ = false;
};

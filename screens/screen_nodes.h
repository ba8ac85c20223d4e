// What the menu screens share: the view mapping of design points, node creation with the names that
// automation uses, the bounding-box hit test, the looks of the menu texts and the dump of a node.
#pragma once

#include <string>

#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/json.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace screens {

inline constexpr char kFont[] = "adventpro.ttf";
inline constexpr engine::Color4 kWhite{255, 255, 255, 255};
// The dark red-brown of the menu texts and outlines.
inline constexpr engine::Color4 kBrown{119, 21, 0, 255};
inline constexpr char kTapSound[] = "tap button.mp3";
inline constexpr char kClickSound[] = "Button_Click.mp3";

// A design point of the 1136 x 640 layout placed on the visible area: x scaled by the view's width
// over 1136, y by its height over 640.
engine::Vec2 viewPoint(float x, float y);
// The centre of the visible area.
engine::Vec2 viewCentre();

// "Level_Box[2]": the field's name with a 1-based index.
std::string indexedName(const std::string& field, int index);

engine::Sprite* addSprite(engine::Node* parent, const std::string& image, engine::Vec2 position,
                          const std::string& name, int zOrder = 0);
engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 position,
                        const std::string& name, int zOrder = 0);
// The chip and power counts: white with a white shadow one point to the left.
engine::Label* addCountLabel(engine::Node* parent, const std::string& text, engine::Vec2 position,
                             const std::string& name);

// True when the world point lies in the node's bounding box (in its parent's space).
bool isHit(const engine::Node* node, engine::Vec2 worldPoint);

// Nodes in dumps: engine::describeNode, labels with their "text"; null for a missing node.
engine::Json describe(const engine::Node* node);
engine::Json describe(const engine::Label* label);

// The menus' press bounce: scale to 0.9 over 0.2 s and back to 1.0 over 0.2 s.
engine::ActionPtr pressBounce();

// Plays one of the screens' effects (one-shot).
void playEffect(const char* name);

}  // namespace screens

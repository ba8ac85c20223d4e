// What the menu screens share: node names with indexes, the looks of the menu texts and the dump
// of a node.
#pragma once

#include <string>

#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/json.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "screen_base/node_names.h"
#include "screen_base/screen_layer.h"

namespace screens {

inline constexpr engine::Color4 kWhite{255, 255, 255, 255};
// The dark red-brown of the menu texts and outlines.
inline constexpr engine::Color4 kBrown{119, 21, 0, 255};
inline constexpr char kTapSound[] = "tap button.mp3";
inline constexpr char kClickSound[] = "Button_Click.mp3";

// The view mapping, node creation and the hit test are the economy screens' own (one of each).
using ::addLabel;
using ::addSprite;
using ::isHit;
using ::viewCentre;
using ::viewPoint;

// "Level_Box[2]": the field's name with a 1-based index, as the table names its nodes.
using ::indexedName;

// The chip and power counts: white with a white shadow one point to the left.
engine::Label* addCountLabel(engine::Node* parent, const std::string& text, engine::Vec2 position,
                             const std::string& name);

// Nodes in dumps: engine::describeNode, labels with their "text"; null for a missing node.
engine::Json describe(const engine::Node* node);
engine::Json describe(const engine::Label* label);

// The menus' press bounce: scale to 0.9 over 0.2 s and back to 1.0 over 0.2 s.
engine::ActionPtr pressBounce();

// Plays one of the screens' effects (one-shot).
void playEffect(const char* name);

}  // namespace screens

/*
 * Gives the menu screens their count labels, press bounce, effect playback and node dumps,
 * building on the shared helpers of the screen layer.
 */
#include "screen_base/screen_nodes.h"

#include "common/globals.h"
#include "engine/audio.h"
#include "engine/engine.h"

namespace screens {

engine::Label* addCountLabel(engine::Node* parent, const std::string& text, engine::Vec2 position,
                             const std::string& name) {
    auto* label = addLabel(parent, text, 30, position, name);
    label->setTextColor(kWhite);
    label->enableShadow(kWhite, {-1, 0});
    return label;
}

engine::Json describe(const engine::Node* node) {
    return node ? engine::describeNode(node) : engine::Json(nullptr);
}

engine::Json describe(const engine::Label* label) {
    // The cast picks the Node overload; without it this function would call itself for ever.
    engine::Json out = describe(static_cast<const engine::Node*>(label));
    if (label) out["text"] = label->string();
    return out;
}

engine::ActionPtr pressBounce() {
    using namespace engine::act;
    // Takes 0.4 s in all, so a scene change that should let the bounce be seen has to wait at
    // least that long.
    return sequence(scaleTo(0.2f, 0.9f), scaleTo(0.2f, 1.0f));
}

void playEffect(const char* name) {
    engine::audio().playEffect(name);
}

}  // namespace screens

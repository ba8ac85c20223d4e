/*
 * Builds a new scale action on each call; both press sequences finish at scale 1.0, whatever scale
 * the node had before.
 */
#include "screen_base/button_actions.h"

engine::ActionPtr pressSquash() {
    using namespace engine::act;
    return sequence(scaleTo(0.1f, 0.9f, 1.0f), scaleTo(0.1f, 1.0f, 0.9f), scaleTo(0.1f, 1.0f));
}

engine::ActionPtr pressPulse() {
    using namespace engine::act;
    return sequence(scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1.1f), scaleTo(0.1f, 1.0f));
}

engine::ActionPtr boosterPulse() {
    using namespace engine::act;
    // One cycle lasts 5 s: 2 s of rest, then three pulses of 1 s each.
    return repeatForever(
        sequence(delay(2.0f), repeat(sequence(scaleTo(0.5f, 0.9f), scaleTo(0.5f, 1.0f)), 3)));
}

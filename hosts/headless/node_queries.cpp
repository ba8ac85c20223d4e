/*
 * Two tree walks that stop at the first deciding node: visibility climbs the parents, the listener
 * search goes down depth first.
 */
#include "hosts/headless/node_queries.h"

#include "engine/events.h"
#include "engine/node.h"

// A null node counts as visible, since the loop never runs.
bool visibleInTree(const engine::Node* node) {
    for (; node; node = node->parent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool anyTouchListenerEnabled(const engine::Node* node) {
    for (const auto& listener : node->touchListeners()) {
        if (listener->isEnabled()) return true;
    }
    for (const auto* child : node->children()) {
        if (anyTouchListenerEnabled(child)) return true;
    }
    return false;
}

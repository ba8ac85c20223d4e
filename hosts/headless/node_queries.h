// What the headless host asks of a screen's nodes when it looks for something to tap.
#pragma once

namespace engine {
class Node;
}

// True when the node and every node above it are visible.
bool visibleInTree(const engine::Node* node);
// True when some node of the subtree has a touch listener switched on: the screen takes touches.
bool anyTouchListenerEnabled(const engine::Node* node);

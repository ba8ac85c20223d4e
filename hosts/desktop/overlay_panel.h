// The host's own modal panels (the desktop's dialogs and its demo video), drawn with the engine in
// the host overlay so they look like part of the game: the view dimmed, a wood panel with a gold
// frame popping out of the middle, texts in the game's font, gold-framed green buttons. The game
// never sees them, and while one is open the overlay keeps every touch and the back key from it.
//
// A touch that goes down and comes up on the same button presses it; the back key runs the panel's
// back action, when it has one. When panels stack, only the one opened last answers. Press and
// back actions may close the panel (and so destroy the buttons) from inside.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/node.h"

class OverlayPanel {
  public:
    // Opens a panel of `size` design points in the middle of the visible area, over a dimming layer
    // of alpha `dim`, in `overlay` (the engine's host overlay, which owns the nodes).
    OverlayPanel(engine::Node& overlay, engine::Size size, std::uint8_t dim);
    // Closes the panel.
    ~OverlayPanel();
    OverlayPanel(const OverlayPanel&) = delete;
    OverlayPanel& operator=(const OverlayPanel&) = delete;

    // A text centred at `offset` from the panel's centre (design points); `lineWidth` 0 = one line.
    engine::Label* addText(const std::string& text, float points, engine::Vec2 offset, float lineWidth = 0);
    // A button of `size` centred at `offset` from the panel's centre.
    engine::Node* addButton(const std::string& text, engine::Vec2 offset, engine::Size size,
                            std::function<void()> press);
    void setBackAction(std::function<void()> back) { back_ = std::move(back); }
    // The panel's node, centred in the view and turning about its middle: extra content goes here,
    // placed relative to the centre, and per-frame work can be scheduled on it.
    engine::Node& panel() { return *panel_; }

  private:
    struct Button {
        engine::Node* node;
        std::function<void()> press;
    };
    // The button under a touch (world design points), or -1.
    int buttonAt(engine::Vec2 world) const;
    bool isFrontMost() const;
    void attachInput();

    engine::Node* root_ = nullptr;   // the dimming layer; owned by the overlay
    engine::Node* panel_ = nullptr;  // owned by root_
    std::vector<Button> buttons_;
    std::function<void()> back_;
    int pressed_ = -1;  // the button a touch went down on
};

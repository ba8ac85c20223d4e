/*
 * Builds a modal panel as a small tree of engine nodes and turns touches and the back key into
 * calls of the stored actions. The constructor hangs a dimming layer, root_, in the overlay, puts
 * the panel node on it and attaches the input; texts and buttons are then added to the panel node.
 * A touch's button index is kept in pressed_ from press to release. The nodes belong to the tree,
 * so the pointers held here are valid only until the destructor removes root_.
 */
#include "hosts/desktop/overlay_panel.h"

#include <utility>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/events.h"
#include "engine/scene.h"

namespace {

// The game's look: its font, a gold frame, dark wood, the warm text colour of the table.
constexpr char kFont[] = "adventpro.ttf";
constexpr engine::Color4 kGold{222, 170, 64, 255};
constexpr engine::Color4 kWood{86, 48, 26, 255};
constexpr engine::Color4 kButtonGreen{38, 112, 52, 255};
constexpr engine::Color4 kWarmText{255, 227, 187, 255};
constexpr engine::Color4 kTextShadow{10, 10, 10, 255};
constexpr float kFrameWidth = 6;
constexpr float kButtonFrameWidth = 3;
// How the game's modal panels open: from scale 0 with an elastic ease.
constexpr float kPopSeconds = 0.2f;
constexpr float kPopPeriod = 0.3f;

// A rectangle of `fill` inside a frame of `frame`, placed by its bottom-left corner.
std::unique_ptr<engine::ColorLayer> framedRectangle(engine::Size size, float border, engine::Color4 frame,
                                                    engine::Color4 fill) {
    // The inner rectangle loses the border on both sides: a 200 x 60 button with a border of 3
    // gets a 194 x 54 fill at (3, 3).
    auto outer = engine::ColorLayer::create(frame, size);
    auto inner = engine::ColorLayer::create(fill, {size.width - 2 * border, size.height - 2 * border});
    inner->setPosition(border, border);
    outer->addChild(std::move(inner));
    return outer;
}

}  // namespace

OverlayPanel::OverlayPanel(engine::Node& overlay, engine::Size size, std::uint8_t dim) {
    const engine::Size view = engine::view().visibleSize();
    root_ = overlay.addChild(engine::ColorLayer::create({0, 0, 0, dim}, view));

    // Children are placed relative to the panel's centre; the panel scales about it.
    panel_ = root_->addChild(std::make_unique<engine::Node>(), 1);
    // The panel node's origin sits at the middle of the view, so a child at (0, 0) is in the
    // panel's centre.
    panel_->setPosition(view.width / 2, view.height / 2);
    auto frame = framedRectangle(size, kFrameWidth, kGold, kWood);
    // The frame is placed by its bottom-left corner, so it moves back by half its size: a 600 x
    // 400 panel puts it at (-300, -200).
    frame->setPosition(-size.width / 2, -size.height / 2);
    panel_->addChild(std::move(frame));
    panel_->setScale(0);
    panel_->runAction(engine::act::easeElasticInOut(engine::act::scaleTo(kPopSeconds, 1), kPopPeriod));
    attachInput();
}

OverlayPanel::~OverlayPanel() {
    // The panel node, the buttons and both input listeners hang on root_, so removing it takes
    // them all out of the overlay together.
    root_->removeFromParent();
}

engine::Label* OverlayPanel::addText(const std::string& text, float points, engine::Vec2 offset,
                                     float lineWidth) {
    auto label = engine::Label::createWithTTF(text, kFont, points, lineWidth, engine::TextAlign::Center);
    label->setTextColor(kWarmText);
    label->enableShadow(kTextShadow, {2, -2});
    label->setPosition(offset);
    return panel_->addChild(std::move(label), 2);
}

engine::Node* OverlayPanel::addButton(const std::string& text, engine::Vec2 offset, engine::Size size,
                                      std::function<void()> press) {
    auto button = framedRectangle(size, kButtonFrameWidth, kGold, kButtonGreen);
    button->setPosition(offset.x - size.width / 2, offset.y - size.height / 2);
    // The text is half as high as the button, so a button 60 high gets 30 point letters.
    auto label = engine::Label::createWithTTF(text, kFont, size.height * 0.5f);
    label->setTextColor(kWarmText);
    label->enableShadow(kTextShadow, {2, -2});
    // The label is a child of the button and is measured from the button's bottom-left corner, not
    // from the panel's centre.
    label->setPosition(size.width / 2, size.height / 2);
    button->addChild(std::move(label));
    engine::Node* node = panel_->addChild(std::move(button), 3);
    // Entries are only ever appended, so an index kept in pressed_ stays valid while the panel
    // lives.
    buttons_.push_back({node, std::move(press)});
    return node;
}

int OverlayPanel::buttonAt(engine::Vec2 world) const {
    // Bounding boxes are in the panel's coordinates, so the touch is converted first. Hidden
    // buttons are passed over, and where two overlap the one added first wins.
    const engine::Vec2 local = panel_->convertToNodeSpace(world);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].node->isVisible() && buttons_[i].node->boundingBox().contains(local)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Panels may stack (the exit question over the demo video): only the one added last answers.
bool OverlayPanel::isFrontMost() const {
    const auto& panels = root_->parent()->children();
    return !panels.empty() && panels.back() == root_;
}

void OverlayPanel::attachInput() {
    auto touches = std::make_unique<engine::TouchListener>();
    touches->onTouchesBegan = [this](const std::vector<engine::Touch>& t) {
        // An empty touch list, or a panel covered by another, stores -1, which makes the matching
        // release do nothing.
        pressed_ = t.empty() || !isFrontMost() ? -1 : buttonAt(t.front().location);
        if (pressed_ >= 0) buttons_[static_cast<std::size_t>(pressed_)].node->setScale(0.95f);
    };
    touches->onTouchesEnded = [this](const std::vector<engine::Touch>& t) {
        // pressed_ is cleared before the action runs, because the object may be gone once the
        // action returns.
        const int down = std::exchange(pressed_, -1);
        if (down < 0) return;
        // Full size is restored before the hit test below, so the release is tested against the
        // whole button and not the shrunken one.
        buttons_[static_cast<std::size_t>(down)].node->setScale(1);
        if (!t.empty() && buttonAt(t.front().location) == down) {
            // A copy: the press may close the panel and destroy this object.
            auto press = buttons_[static_cast<std::size_t>(down)].press;
            if (press) press();
        }
    };
    root_->addTouchListener(std::move(touches));

    auto keys = std::make_unique<engine::KeyListener>();
    keys->onKeyReleased = [this](engine::KeyCode key) {
        if (key != engine::KeyCode::Back || !back_ || !isFrontMost()) return;
        // Run from a copy, since the action may destroy the panel and back_ with it.
        auto back = back_;
        back();
    };
    root_->addKeyListener(std::move(keys));
}

/*
 * Creates and places nodes, tests touches against them and runs the input of a ScreenLayer. The
 * add helpers hand each new node to its parent and return a plain pointer, which is good only
 * while the parent keeps the child. addListeners has to run before the touch lock is used, because
 * setToucheOff and setTouche work on the listener it creates. From then on touches and the back
 * key reach the subclass through its two handlers, until popScreen removes the scene.
 */
#include "screen_base/screen_layer.h"

#include "common/globals.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"

engine::Vec2 viewPoint(float x, float y) {
    // With a 1136 by 640 screenSize, (568, 320) lands on viewCentre() for any view size.
    return {x * ViewResolutionSize.width / screenSize.width, y * ViewResolutionSize.height / screenSize.height};
}

engine::Vec2 viewCentre() {
    return {ViewResolutionSize.width / 2, ViewResolutionSize.height / 2};
}

bool isHit(const engine::Node* node, engine::Vec2 worldPoint) {
    if (!node || node->scaleX() == 0 || node->scaleY() == 0) return false;
    // Walks up to the root, because a node under a hidden or zero-scaled parent is not on screen
    // although its own flags look normal.
    for (const auto* n = node; n; n = n->parent()) {
        if (!n->isVisible() || n->scaleX() == 0 || n->scaleY() == 0) return false;
    }
    const auto size = node->contentSize();
    return engine::transformRect({0, 0, size.width, size.height}, node->nodeToWorldTransform())
        .contains(worldPoint);
}

void playClick() {
    engine::audio().playEffect("Button_Click.mp3");
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& image, engine::Vec2 position,
                          const std::string& name, int zOrder) {
    auto sprite = engine::Sprite::create(image);
    sprite->setPosition(position);
    sprite->setName(name);
    return parent->addChild(std::move(sprite), zOrder);
}

engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 position,
                        const std::string& name, int zOrder) {
    auto label = engine::Label::createWithTTF(text, kEconomyFont, size);
    label->setPosition(position);
    label->setName(name);
    return parent->addChild(std::move(label), zOrder);
}

engine::Layer* addDesignLayer(engine::Node* parent, const std::string& name, int zOrder) {
    auto layer = engine::Layer::create();
    layer->setContentSize(kDesignArea);
    layer->setPosition(GameLayerPositionX, GameLayerPositionY);
    layer->setName(name);
    return parent->addChild(std::move(layer), zOrder);
}

engine::ColorLayer* addViewCover(engine::Node* parent, engine::Color4 color, const std::string& name,
                                 int zOrder) {
    auto cover = engine::ColorLayer::create(color);
    cover->setName(name);
    return parent->addChild(std::move(cover), zOrder);
}

engine::ActionPtr spinForever(float secondsPerTurn) {
    return engine::act::repeatForever(engine::act::rotateBy(secondsPerTurn, 360));
}

engine::ActionPtr framesForever(std::vector<std::string> frames, float secondsPerFrame) {
    return engine::act::repeatForever(engine::act::animate(std::move(frames), secondsPerFrame));
}

std::string count(int value) {
    return std::to_string(value);
}

engine::Json dumpNode(const engine::Node* node) {
    return node ? engine::describeNode(node) : engine::Json(nullptr);
}

engine::Json dumpLabel(const engine::Label* label) {
    engine::Json j = dumpNode(label);
    // The check also keeps a missing label as JSON null: writing a member would turn the null into
    // an object.
    if (label) j["text"] = label->string();
    return j;
}

void ScreenLayer::setToucheOff(float seconds) {
    Touch_Listener->setEnabled(false);
    // Without this, the timer of an earlier lock could end the new one too soon.
    unschedule("setTouche");
    // The lock's own length is passed on as the elapsed time, so a lock of 0 s leaves the touches
    // off.
    scheduleOnce("setTouche", seconds, [this, seconds] { setTouche(seconds); });
}

void ScreenLayer::setTouche(float elapsed) {
    Touch_Listener->setEnabled(elapsed != 0);
}

void ScreenLayer::addListeners() {
    auto touch = std::make_unique<engine::TouchListener>();
    touch->onTouchesBegan = [this](const std::vector<engine::Touch>& touches) {
        // Further fingers of the same event are ignored.
        if (!touches.empty()) onTouchDown(touches.front().location);
    };
    Touch_Listener = addTouchListener(std::move(touch));
    auto key = std::make_unique<engine::KeyListener>();
    key->onKeyReleased = [this](engine::KeyCode code) {
        if (code == engine::KeyCode::Back) onBackKey();
    };
    Key_Listener = addKeyListener(std::move(key));
}

bool ScreenLayer::popScreen() {
    // The flag is never reset, so a screen object can pop just one scene in its life.
    if (popped_) return false;
    popped_ = true;
    engine::director().popScene();
    return true;
}

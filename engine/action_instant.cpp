// The instant actions: show, hide, call-back, remove-self and set-image.
#include "engine/action.h"
#include "engine/action_kinds.h"
#include "engine/sprite.h"

namespace engine {
namespace {

class SetVisible : public InstantAction {
  public:
    explicit SetVisible(bool visible) : visible_(visible) {}
    ActionPtr clone() const override { return std::make_unique<SetVisible>(visible_); }

  protected:
    void run() override { target_->setVisible(visible_); }

  private:
    bool visible_;
};

class CallFunc : public InstantAction {
  public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    ActionPtr clone() const override { return std::make_unique<CallFunc>(fn_); }

  protected:
    void run() override {
        if (fn_) fn_();
    }

  private:
    std::function<void()> fn_;
};

// The node is detached at once and destroyed at the end of the frame, so the rest of a sequence
// that removes its own node still runs safely.
class RemoveSelf : public InstantAction {
  public:
    ActionPtr clone() const override { return std::make_unique<RemoveSelf>(); }

  protected:
    void run() override { target_->removeFromParent(); }
};

class SetImage : public InstantAction {
  public:
    explicit SetImage(std::string image) : image_(std::move(image)) {}
    ActionPtr clone() const override { return std::make_unique<SetImage>(image_); }

  protected:
    void run() override {
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setImage(image_);
    }

  private:
    std::string image_;
};

}  // namespace

namespace act {

ActionPtr show() {
    return std::make_unique<SetVisible>(true);
}
ActionPtr hide() {
    return std::make_unique<SetVisible>(false);
}
ActionPtr callFunc(std::function<void()> fn) {
    return std::make_unique<CallFunc>(std::move(fn));
}
ActionPtr removeSelf() {
    return std::make_unique<RemoveSelf>();
}
ActionPtr setImage(std::string image) {
    return std::make_unique<SetImage>(std::move(image));
}

}  // namespace act
}  // namespace engine

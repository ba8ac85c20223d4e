/*
 * Answers the game's host calls on the desktop, from a fixed online flag or by putting a dialog in
 * the engine's overlay. A call that opens a dialog returns at once; the player's choice arrives
 * later through the button and back-key callbacks, and only "Yes" reaches the quit callback. Both
 * dialogs share one pointer, so at most one is up. The engine must exist before a dialog is asked
 * for.
 */
#include "hosts/desktop/desktop_host_bridge.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace {

constexpr engine::Size kDialogSize{560, 280};
constexpr engine::Size kButtonSize{170, 64};
constexpr std::uint8_t kDim = 170;  // as behind the game's own panels

}  // namespace

DesktopHostBridge::DesktopHostBridge(bool online, std::function<void()> quit)
    : online_(online), quit_(std::move(quit)) {}

HostAnswer DesktopHostBridge::call(HostMethod method) {
    // The value starts as false and only isConnected changes it.
    HostAnswer answer{true, false};
    switch (method) {
        case HostMethod::isConnected:
            answer.value = online_;
            break;
        case HostMethod::showNetworkErrorMessage:
            showNetworkMessage();
            break;
        case HostMethod::showExitPop:
            askToQuit();
            break;
        case HostMethod::showApplovinRewardAd:
        case HostMethod::showStartAppRewardAd:
            break;  // no such SDK here: nothing is shown
    }
    if (hostMethodAnswers(method)) {
        engine::log("host: %s -> %s", hostMethodName(method), answer.value ? "true" : "false");
    } else {
        engine::log("host: %s", hostMethodName(method));
    }
    return answer;
}

// A second request while a dialog is up replaces it: the player sees the latest question.
void DesktopHostBridge::showNetworkMessage() {
    // Emptied first because assignment alone would build the new panel while the old one was still
    // in the overlay.
    dialog_.reset();
    dialog_ = std::make_unique<OverlayPanel>(engine::Engine::get().overlay(), kDialogSize, kDim);
    dialog_->addText("No Internet Connection", 40, {0, 80});
    dialog_->addText("Please check your connection and try again.", 28, {0, 10}, kDialogSize.width - 60);
    auto close = [this] {
        engine::log("host: network message closed");
        dialog_.reset();
    };
    dialog_->addButton("OK", {0, -80}, kButtonSize, close);
    dialog_->setBackAction(close);
}

void DesktopHostBridge::askToQuit() {
    dialog_.reset();
    dialog_ = std::make_unique<OverlayPanel>(engine::Engine::get().overlay(), kDialogSize, kDim);
    dialog_->addText("Quit Farkle?", 44, {0, 70});
    dialog_->addText("Do you want to close the game now?", 28, {0, 10}, kDialogSize.width - 60);
    dialog_->addButton("Yes", {-120, -80}, kButtonSize, [this] {
        engine::log("host: exit question answered Yes");
        dialog_.reset();
        // Called without a check, so the constructor must be given a callable.
        quit_();
    });
    // Shared by "No" and the back key, so backing out never quits the game.
    auto stay = [this] {
        engine::log("host: exit question answered No");
        dialog_.reset();
    };
    dialog_->addButton("No", {120, -80}, kButtonSize, stay);
    dialog_->setBackAction(stay);
}

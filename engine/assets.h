// Finds assets by the name the game uses ("Play_BG.png", "farkle.mp3", "adventpro.ttf") in the asset
// folder. A sound may be stored in another format under the same stem ("farkle.wav").
#pragma once

#include <optional>
#include <string>

namespace engine {

class AssetLocator {
public:
    explicit AssetLocator(std::string root = {}) : root_(std::move(root)) {}
    void setRoot(std::string root) { root_ = std::move(root); }
    const std::string& root() const { return root_; }
    // Full path of an existing file, or nullopt (no log: callers decide what a miss means).
    std::optional<std::string> find(const std::string& name) const;
    // As find(), then the same stem with .ogg, .wav and .mp3.
    std::optional<std::string> findSound(const std::string& name) const;
    std::optional<std::string> readText(const std::string& name) const;

private:
    std::string root_;
};

}  // namespace engine

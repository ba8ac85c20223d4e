// Finds assets by the name the game uses ("Play_BG.png", "farkle.mp3", "adventpro.ttf") and reads
// their bytes from the asset source: a folder on disk (desktop, headless runs, tests) or the host's
// app package (Android's APK, through the host class). A sound may be stored in another format under
// the same stem ("farkle.wav").
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where asset bytes come from. Names are relative ("2x/Play_BG.png") and already checked.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    virtual bool contains(const std::string& name) const = 0;
    // Where the asset is ("/opt/farkle/assets/Play_BG.png", "apk:Play_BG.png"): one text per asset
    // of every source, for log lines and for caches that outlive an engine.
    virtual std::string origin(const std::string& name) const = 0;
    // The whole asset, or nullopt when there is none or it cannot be read (a read error is logged).
    virtual std::optional<std::vector<std::uint8_t>> read(const std::string& name) const = 0;
};

// The files under `root` (empty: the working directory).
class FolderAssetSource : public AssetSource {
public:
    explicit FolderAssetSource(std::string root) : root_(std::move(root)) {}
    bool contains(const std::string& name) const override;
    std::string origin(const std::string& name) const override;
    std::optional<std::vector<std::uint8_t>> read(const std::string& name) const override;

private:
    std::string root_;
};

class AssetLocator {
public:
    // The folder source at `root`.
    explicit AssetLocator(std::string root = {});
    explicit AssetLocator(std::shared_ptr<const AssetSource> source);

    // The name of an existing asset, or nullopt (no log: callers decide what a miss means). A name
    // that is empty, absolute or leaves the asset folder is refused with a log line.
    std::optional<std::string> find(const std::string& name) const;
    // As find(), then the same stem with .ogg, .wav and .mp3: the name the sound is stored under.
    std::optional<std::string> findSound(const std::string& name) const;
    // The bytes of an asset found by find(); nullopt for a miss.
    std::optional<std::vector<std::uint8_t>> read(const std::string& name) const;
    std::optional<std::string> readText(const std::string& name) const;
    std::string origin(const std::string& name) const { return source_->origin(name); }

private:
    std::shared_ptr<const AssetSource> source_;
};

}  // namespace engine

// Writes the generated files into the asset folder and remembers every name written, so that the
// pack can be checked against the catalogue of names the game asks for.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/artgen/canvas.h"

namespace artgen {

class AssetWriter {
  public:
    explicit AssetWriter(std::string folder) : folder_(std::move(folder)) {}

    // Writes the canvas as `name` (a .png name). Safe to call from several threads.
    void png(const std::string& name, const Canvas& canvas);
    // Writes raw bytes as `name` (sounds, property lists).
    void bytes(const std::string& name, std::string_view content);
    // Copies an existing file (the font) to `name`.
    void copy(const std::string& name, const std::string& sourcePath);

    // The names the game uses that were written. A sound written as "x.wav" counts as "x.mp3".
    std::set<std::string> written() const;
    // Failures so far (each one line); the program exits non-zero when there are any.
    std::vector<std::string> errors() const;

  private:
    void record(const std::string& name);
    void fail(std::string message);

    std::string folder_;
    mutable std::mutex mutex_;
    std::set<std::string> written_;
    std::vector<std::string> errors_;
};

}  // namespace artgen

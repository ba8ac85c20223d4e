// Writes the generated files into the asset folder and remembers every name written, so that the
// pack can be checked against the catalogue of names the game asks for, and what each file cost.
//
// Images keep the names the game asks for ("Play_BG.png") whatever format they are stored in: the
// engine reads a file by its content, so the lookup needs no table of renamed files and a pack may
// mix formats. Sounds are stored under the stem of the game's name with the extension of their
// format ("farkle.mp3" as "farkle.ogg"), which the engine's sound lookup tries in its place.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/artgen/canvas.h"
#include "tools/artgen/recorded_choices.h"
#include "tools/artgen/synth.h"

namespace artgen {

// The compressed pack (each image in the format chosen for it, sounds as Ogg Vorbis), or the
// lossless one the game shipped before (every image PNG, sounds WAV), kept to measure against.
enum class PackStyle { Compressed, Lossless };

// One file written, for the pack's figures.
struct WrittenFile {
    std::string name;       // as written (a sound with its stored extension)
    std::string format;     // "JPEG", "WebP", "PNG", "Ogg Vorbis", "WAV", "font", "other"
    std::string settings;   // how it was encoded ("quality 86", "lossless"); empty for the rest
    std::uint64_t bytes = 0;
    double likeness = 1;    // images: visible SSIM against the drawing (1 when lossless)
    bool searched = false;  // images: the format was searched for, no recorded choice held
};

class AssetWriter {
  public:
    // `choices` (may be null; outlives the writer) holds the recorded choices, looked up under the
    // pack's `density`.
    AssetWriter(std::string folder, PackStyle style, const RecordedChoices* choices = nullptr, double density = 1)
        : folder_(std::move(folder)), style_(style), choices_(choices), density_(density) {}

    // Writes the canvas as `name` (the game's .png name) in the format chosen for it. Safe to call
    // from several threads, as are the others.
    void png(const std::string& name, const Canvas& canvas);
    // Writes a sound the game asks for as `gameName` ("farkle.mp3").
    void sound(const std::string& gameName, const Sound& sound);
    // Writes raw bytes as `name` (property lists).
    void bytes(const std::string& name, std::string_view content);
    // Copies an existing file (the font) to `name`.
    void copy(const std::string& name, const std::string& sourcePath);

    // The names the game uses that were written ("farkle.mp3" for "farkle.ogg").
    std::set<std::string> written() const;
    // Every file written, in the order written.
    std::vector<WrittenFile> files() const;
    // Failures so far (each one line); the program exits non-zero when there are any.
    std::vector<std::string> errors() const;

  private:
    bool store(const std::string& name, std::string_view content);
    void record(const std::string& gameName, WrittenFile file);
    void fail(std::string message);

    std::string folder_;
    PackStyle style_;
    const RecordedChoices* choices_;
    double density_;
    mutable std::mutex mutex_;
    std::set<std::string> written_;
    std::vector<WrittenFile> files_;
    std::vector<std::string> errors_;
};

}  // namespace artgen

// The format and setting each image was stored with by an earlier run, read from the report that
// `farkle_artgen --report` writes (tools/artgen/pack-choices.tsv is one, kept with the sources).
// Searching every encoder's settings costs some twenty encodings an image, nearly all of the
// pack's generation time; with the recorded choice an image is encoded once and only checked
// (format_choice.h), and searched again only when the choice no longer holds for its drawing.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace artgen {

struct RecordedChoice {
    std::string format;    // "JPEG", "WebP", "PNG"
    std::string settings;  // "scale 40%", "quality 86", "quality 40, best alpha filter", "lossless"
};

class RecordedChoices {
  public:
    // nullopt (with a line on stderr) when the file cannot be read; lines that are not an image's
    // are skipped.
    static std::optional<RecordedChoices> load(const std::string& path);
    // The choice for `name` in the pack folder of `density` pixels a point; null when none.
    const RecordedChoice* find(double density, const std::string& name) const;

  private:
    std::map<std::pair<std::string, std::string>, RecordedChoice> choices_;
};

// How the report names a pack folder: "1x", "2x".
std::string densityLabel(double density);

}  // namespace artgen

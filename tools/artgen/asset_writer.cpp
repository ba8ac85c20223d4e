/*
 * Turns canvases and sounds into encoded files in one folder and keeps an account of the outcome.
 * Each writing call follows the same path: encode or copy the content, then record the file under
 * the game's name, or add a line to the errors if a step failed. Encoding and file work run
 * outside the mutex, which guards the three result containers, so threads wait for each other just
 * while a result is noted or read.
 */
#include "tools/artgen/asset_writer.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/image.h"
#include "tools/artgen/format_choice.h"
#include "tools/artgen/image_encoding.h"
#include "tools/artgen/ogg_vorbis.h"

namespace artgen {

namespace {

// The lossless pack's PNGs as the game shipped them: light compression (the felt's grain does not
// compress, and the default level spends most of the generation time on it for a few percent).
constexpr int kLosslessPackPngLevel = 3;
// Vorbis quality of the effects and the music: the lowest setting (about 45 kbit/s for mono), which
// the synthesised tones need no more than.
constexpr float kVorbisQuality = -0.1f;

// Straight (not premultiplied) RGBA rows from cairo's native-endian premultiplied ARGB.
engine::Image straightRgba(cairo_surface_t* surface) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    engine::Image image{width, height, {}};
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Cairo may pad its rows, so the input steps by stride while the output is packed at width
        // * 4 bytes a row.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        std::uint8_t* out = image.pixels.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = row[x];
            const unsigned alpha = pixel >> 24;
            // Adding alpha / 2 rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128
            // = 128. Alpha 0 would divide by zero, so it gives black, and the cap stops a channel
            // above its alpha from wrapping round in the byte.
            const auto unpremultiply = [alpha](unsigned channel) {
                return static_cast<std::uint8_t>(
                    alpha == 0 ? 0 : std::min(255u, (channel * 255 + alpha / 2) / alpha));
            };
            out[x * 4 + 0] = unpremultiply((pixel >> 16) & 0xff);
            out[x * 4 + 1] = unpremultiply((pixel >> 8) & 0xff);
            out[x * 4 + 2] = unpremultiply(pixel & 0xff);
            out[x * 4 + 3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return image;
}

// Cuts at the last dot, so "a.b.mp3" gives "a.b"; without a dot rfind returns npos and the whole
// name is kept.
std::string stemOf(const std::string& name) {
    return name.substr(0, name.rfind('.'));
}

}  // namespace

void AssetWriter::png(const std::string& name, const Canvas& canvas) {
    // Cairo may hold drawing back until a flush, so this comes before the pixels are read.
    cairo_surface_flush(canvas.surface());
    const engine::Image drawing = straightRgba(canvas.surface());
    const EncodedImage encoded = style_ == PackStyle::Lossless
                                     ? EncodedImage{encodePng(drawing, kLosslessPackPngLevel), "PNG", "lossless", 1}
                                     : chooseEncoding(drawing, choices_ ? choices_->find(density_, name) : nullptr);
    // Empty bytes mean the encoding failed; returning here keeps the name out of written().
    if (encoded.bytes.empty()) {
        fail("cannot encode " + folder_ + "/" + name);
        return;
    }
    if (store(name, encoded.bytes))
        record(name, {name, encoded.format, encoded.settings, encoded.bytes.size(), encoded.likeness, encoded.searched});
}

void AssetWriter::sound(const std::string& gameName, const Sound& sound) {
    const bool lossless = style_ == PackStyle::Lossless;
    const std::string name = stemOf(gameName) + (lossless ? ".wav" : ".ogg");
    const std::string content = lossless ? encodeWav(sound) : encodeOggVorbis(sound, kVorbisQuality);
    if (content.empty()) {
        fail("cannot encode " + folder_ + "/" + name);
        return;
    }
    // The settings text repeats kVorbisQuality as a literal, so the two must be changed together.
    if (store(name, content))
        record(gameName, {name, lossless ? "WAV" : "Ogg Vorbis", lossless ? "" : "quality -0.1", content.size()});
}

void AssetWriter::bytes(const std::string& name, std::string_view content) {
    if (store(name, content)) record(name, {name, "other", "", content.size()});
}

void AssetWriter::copy(const std::string& name, const std::string& sourcePath) {
    std::error_code error;
    const std::string path = folder_ + "/" + name;
    // The overload taking an error_code reports a failed copy through it instead of throwing.
    std::filesystem::copy_file(sourcePath, path, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        fail("cannot copy " + sourcePath + " to " + name + ": " + error.message());
        return;
    }
    record(name, {name, "font", "", std::filesystem::file_size(path, error)});
}

bool AssetWriter::store(const std::string& name, std::string_view content) {
    const std::string path = folder_ + "/" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the buffered bytes, so the test comes after it to catch a late write error
    // as well as a failed open.
    file.close();
    if (!file) {
        fail("cannot write " + path);
        return false;
    }
    return true;
}

// A name written twice appears once in written_ but twice in files_.
void AssetWriter::record(const std::string& gameName, WrittenFile file) {
    const std::lock_guard lock(mutex_);
    written_.insert(gameName);
    files_.push_back(std::move(file));
}

// The mutex is not recursive, so this must not be called with the lock held.
void AssetWriter::fail(std::string message) {
    const std::lock_guard lock(mutex_);
    errors_.push_back(std::move(message));
}

// Returns a copy, as the two getters below do, so the caller can walk it while other threads go on
// writing.
std::set<std::string> AssetWriter::written() const {
    const std::lock_guard lock(mutex_);
    return written_;
}

std::vector<WrittenFile> AssetWriter::files() const {
    const std::lock_guard lock(mutex_);
    return files_;
}

std::vector<std::string> AssetWriter::errors() const {
    const std::lock_guard lock(mutex_);
    return errors_;
}

}  // namespace artgen

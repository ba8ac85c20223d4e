// WebP reading with libwebp: lossy, lossless and lossy with an alpha plane, still images only (an
// animation is refused by the decoder).
#include <webp/decode.h>

#include "engine/image_codecs.h"
#include "engine/log.h"

namespace engine::codecs {
namespace {

// Both the full decode and the size query come through here, so they refuse the same headers and
// report the same size.
std::optional<Size> readHeader(Bytes bytes, const std::string& label) {
    int width = 0, height = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height)) {
        log("webp: cannot read '%s': not a valid WebP header", label.c_str());
        return std::nullopt;
    }
    // The sides must pass before anything is sized from them.
    if (!checkSides("webp", label, width, height)) return std::nullopt;
    return Size(static_cast<float>(width), static_cast<float>(height));
}

}  // namespace

std::optional<Image> decodeWebp(Bytes bytes, const std::string& label) {
    const auto size = readHeader(bytes, label);
    if (!size) return std::nullopt;
    Image image;
    image.width = static_cast<int>(size->width);
    image.height = static_cast<int>(size->height);
    // The cast makes the product a size_t rather than an int. At 4 bytes a pixel, 100 x 50 pixels
    // take 20000 bytes, in rows of 400.
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    const int stride = image.width * 4;
    // A good header can still be followed by broken data, so this can fail too; the half-filled
    // image is then dropped.
    if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), image.pixels.data(), image.pixels.size(), stride)) {
        log("webp: cannot read '%s': the image data is damaged or unsupported", label.c_str());
        return std::nullopt;
    }
    return image;
}

std::optional<Size> readWebpSize(Bytes bytes, const std::string& label) {
    return readHeader(bytes, label);
}

}  // namespace engine::codecs

// The image decoders: any bytes through decodeImage and readImageSize (PNG, JPEG or WebP, whichever
// the first bytes say), and through the file functions. A bad file must fail with a log line, never
// crash; a good one must give width x height RGBA pixels, agree with the header read, decode the
// same from memory and from the file, and survive a save as PNG and a reload unchanged.
#include <optional>
#include <span>
#include <string>

#include "engine/image.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/temp_directory.h"

namespace {

using fuzz::require;

constexpr std::size_t kMostRoundTripBytes = 4 << 20;

const test_support::TempDirectory& scratch() {
    static test_support::TempDirectory folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceEngineOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratch().file("input.png");
    test_support::writeFile(path, fuzz::asText(data, size));
    const std::span<const std::uint8_t> bytes(data, size);

    const std::optional<engine::Size> header = engine::readImageSize(bytes, "input");
    const std::optional<engine::Image> image = engine::decodeImage(bytes, "input");
    const std::optional<engine::Image> fromFile = engine::loadImage(path);
    require(image.has_value() == fromFile.has_value() && (!image || image->pixels == fromFile->pixels),
            "the file decodes as its bytes do");
    if (!image) return 0;
    require(engine::readImageSize(path) == header, "the file's header reads as its bytes' do");
    require(image->width > 0 && image->height > 0, "a loaded image has pixels");
    require(image->pixels.size() == static_cast<std::size_t>(image->width) * image->height * 4,
            "a loaded image holds width x height RGBA pixels");
    require(header && header->width == static_cast<float>(image->width) &&
                header->height == static_cast<float>(image->height),
            "the header read agrees with the loaded image");

    // The round trip of a huge picture would only slow the search down.
    if (image->pixels.size() > kMostRoundTripBytes) return 0;
    const std::string copy = scratch().file("copy.png");
    require(engine::savePng(copy, *image), "a loaded image can be saved");
    const std::optional<engine::Image> reloaded = engine::loadImage(copy);
    require(reloaded && reloaded->width == image->width && reloaded->height == image->height &&
                reloaded->pixels == image->pixels,
            "a saved image reloads with the same pixels");
    return 0;
}

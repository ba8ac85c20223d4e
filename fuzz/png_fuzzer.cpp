// The PNG loader: a file of any bytes through loadPng and readPngSize. A bad file must fail with a
// log line, never crash; a good one must give width x height RGBA pixels, agree with the header
// read, and survive a save and a reload unchanged.
#include <optional>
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

    const std::optional<engine::Size> header = engine::readPngSize(path);
    const std::optional<engine::Image> image = engine::loadPng(path);
    if (!image) return 0;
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
    const std::optional<engine::Image> reloaded = engine::loadPng(copy);
    require(reloaded && reloaded->width == image->width && reloaded->height == image->height &&
                reloaded->pixels == image->pixels,
            "a saved image reloads with the same pixels");
    return 0;
}

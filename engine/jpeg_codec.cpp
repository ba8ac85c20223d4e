// JPEG reading with libjpeg-turbo's TurboJPEG interface (its SIMD decoder is several times quicker
// than libpng on a painted background). Warnings count as failures: a truncated or damaged file
// shows the placeholder rather than a half-grey picture.
#include <turbojpeg.h>

#include <memory>

#include "engine/image_codecs.h"
#include "engine/log.h"

namespace engine::codecs {
namespace {

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Decompressor = std::unique_ptr<void, HandleCloser>;

struct Header {
    int width = 0;
    int height = 0;
};

// TurboJPEG takes a non-const pointer and a long size but only reads.
unsigned char* input(Bytes bytes) {
    return const_cast<unsigned char*>(bytes.data());
}

std::optional<Header> readHeader(tjhandle handle, Bytes bytes, const std::string& label) {
    Header header;
    int subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle, input(bytes), static_cast<unsigned long>(bytes.size()), &header.width,
                            &header.height, &subsampling, &colourspace) != 0) {
        log("jpeg: cannot read '%s': %s", label.c_str(), tjGetErrorStr2(handle));
        return std::nullopt;
    }
    if (!checkSides("jpeg", label, header.width, header.height)) return std::nullopt;
    return header;
}

Decompressor makeDecompressor(const std::string& label) {
    Decompressor handle(tjInitDecompress());
    if (!handle) log("jpeg: out of memory reading '%s'", label.c_str());
    return handle;
}

}  // namespace

std::optional<Image> decodeJpeg(Bytes bytes, const std::string& label) {
    const Decompressor handle = makeDecompressor(label);
    if (!handle) return std::nullopt;
    const auto header = readHeader(handle.get(), bytes, label);
    if (!header) return std::nullopt;
    Image image;
    image.width = header->width;
    image.height = header->height;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    // A progressive file with thousands of scans is a known way to make a decoder spin: refused.
    constexpr int kFlags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(handle.get(), input(bytes), static_cast<unsigned long>(bytes.size()), image.pixels.data(),
                      image.width, image.width * 4, image.height, TJPF_RGBA, kFlags) != 0) {
        log("jpeg: cannot read '%s': %s", label.c_str(), tjGetErrorStr2(handle.get()));
        return std::nullopt;
    }
    return image;
}

std::optional<Size> readJpegSize(Bytes bytes, const std::string& label) {
    const Decompressor handle = makeDecompressor(label);
    if (!handle) return std::nullopt;
    const auto header = readHeader(handle.get(), bytes, label);
    if (!header) return std::nullopt;
    return Size(static_cast<float>(header->width), static_cast<float>(header->height));
}

}  // namespace engine::codecs

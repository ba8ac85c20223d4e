#include "tools/artgen/asset_writer.h"

#include <algorithm>
#include <cstdint>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace artgen {

namespace {

// Straight (not premultiplied) RGBA rows from cairo's native-endian premultiplied ARGB.
std::vector<png_byte> straightRgba(cairo_surface_t* surface) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<png_byte> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        png_byte* out = rgba.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = row[x];
            const unsigned alpha = pixel >> 24;
            const auto unpremultiply = [alpha](unsigned channel) {
                return static_cast<png_byte>(
                    alpha == 0 ? 0 : std::min(255u, (channel * 255 + alpha / 2) / alpha));
            };
            out[x * 4 + 0] = unpremultiply((pixel >> 16) & 0xff);
            out[x * 4 + 1] = unpremultiply((pixel >> 8) & 0xff);
            out[x * 4 + 2] = unpremultiply(pixel & 0xff);
            out[x * 4 + 3] = static_cast<png_byte>(alpha);
        }
    }
    return rgba;
}

// Writes 8-bit RGBA with light compression: the felt's grain does not compress, and the default
// level spends most of the generation time on it for a few percent of size. An image without a
// transparent pixel (the backgrounds) goes out as RGB, and every row with the "up" filter: both
// decode faster than RGBA with adaptive filters (a full-screen background at 2x in about two thirds
// of the time, which is most of a screen's first frame), and the files come out smaller.
bool writePng(const std::string& path, int width, int height, const std::vector<png_byte>& rgba) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool opaque = true;
    for (std::size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(rgba.data() + static_cast<std::size_t>(y) * width * 4);
    }
    bool ok = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_compression_level(png, 3);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);  // the rows stay RGBA; the alpha is dropped
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && ok;
}

}  // namespace

void AssetWriter::png(const std::string& name, const Canvas& canvas) {
    cairo_surface_flush(canvas.surface());
    const std::string path = folder_ + "/" + name;
    if (!writePng(path, canvas.pixelWidth(), canvas.pixelHeight(), straightRgba(canvas.surface()))) {
        fail("cannot write " + path);
        return;
    }
    record(name);
}

void AssetWriter::bytes(const std::string& name, std::string_view content) {
    const std::string path = folder_ + "/" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!file) {
        fail("cannot write " + path);
        return;
    }
    record(name);
}

void AssetWriter::copy(const std::string& name, const std::string& sourcePath) {
    std::error_code error;
    std::filesystem::copy_file(sourcePath, folder_ + "/" + name,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        fail("cannot copy " + sourcePath + " to " + name + ": " + error.message());
        return;
    }
    record(name);
}

void AssetWriter::record(const std::string& name) {
    // The engine finds "farkle.mp3" as "farkle.wav": the pack answers to the game's name.
    std::string gameName = name;
    if (gameName.size() > 4 && gameName.ends_with(".wav")) gameName.replace(gameName.size() - 4, 4, ".mp3");
    const std::lock_guard lock(mutex_);
    written_.insert(gameName);
}

void AssetWriter::fail(std::string message) {
    const std::lock_guard lock(mutex_);
    errors_.push_back(std::move(message));
}

std::set<std::string> AssetWriter::written() const {
    const std::lock_guard lock(mutex_);
    return written_;
}

std::vector<std::string> AssetWriter::errors() const {
    const std::lock_guard lock(mutex_);
    return errors_;
}

}  // namespace artgen

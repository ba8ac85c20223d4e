// PNG reading (from memory) and writing with libpng.
//
// libpng reports errors by longjmp. Every function that calls setjmp keeps only trivially
// destructible locals; the C++ objects it fills (the image, the row pointers) live in the caller, so
// a jump out of libpng skips no destructor and leaves no local in an indeterminate state.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/image_codecs.h"
#include "engine/log.h"

namespace engine {
namespace {

constexpr std::size_t kSignatureBytes = 8;

// What the callbacks need: the error callback's one log line, and the bytes being read.
struct CallbackContext {
    const char* label = nullptr;
    const char* action = nullptr;  // "read" or "write"
    codecs::Bytes bytes;
    std::size_t position = 0;
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    const auto* context = static_cast<const CallbackContext*>(png_get_error_ptr(png));
    log("png: cannot %s '%s': %s", context->action, context->label, message);
    png_longjmp(png, 1);
}

// Warnings (unknown chunks, odd colour profiles) do not stop a load; the image is still usable.
void onPngWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* context = static_cast<CallbackContext*>(png_get_io_ptr(png));
    if (context->bytes.size() - context->position < count) png_error(png, "the file ends early");
    std::memcpy(out, context->bytes.data() + context->position, count);
    context->position += count;
}

struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStructs() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// The caller has checked the signature (the format was chosen by it).
bool createReader(ReadStructs& s, CallbackContext& context) {
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, onPngError, onPngWarning);
    if (!s.png) return false;
    s.info = png_create_info_struct(s.png);
    if (!s.info) return false;
    context.position = kSignatureBytes;
    png_set_read_fn(s.png, &context, readFromMemory);
    png_set_sig_bytes(s.png, kSignatureBytes);
    return true;
}

bool readHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    return true;
}

// Asks libpng to hand out every colour type as 8-bit RGBA.
bool setRgba8Transforms(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    const png_byte colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // no effect when alpha is already there
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == png_get_image_width(png, info) * 4;
}

bool readRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

bool writeImage(png_structp png, png_infop info, const Image& image, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// A reader over the context's bytes, its header read: false (logged) when either fails.
bool openAndReadHeader(ReadStructs& s, CallbackContext& context, png_uint_32& width, png_uint_32& height) {
    if (!createReader(s, context)) {
        log("png: out of memory reading '%s'", context.label);
        return false;
    }
    return readHeader(s.png, s.info, width, height);
}

}  // namespace

namespace codecs {

std::optional<Image> decodePng(Bytes bytes, const std::string& label) {
    CallbackContext context{label.c_str(), "read", bytes};
    ReadStructs s;
    png_uint_32 width = 0, height = 0;
    if (!openAndReadHeader(s, context, width, height)) return std::nullopt;
    if (!checkSides("png", label, width, height)) return std::nullopt;
    if (!setRgba8Transforms(s.png, s.info)) {
        log("png: '%s' has a pixel layout that cannot be read as RGBA", label.c_str());
        return std::nullopt;
    }
    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.pixels.data() + static_cast<std::size_t>(y) * width * 4;
    if (!readRows(s.png, rows.data())) return std::nullopt;
    return image;
}

std::optional<Size> readPngSize(Bytes bytes, const std::string& label) {
    CallbackContext context{label.c_str(), "read", bytes};
    ReadStructs s;
    png_uint_32 width = 0, height = 0;
    if (!openAndReadHeader(s, context, width, height)) return std::nullopt;
    return Size(static_cast<float>(width), static_cast<float>(height));
}

}  // namespace codecs

bool savePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        log("png: not saving '%s': the image is empty or its pixel buffer has the wrong size", path.c_str());
        return false;
    }
    std::unique_ptr<std::FILE, codecs::FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        log("png: cannot create '%s'", path.c_str());
        return false;
    }
    CallbackContext context{path.c_str(), "write", {}};
    WriteStructs s;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, onPngError, onPngWarning);
    if (s.png) s.info = png_create_info_struct(s.png);
    if (!s.info) {
        log("png: out of memory writing '%s'", path.c_str());
        return false;
    }
    png_init_io(s.png, file.get());
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        // libpng's row type is not const, but writing only reads the rows.
        rows[y] = const_cast<png_bytep>(image.pixels.data() + static_cast<std::size_t>(y) * image.width * 4);
    }
    if (!writeImage(s.png, s.info, image, rows.data())) return false;
    if (std::fflush(file.get()) != 0) {
        log("png: cannot write '%s'", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

#include "tools/artgen/image_encoding.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>
#include <webp/encode.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace artgen {
namespace {

bool isOpaque(const engine::Image& image) {
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        if (image.pixels[i] != 255) return false;
    }
    return true;
}

void appendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Only trivially destructible locals between setjmp and the libpng calls (see engine/png_codec.cpp).
bool writePngRows(png_structp png, png_infop info, const engine::Image& image, bool opaque, int level,
                  png_bytepp rows, std::string* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, appendToString, nullptr);
    png_set_compression_level(png, level);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);  // the rows stay RGBA; the alpha is dropped
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

// The "up" filter on every row: it decodes faster than adaptive filters, and on the painted
// textures the files come out no larger.
std::string encodePng(const engine::Image& image, int compressionLevel) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(image.pixels.data() + static_cast<std::size_t>(y) * image.width * 4);
    }
    std::string out;
    const bool ok =
        info != nullptr && writePngRows(png, info, image, isOpaque(image), compressionLevel, rows.data(), &out);
    png_destroy_write_struct(&png, &info);
    return ok ? out : std::string();
}

namespace {

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void onJpegError(j_common_ptr compressor) {
    std::longjmp(reinterpret_cast<JpegFailure*>(compressor->err)->jump, 1);
}

// Only trivially destructible locals between setjmp and the libjpeg calls.
bool compressJpeg(jpeg_compress_struct* compressor, const engine::Image& image, int scale, unsigned char** buffer,
                  unsigned long* size) {
    if (setjmp(reinterpret_cast<JpegFailure*>(compressor->err)->jump)) return false;
    jpeg_create_compress(compressor);
    jpeg_mem_dest(compressor, buffer, size);
    compressor->image_width = static_cast<JDIMENSION>(image.width);
    compressor->image_height = static_cast<JDIMENSION>(image.height);
    compressor->input_components = 4;
    compressor->in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(compressor);
    jpeg_set_linear_quality(compressor, scale, TRUE);
    compressor->optimize_coding = TRUE;
    compressor->dct_method = JDCT_ISLOW;
    jpeg_start_compress(compressor, TRUE);
    while (compressor->next_scanline < compressor->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.pixels.data() +
                                            static_cast<std::size_t>(compressor->next_scanline) * image.width * 4);
        jpeg_write_scanlines(compressor, &row, 1);
    }
    jpeg_finish_compress(compressor);
    return true;
}

}  // namespace

// Through libjpeg's own interface rather than TurboJPEG's, for optimised Huffman tables (a few
// percent smaller, decoded as fast) and the quantisation scale in steps finer than the quality's.
std::string encodeJpeg(const engine::Image& image, int scale) {
    jpeg_compress_struct compressor{};
    JpegFailure failure{};
    compressor.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = onJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::string out;
    if (compressJpeg(&compressor, image, scale, &buffer, &size))
        out.assign(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&compressor);
    std::free(buffer);
    return out;
}

namespace {

std::string encodeWebp(const engine::Image& image, const WebPConfig& config) {
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return {};
    picture.use_argb = 1;  // the encoder converts to YUV itself, with the config's sharp conversion
    picture.width = image.width;
    picture.height = image.height;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    std::string out;
    if (WebPPictureImportRGBA(&picture, image.pixels.data(), image.width * 4) && WebPEncode(&config, &picture))
        out.assign(reinterpret_cast<const char*>(writer.mem), writer.size);
    WebPPictureFree(&picture);
    WebPMemoryWriterClear(&writer);
    return out;
}

}  // namespace

std::string encodeLossyWebp(const engine::Image& image, float quality, AlphaFiltering alphaFiltering) {
    WebPConfig config;
    if (!WebPConfigPreset(&config, WEBP_PRESET_PHOTO, quality)) return {};
    // The slowest, smallest method for every image: the encoding time falls on the build, while the
    // files come out up to 4% smaller (the 2x backgrounds) and decode as fast.
    config.method = 6;
    config.alpha_filtering = alphaFiltering == AlphaFiltering::best ? 2 : 1;
    config.alpha_quality = 100;  // the outline of a button stays exactly where it was drawn
    config.use_sharp_yuv = 1;    // thin coloured lines keep their colour
    return encodeWebp(image, config);
}

std::string encodeLosslessWebp(const engine::Image& image) {
    WebPConfig config;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 4)) return {};
    config.exact = 0;  // colours under fully transparent pixels are free to change: nobody sees them
    return encodeWebp(image, config);
}

}  // namespace artgen

#include "tools/artgen/ogg_vorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace artgen {
namespace {

// A fixed stream serial number keeps the pack the same from build to build.
constexpr int kSerial = 0x46524b4c;
constexpr long kChunk = 4096;  // samples handed to the encoder at a time

void appendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

// Everything libvorbis and libogg need, torn down in reverse order of set-up.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool ready = false;

    Encoder(int rate, float quality) {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) return;
        vorbis_comment_init(&comment);
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, kSerial);
        ready = true;
    }
    ~Encoder() {
        if (ready) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
            vorbis_comment_clear(&comment);
        }
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Moves what the encoder has finished into pages; at the end, every last one.
    void drain(std::string& out) {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) appendPage(out, page);
            }
        }
    }
};

}  // namespace

std::string encodeOggVorbis(const Sound& sound, float quality) {
    Encoder encoder(sound.rate, quality);
    if (!encoder.ready) return {};
    std::string out;
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&encoder.stream, &identification);
    ogg_stream_packetin(&encoder.stream, &comments);
    ogg_stream_packetin(&encoder.stream, &codebooks);
    ogg_page page;
    // The headers get pages of their own, as players expect.
    while (ogg_stream_flush(&encoder.stream, &page) != 0) appendPage(out, page);

    const long total = static_cast<long>(sound.samples.size());
    for (long start = 0; start < total; start += kChunk) {
        const long count = std::min(kChunk, total - start);
        float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(count));
        for (long i = 0; i < count; ++i)
            buffer[0][i] = std::clamp(sound.samples[static_cast<std::size_t>(start + i)], -1.0f, 1.0f);
        vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(count));
        encoder.drain(out);
    }
    vorbis_analysis_wrote(&encoder.dsp, 0);  // the end of the stream
    encoder.drain(out);
    while (ogg_stream_flush(&encoder.stream, &page) != 0) appendPage(out, page);
    return out;
}

}  // namespace artgen

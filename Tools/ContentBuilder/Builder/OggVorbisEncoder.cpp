/*
 * Turns interleaved float samples into a complete Ogg Vorbis stream held in memory.
 * EncodeOggVorbis sets up the encoder, writes the three header packets, feeds the samples in small
 * blocks and signals the end. After each block, and once more after the end, DrainPackets moves
 * finished packets into the Ogg stream and its full pages into the output. The library states
 * depend on one another, so they are set up and cleared in opposite orders.
 */
#include "Tools/ContentBuilder/Builder/OggVorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

#include "Runtime/Utilities/Logging.h"

namespace oggvorbisencoder
{
constexpr int kBlockFrames = 1024;

// The page only points into the stream's own memory, which later calls reuse, so its bytes are
// copied at once.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Every packet the analysis has ready goes into the stream, full pages into the output.
void DrainPackets(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::vector<uint8_t>& out)
{
    while (vorbis_analysis_blockout(&dsp, &block) == 1)
    {
        // No packet is asked for here because the bitrate stage takes the block next and hands out
        // the packets itself.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet))
        {
            ogg_stream_packetin(&stream, &packet);
            ogg_page page;
            while (ogg_stream_pageout(&stream, &page))
                AppendPage(out, page);
        }
    }
}
}

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int32_t rate, float quality, int32_t channels, int32_t serial)
{
    using namespace oggvorbisencoder;
    vorbis_info info;
    vorbis_info_init(&info);
    // Guards the division against zero channels. An incomplete last frame is dropped: 5 samples in
    // 2 channels make 2 frames.
    const size_t frames = channels > 0 ? samples.size() / size_t(channels) : 0;
    if (frames == 0 || vorbis_encode_init_vbr(&info, channels, rate, quality) != 0)
    {
        // The info is already initialised at this point, so it is cleared on this way out too.
        vorbis_info_clear(&info);
        ErrorString(FormatString("Ogg Vorbis cannot encode %d samples of %d channels at %d Hz.", int(samples.size()), int(channels),
                                 int(rate))
                        .c_str());
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    // Decoders need these three in this order, before any sound: identification, comment, then the
    // codebooks.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    std::vector<uint8_t> out;
    ogg_page page;
    // The headers stand on pages of their own, as decoders expect.
    while (ogg_stream_flush(&stream, &page))
        AppendPage(out, page);
    for (size_t written = 0; written < frames;)
    {
        // 2500 frames go in as 1024, 1024 and 452. The count is never 0 here, which matters
        // because 0 tells the encoder that the sound has ended.
        const int count = int(std::min<size_t>(kBlockFrames, frames - written));
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        // The library wants one array for each channel: in stereo, frame 3 comes from samples 6
        // and 7.
        for (int i = 0; i < count; ++i)
            for (int32_t c = 0; c < channels; ++c)
                buffer[c][i] = samples[(written + size_t(i)) * size_t(channels) + size_t(c)];
        vorbis_analysis_wrote(&dsp, count);
        written += size_t(count);
        DrainPackets(dsp, block, stream, out);
    }
    // No more samples: the last packets, then the last page.
    vorbis_analysis_wrote(&dsp, 0);
    DrainPackets(dsp, block, stream, out);
    // Pageout holds back a page that is not yet full; flush forces out what remains, without which
    // the end of the sound would be lost.
    while (ogg_stream_flush(&stream, &page))
        AppendPage(out, page);

    // The info goes last because the analysis state still refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

#include "Tests/Platform/FMOD/FMODEncodedData.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
void EncodedDataAppendOggPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<uint8_t> EncodeSineOgg(float amplitude, int frames)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, 1, 48000, 0.6f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    ogg_packet header, commentPacket, codePacket;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codePacket);
    std::vector<uint8_t> out;
    ogg_page page;
    while (ogg_stream_flush(&stream, &page))
        EncodedDataAppendOggPage(out, page);
    for (int written = 0;;)
    {
        const int count = std::min(1024, frames - written);
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i)
                buffer[0][i] = amplitude * float(std::sin(2.0 * M_PI * 1000.0 * (written + i) / 48000.0));
        }
        vorbis_analysis_wrote(&dsp, count);
        written += count;
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                    EncodedDataAppendOggPage(out, page);
            }
        }
        if (count == 0)
            break;
    }
    while (ogg_stream_flush(&stream, &page))
        EncodedDataAppendOggPage(out, page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<uint8_t> MakeSquareModule()
{
    std::vector<uint8_t> out(20 + 31 * 30 + 2 + 128 + 4, 0);
    std::memcpy(out.data(), "square", 6);
    uint8_t* sample = out.data() + 20;
    const int sampleBytes = 64;
    sample[22] = 0;
    sample[23] = sampleBytes / 2; // length in words
    sample[25] = 64;              // volume
    sample[28] = 0;
    sample[29] = sampleBytes / 2; // repeat length in words
    for (int i = 1; i < 31; ++i)
        out[20 + i * 30 + 29] = 1; // unused samples: repeat length 1
    out[950] = 1;                   // song length
    out[951] = 127;
    std::memcpy(out.data() + 1080, "M.K.", 4);
    std::vector<uint8_t> pattern(64 * 4 * 4, 0);
    // Row 0, channel 0: sample 1 at period 428 (C-2).
    pattern[0] = 0x01;
    pattern[1] = 0xAC;
    pattern[2] = 0x10;
    out.insert(out.end(), pattern.begin(), pattern.end());
    for (int i = 0; i < sampleBytes; ++i)
        out.push_back(i < sampleBytes / 2 ? 0x60 : 0xA0);
    return out;
}


std::vector<uint8_t> EncodeSineMP3(float amplitude, int frames)
{
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, 48000);
    lame_set_out_samplerate(lame, 48000);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 96);
    lame_set_bWriteVbrTag(lame, 0);
    lame_init_params(lame);
    std::vector<float> pcm(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        pcm[size_t(i)] = amplitude * float(std::sin(2.0 * M_PI * 1000.0 * i / 48000.0));
    std::vector<uint8_t> out(size_t(frames) * 5 / 4 + 7200 + 7200);
    int written = lame_encode_buffer_ieee_float(lame, pcm.data(), pcm.data(), frames, out.data(), int(out.size()));
    written += lame_encode_flush(lame, out.data() + written, int(out.size()) - written);
    lame_close(lame);
    out.resize(size_t(std::max(written, 0)));
    return out;
}

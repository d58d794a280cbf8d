/*
 * Turns a computed sine into Ogg Vorbis or MPEG audio bytes, and writes a small tracker module
 * byte by byte. Both encoders take their PCM from one tone helper, so the same amplitude and frame
 * count give them the same input. Each function returns its bytes by value and keeps nothing
 * between calls.
 */
#include "Tests/Platform/FMOD/FMODEncodedData.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Tools/ContentBuilder/Builder/OggVorbisEncoder.h"

namespace
{
constexpr int kSineRate = 48000;

// The test tone: 1 kHz at the amplitude.
std::vector<float> Sine(float amplitude, int frames)
{
    // A negative count gives an empty tone; cast to size_t without the clamp it would become a
    // huge size.
    std::vector<float> pcm(static_cast<size_t>(std::max(frames, 0)));
    for (int i = 0; i < frames; ++i)
        pcm[size_t(i)] = amplitude * float(std::sin(2.0 * M_PI * 1000.0 * i / double(kSineRate)));
    return pcm;
}
} // namespace

std::vector<uint8_t> EncodeSineOgg(float amplitude, int frames, int channels, int serial)
{
    const std::vector<float> sine = Sine(amplitude, frames);
    std::vector<float> interleaved;
    interleaved.reserve(sine.size() * size_t(channels));
    for (float value : sine)
        interleaved.insert(interleaved.end(), size_t(channels), value);
    return EncodeOggVorbis(interleaved, kSineRate, 0.6f, channels, serial);
}

std::vector<uint8_t> MakeSquareModule()
{
    // Title 20, 31 sample records of 30, song length and a byte after it 2, order table 128, tag
    // 4: 1084 bytes. The zero fill leaves every order entry at pattern 0.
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
    // The period's upper four bits sit in the low half of byte 0: 0x1AC = 428. The sample number's
    // low half is the high half of byte 2.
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
    lame_set_in_samplerate(lame, kSineRate);
    lame_set_out_samplerate(lame, kSineRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 96);
    // The tag would be a placeholder frame to be patched after encoding; without it the stream
    // holds audio frames only.
    lame_set_bWriteVbrTag(lame, 0);
    lame_init_params(lame);
    const std::vector<float> pcm = Sine(amplitude, frames);
    std::vector<uint8_t> out(size_t(frames) * 5 / 4 + 7200 + 7200);
    int written = lame_encode_buffer_ieee_float(lame, pcm.data(), pcm.data(), frames, out.data(), int(out.size()));
    written += lame_encode_flush(lame, out.data() + written, int(out.size()) - written);
    lame_close(lame);
    out.resize(size_t(std::max(written, 0)));
    return out;
}

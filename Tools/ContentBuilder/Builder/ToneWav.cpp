/*
 * Builds a complete WAV image in memory: a 44-byte header written field by field, then one faded
 * sine sample per frame.
 */
#include "Tools/ContentBuilder/Builder/ToneWav.h"

#include <algorithm>
#include <cmath>

namespace
{
// Appends the low bytes of the value, least significant first, as RIFF requires.
void ToneWavPut(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}
} // namespace

std::vector<uint8_t> MakeToneWav(int sampleRate, float frequency, float amplitude, int frames)
{
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: 100 frames give 36 + 200 = 236.
    ToneWavPut(out, 36 + uint32_t(frames) * 2, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    ToneWavPut(out, 16, 4);
    ToneWavPut(out, 1, 2); // PCM
    ToneWavPut(out, 1, 2); // mono
    ToneWavPut(out, uint32_t(sampleRate), 4);
    // Bytes per second, at two bytes per frame.
    ToneWavPut(out, uint32_t(sampleRate) * 2, 4);
    ToneWavPut(out, 2, 2);
    ToneWavPut(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    ToneWavPut(out, uint32_t(frames) * 2, 4);
    for (int i = 0; i < frames; ++i)
    {
        // A short fade at both ends keeps the tone free of clicks.
        const float fade = std::fmin(1.0f, float(std::min(i, frames - 1 - i)) / 256.0f);
        // Amplitude must stay within 1, which peaks at 32767, the 16-bit limit.
        const double value = amplitude * fade * std::sin(2.0 * M_PI * frequency * i / sampleRate);
        ToneWavPut(out, uint32_t(uint16_t(int16_t(std::lround(value * 32767.0)))), 2);
    }
    return out;
}

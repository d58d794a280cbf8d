/*
 * Computes texture pixels on the CPU. GenerateLevel fills level 0 texel by texel: it turns the
 * texel centre into u and v, adds the motion offset, takes a colour from an image or a blend
 * weight from a pattern, and stores it through ToByte. BuildMipChain derives the smaller levels
 * right behind level 0, in a buffer that MipChainBytes measures with the same halving.
 * ShuffleChannels instead assembles a level from channels of others. Nothing is kept between
 * calls, and the caller provides the buffers.
 */
#include "Platform/ProceduralKit/ProceduralGenerators.h"

#include <algorithm>
#include <cmath>

#include "Platform/ProceduralKit/ProceduralPackage.h"

namespace proceduralkit
{
namespace
{
// A value in [0, 1] for a lattice point: an integer hash of the point and the seed.
float LatticeValue(int32_t x, int32_t y, int32_t seed)
{
    // Unsigned products wrap by definition where signed ones would overflow, so negative points
    // hash too.
    uint32_t h = uint32_t(x) * 0x27D4EB2Du ^ uint32_t(y) * 0x165667B1u ^ uint32_t(seed) * 0x9E3779B9u;
    h ^= h >> 15;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the largest value, 0xFFFFFF, gives exactly 1.
    return float(h & 0xFFFFFFu) / float(0xFFFFFF);
}

float Smooth(float t)
{
    // Maps 0, 0.5 and 1 to themselves with zero slope at both ends, so neighbouring noise cells
    // join without a crease.
    return t * t * (3.0f - 2.0f * t);
}

// Smoothly interpolated lattice values.
float ValueNoise(float x, float y, int32_t seed)
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int32_t ix = int32_t(fx);
    const int32_t iy = int32_t(fy);
    const float tx = Smooth(x - fx);
    const float ty = Smooth(y - fy);
    const float a = LatticeValue(ix, iy, seed);
    const float b = LatticeValue(ix + 1, iy, seed);
    const float c = LatticeValue(ix, iy + 1, seed);
    const float d = LatticeValue(ix + 1, iy + 1, seed);
    const float bottom = a + (b - a) * tx;
    const float top = c + (d - c) * tx;
    return bottom + (top - bottom) * ty;
}

// Octaves of value noise, each at twice the frequency and half the weight, scaled back to [0, 1].
float FractalNoise(float u, float v, float frequency, int32_t octaves, int32_t seed)
{
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    for (int32_t octave = 0; octave < octaves; ++octave)
    {
        sum += ValueNoise(u * frequency, v * frequency, seed + octave * 1013) * weight;
        total += weight;
        frequency *= 2.0f;
        weight *= 0.5f;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75. At least one octave is needed, or this divides
    // zero by zero; PatternValue sees to that.
    return sum / total;
}

float Fraction(float value)
{
    return value - std::floor(value);
}

// Not-a-number gives 0.
uint8_t ToByte(float value)
{
    if (!(value > 0.0f))
        return 0;
    // Adding 0.5 rounds to nearest: 0.5 becomes 128. Values from 1 up are caught first because
    // converting an out-of-range float to a byte is undefined.
    return value >= 1.0f ? 255 : uint8_t(value * 255.0f + 0.5f);
}

// The wrapped nearest texel of an image whose rows are top first, at (u, v) with v from the bottom.
void SampleImage(const ProceduralImageInput& image, float u, float v, float out[4])
{
    if (image.pixels == nullptr || image.width < 1 || image.height < 1)
    {
        // Without an image the sample is white, so GenerateLevel's multiplication leaves plain
        // colour A.
        out[0] = out[1] = out[2] = out[3] = 1.0f;
        return;
    }
    // For a tiny negative u, Fraction rounds up to exactly 1, which would index one texel past the
    // row; the minimum holds it on the last.
    const int32_t x = std::min(int32_t(Fraction(u) * float(image.width)), image.width - 1);
    const int32_t fromBottom = std::min(int32_t(Fraction(v) * float(image.height)), image.height - 1);
    // Flips the row: with height 4, v = 0.1 gives row 0 from the bottom, which is stored as row 3.
    const uint8_t* texel = image.pixels + (size_t(image.height - 1 - fromBottom) * size_t(image.width) + size_t(x)) * 4;
    for (int c = 0; c < 4; ++c)
        out[c] = float(texel[c]) / 255.0f;
}

// The pattern value in [0, 1] between colour A (0) and colour B (1).
float PatternValue(const GeneratorInputs& in, float u, float v)
{
    const float scale = in.pattern[0] > 0.0f ? in.pattern[0] : 1.0f;
    switch (in.generator)
    {
        case kGeneratorGradient:
            // The ramp restarts instead of mirroring: scale 2 at u = 0.75 gives 1.5, so 0.5.
            return Fraction((in.pattern[2] >= 0.5f ? v : u) * scale);
        case kGeneratorChecker:
        {
            // A scale below 1 floors to 0 and is raised to one cell. With 4 cells, u = 0.3 and v =
            // 0.6 fall in cells 1 and 2; the sum 3 is odd, so colour B.
            const float cells = std::clamp(std::floor(scale), 1.0f, 4096.0f);
            const int64_t cx = int64_t(std::floor(u * cells));
            const int64_t cy = int64_t(std::floor(v * cells));
            return float((cx + cy) & 1);
        }
        case kGeneratorNoise:
        {
            const float wanted = in.pattern[1];
            // Compared before the cast, so huge values and not-a-number never reach the integer
            // conversion: 3.7 gives 3, 100 gives 8, not-a-number gives 1.
            const int32_t octaves = wanted >= 1.0f ? (wanted <= 8.0f ? int32_t(wanted) : 8) : 1;
            // The cap keeps lattice coordinates within int32: the eighth octave runs at 4096 x 128
            // = 524288, and u and v stay at about 2 or less.
            return FractalNoise(u, v, std::min(scale, 4096.0f), octaves, in.seed);
        }
        default:
            return 0.0f;
    }
}
} // namespace

void GenerateLevel(const GeneratorInputs& in, int32_t width, int32_t height, uint8_t* pixels)
{
    // Large or odd motion values wrap within one pattern period.
    const float du = std::isfinite(in.motion[0] * in.time) ? Fraction(in.motion[0] * in.time) : 0.0f;
    const float dv = std::isfinite(in.motion[1] * in.time) ? Fraction(in.motion[1] * in.time) : 0.0f;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            // Samples at texel centres: a width of 4 gives 0.125, 0.375, 0.625 and 0.875 before
            // motion.
            const float u = (float(x) + 0.5f) / float(width) + du;
            const float v = (float(y) + 0.5f) / float(height) + dv;
            float color[4];
            if (in.generator == kGeneratorImage)
            {
                SampleImage(in.image, u, v, color);
                for (int c = 0; c < 4; ++c)
                    color[c] *= in.colorA[c];
            }
            else
            {
                const float t = in.generator == kGeneratorSolid ? 0.0f : PatternValue(in, u, v);
                for (int c = 0; c < 4; ++c)
                    color[c] = in.colorA[c] + (in.colorB[c] - in.colorA[c]) * t;
            }
            uint8_t* texel = pixels + (size_t(y) * size_t(width) + size_t(x)) * 4;
            for (int c = 0; c < 4; ++c)
                texel[c] = ToByte(color[c]);
        }
}

void ShuffleChannels(const ProceduralShuffleDesc& shuffle, const uint8_t* const sources[4], int32_t width, int32_t height,
                     uint8_t* destination)
{
    // One channel is finished for the whole level before the next starts, so a destination sharing
    // memory with a source would feed written bytes to later channels.
    const size_t count = size_t(width) * size_t(height);
    for (int32_t k = 0; k < 4; ++k)
    {
        const ProceduralShuffleChannel& channel = shuffle.channels[k];
        for (size_t i = 0; i < count; ++i)
        {
            const uint8_t value = sources[k][i * 4 + size_t(channel.channel)];
            if (shuffle.useLevels == 0)
                destination[i * 4 + size_t(k)] = value;
            else
            {
                const float level = float(value) / 255.0f;
                // Levels 1, 0 invert: 51 is 0.2, which maps to 0.8 and is stored as 204.
                destination[i * 4 + size_t(k)] = ToByte(channel.levelLow + level * (channel.levelHigh - channel.levelLow));
            }
        }
    }
}

int32_t FullMipCount(int32_t width, int32_t height)
{
    int32_t count = 1;
    // The longer side decides: 8 x 2 passes 8, 4, 2 and 1, so 4 levels.
    for (int32_t size = std::max(width, height); size > 1; size /= 2)
        ++count;
    return count;
}

size_t MipChainBytes(int32_t width, int32_t height, int32_t count)
{
    size_t bytes = 0;
    for (int32_t level = 0; level < count; ++level)
    {
        // For 4 x 2 and three levels: 32 + 8 + 4 = 44 bytes. Sides stop at 1, so each level past 1
        // x 1 adds 4 more.
        bytes += size_t(width) * size_t(height) * 4;
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    return bytes;
}

void BuildMipChain(uint8_t* pixels, int32_t width, int32_t height, int32_t count)
{
    uint8_t* above = pixels;
    for (int32_t level = 1; level < count; ++level)
    {
        const int32_t w = std::max(width / 2, 1);
        const int32_t h = std::max(height / 2, 1);
        uint8_t* below = above + size_t(width) * size_t(height) * 4;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
            {
                // Once a side has shrunk to 1, both samples along it are the same texel, which
                // keeps the reads inside the level.
                const int32_t x0 = std::min(x * 2, width - 1), x1 = std::min(x * 2 + 1, width - 1);
                const int32_t y0 = std::min(y * 2, height - 1), y1 = std::min(y * 2 + 1, height - 1);
                for (int c = 0; c < 4; ++c)
                {
                    const uint32_t sum = uint32_t(above[(size_t(y0) * width + x0) * 4 + c]) + above[(size_t(y0) * width + x1) * 4 + c] +
                                         above[(size_t(y1) * width + x0) * 4 + c] + above[(size_t(y1) * width + x1) * 4 + c];
                    // Adding 2 rounds to nearest: a sum of 6 gives 2. The largest sum, 1020, still
                    // gives 255.
                    below[(size_t(y) * w + x) * 4 + c] = uint8_t((sum + 2) / 4);
                }
            }
        above = below;
        width = w;
        height = h;
    }
}
} // namespace proceduralkit

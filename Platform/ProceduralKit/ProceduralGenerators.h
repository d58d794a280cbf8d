// The pixels of the kit's outputs: each generator's pattern between two colours, images sampled,
// channels shuffled with levels and mip chains box-filtered. Everything is computed in floats in a
// fixed order, so an output is the same on every run.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ProceduralKit/ProceduralKit.h"

namespace proceduralkit
{
// What a generator reads, its parameters resolved to values.
struct GeneratorInputs
{
    uint32_t generator = 0;
    float colorA[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float colorB[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float pattern[4] = {1.0f, 4.0f, 0.0f, 0.0f};
    float motion[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    ProceduralImageInput image;
    int32_t seed = 0;
    float time = 0.0f;
};

// Level 0: width x height RGBA32, rows bottom first.
void GenerateLevel(const GeneratorInputs& inputs, int32_t width, int32_t height, uint8_t* pixels);
// Each destination channel from a source level's channel, through the levels when asked; the
// sources are width x height like the destination.
void ShuffleChannels(const ProceduralShuffleDesc& shuffle, const uint8_t* const sources[4], int32_t width, int32_t height,
                     uint8_t* destination);
int32_t FullMipCount(int32_t width, int32_t height);
// Bytes of count RGBA32 levels from width x height.
size_t MipChainBytes(int32_t width, int32_t height, int32_t count);
// Levels 1 ... count - 1 after level 0, each the rounded 2 x 2 average of the one above.
void BuildMipChain(uint8_t* pixels, int32_t width, int32_t height, int32_t count);
} // namespace proceduralkit

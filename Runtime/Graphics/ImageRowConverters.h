// The row routines of the image blitter, chosen from tables by format so that no pixel loop
// branches on a format. Integer formats sit in 13 slots (slots 0 and 5 hold none) with ARGB32 as
// the hub every other pair converts through; the float and half formats sit in 8 slots with
// direct converters between all of them and to and from ARGB32.
#pragma once

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

// A byte format only images know (no texture has it): one luminance byte.
constexpr TextureFormat kImageFormatLuminance8 = 1001;

// One row: count destination pixels. Samplers start at the 16.16 position start and move by step,
// read source (and, when bilinear, second, blended by the 16-bit vertical fraction) and clamp
// their neighbours to lastX.
struct ImageRowJob
{
    uint8_t* destination;
    const uint8_t* source;
    const uint8_t* second;
    int32_t count;
    int32_t start;
    int32_t step;
    int32_t verticalFraction;
    int32_t lastX;
};
using ImageRowRoutine = void (*)(const ImageRowJob& job);

enum ImageRowKind : int32_t
{
    kImageRowConvert = 0,
    kImageRowPointSampler = 1,
    kImageRowBilinearSampler = 2,
};

// 1-4 and 6-12 for the integer formats, 0 for any other.
int32_t GetIntegerImageSlot(TextureFormat format);
int32_t GetIntegerImagePixelBytes(TextureFormat format);
// Kind 0: the direct converter of the pair; kind 1: the point sampler for the source's pixel
// size; kind 2: the source format's bilinear sampler. Null when there is none.
ImageRowRoutine GetRowConverter(TextureFormat source, TextureFormat destination, int32_t kind);
// Builds the luminance table on first use: (int)(i x 0.299), (int)(i x 0.587), (int)(i x 0.114).
void PrepareLuminanceTable();
uint8_t LuminanceOf(uint8_t r, uint8_t g, uint8_t b);
// Per-channel masks of an integer format's pixel read as a little-endian word; luminance and
// alpha-only formats have one byte that serves as all three colour channels.
struct IntegerChannelMasks
{
    int32_t bits[4];  // R, G, B, A
    int32_t shift[4]; // R, G, B, A
    bool singleColor;
};
bool GetIntegerChannelMasks(TextureFormat format, IntegerChannelMasks& masks);

// 0-7 for 18, 19, 23, 20, 6, 15, 16 and 17; -1 for any other.
int32_t GetFloatImageSlot(TextureFormat format);
int32_t GetFloatImagePixelBytes(TextureFormat format);
ImageRowRoutine GetFloatRowConverter(TextureFormat source, TextureFormat destination);
// Between a float or half format and ARGB32: clamped and rounded bytes, v / 255 floats; a
// missing channel is 255 or 1.0.
ImageRowRoutine GetFloatToARGB32Converter(TextureFormat source);
ImageRowRoutine GetARGB32ToFloatConverter(TextureFormat destination);
// Both views of one float or half format: always interpolated, halves narrowed by truncation.
class ImageView;
void ScaleFloatImageBilinear(const ImageView& source, ImageView& destination);
// Bilinear stepping: shrinking starts half a step in less half a pixel; otherwise the corners map
// onto each other.
void GetBilinearStep(int32_t sourceSize, int32_t destinationSize, int32_t& start, int32_t& step);

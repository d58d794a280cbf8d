// The textures the scenery and the course are drawn with, made on the CPU at build time: a
// tileable value noise between two colours, stripes across u, and a vertical gradient. Each is
// RGBA32 with its mip chain (the gradient has none and clamps, so that a sky keeps its ends).
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"

class Texture2D;

// Noise of three octaves (cells of size / 4, / 8 and / 16) that wraps at the texture's edges;
// 0 is the dark colour and 1 the light one. The seed picks the pattern. Size is a power of two
// of at least 16.
float SceneryNoiseValue(int32_t x, int32_t y, int32_t size, uint32_t seed);
Texture2D* MakeNoiseTexture(const char* name, int32_t size, ColorRGBA32 dark, ColorRGBA32 light, uint32_t seed);
// Stripes of the width (texels) across u, first colour from u = 0; size a multiple of twice the width.
Texture2D* MakeStripeTexture(const char* name, int32_t size, int32_t stripeWidth, ColorRGBA32 first, ColorRGBA32 second);
// A column of the height: row 0 (v = 0) the bottom colour, the last row the top one.
Texture2D* MakeGradientTexture(const char* name, int32_t height, ColorRGBA32 bottom, ColorRGBA32 top);

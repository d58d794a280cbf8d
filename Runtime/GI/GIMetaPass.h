// A GI system's albedo and emission, rendered with its renderers' Meta passes into a small target
// whose 0..1 square is the system's lightmap rectangle, read back, dilated inside the charts (so
// bilinear reads near a chart's edge stay in the chart) and halved.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

class Material;
struct ChartMap;

// One renderer of the system: its instance ID, its scale and offset in the system, a second
// scale and offset (a terrain chunk's; 1, 1, 0, 0 otherwise).
struct MetaPassItem
{
    uint32_t instanceID = 0;
    Vector4f scaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    Vector4f secondScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
};

enum : int32_t
{
    kMetaAlbedo = 1,
    kMetaRealtimeEmission = 2,
    kMetaBakedEmission = 4,
    kMetaVertexControl = 8,
};

// Renders width x height (even) and, with post-processing, dilates and halves downsamples times
// into out (R, G, B, A per texel); without, copies the width x height texels. False without a
// device (albedo), a target or the read-back.
bool RenderAlbedoMetaPass(int32_t width, int32_t height, const dynamic_array<MetaPassItem>& items, uint8_t* out, int32_t downsamples,
                          int32_t dilationPasses, int32_t flags, int32_t postProcess, const ChartMap* chartMap);
bool RenderEmissionMetaPass(int32_t width, int32_t height, const dynamic_array<MetaPassItem>& items, uint8_t* out, int32_t downsamples,
                            int32_t dilationPasses, int32_t flags, int32_t postProcess, const ChartMap* chartMap);
// The last pass of the material's active sub-shader whose light mode is META, or -1.
int32_t FindMetaPass(const Material* material);
// Texels with alpha keep their value; empty ones take the alpha-weighted mean of the texels with
// alpha around them (of their own chart, with a chart map); then 2 x 2 blocks are averaged
// downsamples times (odd sizes rounded down, no read leaving the image).
void DilateAndDownsample(const uint8_t* image, int32_t width, int32_t height, int32_t downsamples, int32_t dilationPasses, uint8_t* out,
                         const ChartMap* chartMap);

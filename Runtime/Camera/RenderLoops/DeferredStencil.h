// The stencil bits the deferred paths write in their geometry pass and test in their light pass:
// 7 an object was drawn, 6 it is neither lightmapped nor probe-lit, 5 it lies beyond the shadow
// distance, 4 the light-volume mark, 0-3 one bit each for the first four layers some light
// excludes, so that a light skips the pixels of the layers it does not light.
#pragma once

#include <cstdint>

enum DeferredStencilBits : uint32_t
{
    kDeferredStencilDrawn = 0x80,
    kDeferredStencilNotLightmapped = 0x40,
    kDeferredStencilBeyondShadows = 0x20,
    kDeferredStencilVolumeMark = 0x10,
    kDeferredStencilLayerBits = 0x0F,
    // The geometry pass never writes the mark.
    kDeferredStencilGeometryWriteMask = 0xEF,
};

// Comparison and operation codes of the device's state descriptions.
enum DeferredStateCodes : uint8_t
{
    kDeferredCompareEqual = 3,
    kDeferredCompareLessEqual = 4,
    kDeferredCompareGreater = 5,
    kDeferredCompareNotEqual = 6,
    kDeferredCompareAlways = 8,
    kDeferredStencilKeep = 0,
    kDeferredStencilZero = 1,
    kDeferredStencilReplace = 2,
    kDeferredStencilInvert = 5,
};

struct LayerStencilTable
{
    enum : int32_t
    {
        kLayerCount = 32,
        kStencilLayerBits = 4,
    };

    // The layers some light excludes.
    uint32_t mask = 0;
    // Per layer its stencil bit number 0-3, or -1.
    int32_t layerBits[kLayerCount];
    // Every layer set in the mask, also those past the fourth that got no bit.
    int32_t count = 0;
};

// The layers at least one light with a non-zero culling mask leaves out (0 without such lights).
uint32_t GetLayersExcludedByLights();
// The first four layers of the mask, ascending, get the bits 3, 2, 1 and 0.
void BuildLayerStencilTable(LayerStencilTable& table, uint32_t mask);
// The bits of the excluded layers the light does not light; 0 for a light of every layer.
uint32_t GetLightExcludedStencilBits(uint32_t cullingMask, const LayerStencilTable& table);
// The stencil bit of the layer, 0 when it has none.
uint32_t GetLayerStencilBit(const LayerStencilTable& table, int32_t layer);

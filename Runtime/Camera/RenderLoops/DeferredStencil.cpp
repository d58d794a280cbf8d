/*
 * Shares out stencil bits among the layers that some light leaves out: an object's layer maps to
 * its bit, and a light's culling mask to the bits of the layers it excludes, both through one
 * LayerStencilTable.
 */
#include "Runtime/Camera/RenderLoops/DeferredStencil.h"

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/Lighting/LightManager.h"

uint32_t GetLayersExcludedByLights()
{
    const LightManager* manager = GetLightManager();
    if (manager == nullptr)
        return 0;
    // Masks 0xFFFFFFFE and 0xFFFFFFFD leave 0xFFFFFFFC, so 0x3 is returned. A zero mask is
    // ignored, and without lights no layer is excluded.
    uint32_t lit = 0xFFFFFFFFu;
    manager->ForEachLight([&lit](const Light& light) {
        const uint32_t mask = light.GetLightData().m_CullingMask.m_Bits;
        if (mask != 0)
            lit &= mask;
    });
    return ~lit;
}

void BuildLayerStencilTable(LayerStencilTable& table, uint32_t mask)
{
    table.mask = mask;
    table.count = 0;
    for (int32_t layer = 0; layer < LayerStencilTable::kLayerCount; ++layer)
    {
        table.layerBits[layer] = -1;
        if ((mask & (1u << layer)) == 0)
            continue;
        // Bits go out from the highest down. Once they run out, further layers keep -1 while count
        // still rises, so it can exceed kStencilLayerBits.
        if (table.count < LayerStencilTable::kStencilLayerBits)
            table.layerBits[layer] = LayerStencilTable::kStencilLayerBits - 1 - table.count;
        ++table.count;
    }
}

uint32_t GetLightExcludedStencilBits(uint32_t cullingMask, const LayerStencilTable& table)
{
    if (cullingMask == 0xFFFFFFFFu)
        return 0;
    uint32_t bits = 0;
    // An excluded layer that got no bit adds nothing to the result.
    for (int32_t layer = 0; layer < LayerStencilTable::kLayerCount; ++layer)
        if ((cullingMask & (1u << layer)) == 0 && table.layerBits[layer] != -1)
            bits |= 1u << table.layerBits[layer];
    return bits;
}

uint32_t GetLayerStencilBit(const LayerStencilTable& table, int32_t layer)
{
    if (layer < 0 || layer >= LayerStencilTable::kLayerCount || table.layerBits[layer] == -1)
        return 0;
    return 1u << table.layerBits[layer];
}

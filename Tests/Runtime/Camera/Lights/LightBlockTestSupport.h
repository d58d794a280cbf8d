// Active lights made by hand for the light-block and light-constant tests: each light record is
// owned by the ActiveLights, which release them.
#pragma once

#include <vector>

#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Cameras/Lights/LightLists.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/RenderLoops/ForwardLightBlock.h"
#include "Runtime/Memory/Allocation.h"

// Builds the inputs of ComputeForwardLightsBlock by hand: Add fills the active lights and the
// node's list, then Compute writes the block into the byte buffer held here.
struct LightBlockFixture
{
    struct LightSpec
    {
        int32_t type = kLightPoint;
        float importance = 1.0f;
        int32_t renderMode = kLightRenderModeAuto;
        bool cookie = false;
        bool offscreen = false;
        int32_t bakeType = kLightBakeRealtime;
    };

    ActiveLights active;
    // Kept in the order of the Add calls. Nothing here sorts by importance, so a test that needs a
    // sorted list must add its lights in that order.
    std::vector<LightImportanceEntry> entries;
    RenderNode node;
    dynamic_array<uint8_t> blocks{kMemTempAlloc};

    LightBlockFixture()
    {
        node.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        node.layer = 0;
    }

    // Adds the light to the active lights; listed adds it to the node's list too.
    int32_t Add(const LightSpec& spec, bool listed = true)
    {
        SharedLightData* light = VORNA_NEW(SharedLightData, kMemLightData)();
        light->Reset();
        light->m_Type = spec.type;
        light->m_RenderMode = spec.renderMode;
        light->m_Range = 10.0f;
        light->hasCookie = spec.cookie;
        Matrix4x4f lightToWorld;
        // Each light's z is its index, so no two lights share a position.
        lightToWorld.SetTranslate(Vector3f(0.0f, 3.0f, float(active.lights.size())));
        light->lightToWorld = lightToWorld;
        // Comes after the type, range and matrix are set, because it derives further values from
        // the record's fields.
        light->Precalc();
        ActiveLight entry;
        entry.light = light;
        entry.lightType = spec.type;
        entry.renderMode = spec.renderMode;
        entry.hasCookie = spec.cookie;
        // Cookie textures get the ID 40 + index, which differs per light. 0 stands for no cookie.
        entry.cookieTexture.textureID = spec.cookie ? 40 + int32_t(active.lights.size()) : 0;
        entry.cookieTexture.dimension = spec.cookie ? kTexDim2D : 0;
        entry.isOffscreen = spec.offscreen;
        entry.lightmapBakeType = spec.bakeType;
        entry.cullingMask = 0xFFFFFFFFu;
        entry.importance = spec.importance;
        // The size before the push is the index that the entry is about to get.
        entry.lightIndex = int32_t(active.lights.size());
        active.lights.push_back(entry);
        if (listed)
            entries.push_back(LightImportanceEntry{entry.lightIndex, spec.importance});
        return entry.lightIndex;
    }

    // The result points into blocks, which the next Compute clears, so finish with one block
    // before asking for another.
    const ForwardLightsBlock& Compute(const ForwardLightsSettings& settings, bool offscreenBit = false)
    {
        blocks.clear();
        const size_t offset = ComputeForwardLightsBlock(blocks, entries.data(), uint32_t(entries.size()), active, node,
                                                        offscreenBit, settings);
        return GetForwardLightsBlock(blocks, offset);
    }
    // Points into the array of active lights. Take it after the last Add, since adding can move
    // the entries.
    const ActiveLight* Light(int32_t index) const { return &active.lights[size_t(index)]; }
};

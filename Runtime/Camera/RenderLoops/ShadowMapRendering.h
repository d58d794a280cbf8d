// Drawing a prepared shadow map: the casters of a ShadowMapJobHeader go into a temporary
// "Shadowmap" texture through their shadow-caster passes, on render jobs that each own a slice of
// the casters (or, for a point light, a range of cube faces). Items are sorted so consecutive
// draws share material and mesh and run front to back from the camera.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/ShadowMapJobHeader.h"

class RenderTexture;
struct CachedShadowMap;
struct ShaderPassContext;

class ShadowMapJobScratch : public RenderPassScratch
{
public:
    ShadowMapJobScratch(const ShaderPassContext& global, RenderTexture* map) : RenderPassScratch(global), shadowMap(map) {}

    RenderTexture* shadowMap;
    dynamic_array<ShadowCaster> casters{kMemTempJobAlloc};
    bool allowDynamicBatching = false;
    int32_t firstFace = 0;
    int32_t lastFace = 5;
};

// The map (the caller returns it to the temporary pool), or null when its surfaces cannot be made.
RenderTexture* RenderShadowMap(ShadowMapJobHeader& header, ShaderPassContext& passContext);
// The map rendered, with the job's matrices and splits, as the camera's shadow-map cache keeps it.
CachedShadowMap RenderShadowMapForCache(ShadowMapJobHeader& header, ShaderPassContext& passContext);
void RenderShadowMapJob(GfxDeviceAsyncCommand* scratch, void* header);
// The casters of cascade or face `index`, with the depth-bias override on while they draw.
void DrawShadowCasters(int32_t index, const ShadowCullData& cullData, ShaderPassContext& passContext,
                       const dynamic_array<ShadowCaster>& casters, const dynamic_array<ShadowCasterPart>& parts,
                       const RenderNodeQueue& nodes, bool allowDynamicBatching);

// The pieces, for tests and benchmarks.
struct ShadowCasterItem
{
    uint64_t key;
    uint32_t casterIndex;
    uint32_t partIndex;
};
// The parts of the casters drawn into cascade or face `index`, sorted by key.
void BuildShadowCasterItems(int32_t index, const Matrix4x4f& shadowWorldToClip, const dynamic_array<ShadowCaster>& casters,
                            const dynamic_array<ShadowCasterPart>& parts, const RenderNode* nodes,
                            dynamic_array<ShadowCasterItem>& items);
struct ShadowMapJobSplit
{
    int32_t jobCount;
    // Point lights: faces per job; other lights: casters per job (the last takes the rest).
    int32_t perJob;
};
ShadowMapJobSplit CalculateShadowMapJobSplit(int32_t lightType, int32_t workers, int32_t casterCount);
uint64_t MakeShadowCasterKey(const ShadowCaster& caster, const ShadowCasterPart& part, const RenderNode& node,
                             const Matrix4x4f& shadowWorldToClip);
// Mirrored casters flip their normals: the normal offset would push them into the light.
bool CasterDrawsWithoutNormalBias(uint32_t transformType);
// The normal-bias scale: 2.5 where soft shadows use the 5 x 5 filter, else 1.
float CalculateShadowNormalBiasScale(const ShadowMapJobHeader& header, const DeviceCapabilities& caps);

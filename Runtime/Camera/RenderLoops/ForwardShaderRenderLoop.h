// The forward loop: draws one list of sort records through the shader passes of the forward or
// vertex-lit path. Each record gets its sub-shader and becomes one item per usable pass; the
// items are sorted on a job and drawn by the device's render jobs in slices, setting state
// only when it changes and batching consecutive draws that share a pass.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/Lights/LightingInputs.h"
#include "Runtime/Camera/RenderLoops/ForwardItemOrder.h"
#include "Runtime/Camera/RenderLoops/ForwardShadows.h"
#include "Runtime/Camera/RenderLoops/LightShaderConstants.h"
#include "Runtime/Camera/RenderLoops/RenderPassShape.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Utilities/dynamic_array.h"

class RenderLoopContext;
class SharedLightmapSettingsData;
struct ActiveLights;
struct ForwardLightsBlock;
struct CameraCullingResult;
struct RenderSortRecord;

struct ForwardPassOptions
{
    bool opaque;
    bool noDynamicBatching;
    bool clearTarget;
    // Extra camera set-up switches after the shadow maps (128: the deferred paths' leftovers).
    uint32_t setupFlags = 0;
};

// What decides whether one pass of a record's sub-shader is drawn.
struct ForwardPassFilter
{
    bool softVegetation;
    bool lightmapped;
    bool rgbmLightmaps;
    bool vertexLit;
    bool hasAdditionalLights;
};

// Bit 0 a light draws shadows, bit 3 soft shadows are allowed; bits 1 and 2 the batching mode
// (bit 1: dynamic batching allowed); bit 4 a grab pass was applied while the items were built.
enum ForwardLoopFlags : uint8_t
{
    kForwardLoopShadows = 1u << 0,
    kForwardLoopSoftShadows = 1u << 3,
    kForwardLoopDynamicBatching = 1u << 1,
    kForwardLoopBatchingMode = 1u << 2,
    kForwardLoopGrabbed = 1u << 4,
};

class ForwardShaderRenderLoop : public RenderPassSharedData
{
public:
    enum : uint32_t
    {
        kMinItemsPerJob = 128,
        kLightBlockBytesPerRecord = 168,
    };

    ForwardShaderRenderLoop(RenderLoopContext& context, const dynamic_array<RenderSortRecord>& records);
    ~ForwardShaderRenderLoop() override;

    static void Render(RenderLoopContext& context, const dynamic_array<RenderSortRecord>& records,
                       const CameraCullingResult& result, ShaderPassContext& global, const ForwardPassOptions& options);
    static bool IsPassUsable(const ForwardPassFilter& filter, int32_t passFlags, int32_t lightMode);
    // Items per job for n jobs: max(items / n + 1, 128).
    static uint32_t ItemsPerJob(uint32_t itemCount, uint32_t jobCount);

    // Chooses each record's sub-shader, computes its light block and appends an item per usable
    // pass.
    void BuildItems(ShaderPassContext& global, const ActiveLights& lights);
    const ForwardLightsBlock& GetLightBlock(uint32_t recordIndex) const;
    // Sorts the items on a job (on the calling thread without a job system or for fewer than
    // kMinItemsPerJob items); the fence guards them.
    void ScheduleSort(bool distanceSort);

    RenderLoopContext& context;
    SharedLightmapSettingsData* lightmapData = nullptr;
    dynamic_array<RenderSortRecord> records{kMemTempJobAlloc};
    dynamic_array<ForwardPassItem> items{kMemTempJobAlloc};
    // One block offset per record into the packed blocks.
    dynamic_array<uint32_t> lightBlockOffsets{kMemTempJobAlloc};
    dynamic_array<uint8_t> lightBlocks{kMemTempJobAlloc};
    LightingInputs lightingInputs;
    // The spot cookie and the attenuation texture bound for lights without a cookie.
    ForwardLightDefaultTextures defaultTextures;
    ForwardShadows shadows;
    JobFence sortFence;
    bool opaque = true;
    uint8_t flags = 0;

private:
    static void SortJob(void* loop);
    // With several jobs: each job's first callback node and queue at its first sorted item.
    static void AssignJobStartPositions(void* positions);
    static void RenderJob(GfxDeviceAsyncCommand* scratch, void* loop);
    void Draw(ShaderPassContext& global, const ForwardPassOptions& options);

    bool m_DistanceSort = false;
};

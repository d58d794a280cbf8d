// Deferred shading: every object with a DEFERRED pass is drawn on render jobs into a geometry
// buffer of four colour targets sharing the camera target's depth and stencil, each light then
// adds into the lighting target RT3, and cameras without HDR compose RT3 into their target.
// Objects that cannot be shaded so are handed back as leftovers for the forward loop. The records
// are sorted and classified (within the shadow distance, drawn forward) on two jobs.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Camera/Cameras/Lights/LightingInputs.h"
#include "Runtime/Camera/RenderLoops/DeferredPathCommon.h"
#include "Runtime/Camera/RenderLoops/DeferredStencil.h"
#include "Runtime/Camera/RenderLoops/RenderPassShape.h"
#include "Runtime/Camera/RenderLoops/RenderSortRecord.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Material;
class RenderLoopContext;
class RenderTexture;
class SharedLightmapSettingsData;
struct ShaderPassContext;
struct CameraCullingResult;
struct DeviceCapabilities;
struct DeviceStencilState;
struct RenderNode;

enum DeferredItemFlags : uint8_t
{
    kDeferredItemWithinShadowDistance = 1u << 0,
    kDeferredItemDrawnForward = 1u << 1,
};

class DeferredRenderLoop : public RenderPassSharedData
{
public:
    enum : uint32_t
    {
        kMinItemsPerJob = 128,
    };

    DeferredRenderLoop(RenderLoopContext& context, const dynamic_array<RenderSortRecord>& records,
                       dynamic_array<RenderSortRecord>& leftovers);
    ~DeferredRenderLoop() override;

    // The sort and then the classification on jobs (on the calling thread without a job system).
    void ScheduleSortAndClassify(bool frontToBack, bool mainLightMixed, float shadowDistance);
    static void SortJob(void* loop);
    static void ClassifyJob(void* loop);
    // The record's sub-shader, else its shader's deferred one; -1 when none.
    static int32_t DeferredSubShader(const RenderSortRecord& record);
    // The reflections buffer over the geometry buffer's depth and stencil (built-in texture 14,
    // camera events 21 and 22 around it): the default reflection, then each cube probe blended in;
    // null when the buffer could not be made.
    static RenderTexture* RenderReflectionProbes(DeferredRenderLoop& loop, RenderTexture* gbufferTarget, Material& material,
                                                 ShaderPassContext& context);
    // The buffer into the target with the material's second pass: multiplied, or added with HDR.
    // Nothing without that pass.
    static void CompositeReflections(DeferredRenderLoop& loop, RenderTexture* reflections, RenderTexture* target, Material* material,
                                     ShaderPassContext& context);

    RenderLoopContext& context;
    SharedLightmapSettingsData* lightmapData = nullptr;
    dynamic_array<RenderSortRecord> records{kMemTempJobAlloc};
    dynamic_array<uint8_t> itemFlags{kMemTempJobAlloc};
    MinMaxAABB receiverBounds;
    std::atomic<uint32_t> forwardShadowReceivers{0};
    dynamic_array<RenderSortRecord>& leftovers;
    LayerStencilTable layerStencilTable;
    LightingInputs lightingInputs;
    bool dynamicBatching = false;
    // The reflections material is valid and on: objects then draw with the black cube as probe.
    bool deferredReflections = false;
    bool frontToBack = false;
    bool mainLightMixed = false;
    float shadowDistance = 0.0f;
    Vector3f viewDirection;
    const DeviceStencilState* gbufferStencil = nullptr;
    JobFence sortFence;
    JobFence classifyFence;
};

struct DeferredClassifyInputs
{
    const LightingInputs* lightingInputs;
    Vector3f viewDirection;
    float shadowDistance;
    bool mainLightMixed;
};

// Flags each sorted record (within the shadow distance, drawn forward because the main light is
// mixed and it is lightmapped or probe-lit), grows the receiver bounds and appends the records
// drawn forward to the leftovers; whether any of those receives shadows.
bool ClassifyDeferredRecords(const RenderSortRecord* records, size_t count, const RenderNode* nodes,
                             const DeferredClassifyInputs& inputs, dynamic_array<uint8_t>& itemFlags,
                             dynamic_array<RenderSortRecord>& leftovers, MinMaxAABB& receiverBounds);

struct DeferredJobSlice
{
    uint32_t first;
    uint32_t end;
};
// Slices of max(count / jobs + 1, 128) items; at least one.
void SplitDeferredGBufferJobs(uint32_t count, uint32_t jobs, dynamic_array<DeferredJobSlice>& out);

// Where a reflection probe's bounding sphere lies against the camera's near (at the quad
// distance) and far planes.
enum DeferredSphereClass : int32_t
{
    kDeferredSphereBetweenPlanes = 0,
    kDeferredSphereTouchesPlane = 1,
    kDeferredSphereWholeRange = 2,
};
DeferredSphereClass ClassifyDeferredProbeSphere(float depth, float radius, float nearQuad, float farPlane);
// Half floats with HDR where renderable, else 10-bit colour where renderable, else 8-bit.
int32_t ChooseDeferredReflectionsFormat(const DeviceCapabilities& caps, bool hdr);

void RenderDeferredShading(RenderLoopContext& context, const dynamic_array<RenderSortRecord>& records,
                           dynamic_array<RenderSortRecord>& leftovers, const CameraCullingResult& result, DeferredPathOutputs& outputs);

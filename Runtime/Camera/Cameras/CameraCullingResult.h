// What one camera's culling pass produces and its render consumes: the culling parameters, the
// visible node lists per scene part (arrays sized to the parts before the jobs start), the fence
// of the scene-culling jobs and the replacement information. Jobs are completed before the
// result goes away.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/Culling/LODGroupManager.h"
#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Cameras/Culling/SceneCulling.h"
#include "Runtime/Camera/Cameras/Culling/ShadowCulling.h"
#include "Runtime/Jobs/JobFenceList.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/dynamic_array.h"

class BaseRenderer;
class Shader;
class SharedRendererScene;

struct CameraCullingResult
{
    CameraCullingResult() = default;
    ~CameraCullingResult();
    CameraCullingResult(const CameraCullingResult&) = delete;
    CameraCullingResult& operator=(const CameraCullingResult&) = delete;

    // Completes outstanding jobs and empties the result for the next pass.
    void Reset();
    // Waits for the culling and partition jobs.
    void CompleteJobs();
    // After the scene culling: the visible renderers that get "OnWillRenderObject" and those of
    // each type with visible-renderer callbacks, in visible-list order (jobs).
    void SchedulePartition();
    // Sizes each part's index array to its node count and points the output at it.
    void PrepareVisibleLists();
    // The dynamic part's visible list in the renderer scene's form.
    CullingOutput GetRendererSceneOutput() const;

    SceneCullingParameters parameters;
    SceneCullingOutput output;
    JobFenceList sceneCullingFence;
    dynamic_array<int32_t> visibleIndices[kScenePartCount] = {
        dynamic_array<int32_t>(kMemTempJobAlloc), dynamic_array<int32_t>(kMemTempJobAlloc), dynamic_array<int32_t>(kMemTempJobAlloc),
        dynamic_array<int32_t>(kMemTempJobAlloc), dynamic_array<int32_t>(kMemTempJobAlloc)};
    // The lights that reach this view (references held until the next Reset).
    ActiveLights activeLights;
    Shader* replacementShader = nullptr;
    int32_t replacementTag = -1;
    bool usesOcclusion = false;
    JobFence partitionFence;
    dynamic_array<BaseRenderer*> willRenderRenderers{kMemTempJobAlloc};
    dynamic_array<BaseRenderer*> visibleByType[kRendererTypeVisibleArrayCount] = {
        dynamic_array<BaseRenderer*>(kMemTempJobAlloc), dynamic_array<BaseRenderer*>(kMemTempJobAlloc),
        dynamic_array<BaseRenderer*>(kMemTempJobAlloc), dynamic_array<BaseRenderer*>(kMemTempJobAlloc),
        dynamic_array<BaseRenderer*>(kMemTempJobAlloc), dynamic_array<BaseRenderer*>(kMemTempJobAlloc),
        dynamic_array<BaseRenderer*>(kMemTempJobAlloc), dynamic_array<BaseRenderer*>(kMemTempJobAlloc),
        dynamic_array<BaseRenderer*>(kMemTempJobAlloc), dynamic_array<BaseRenderer*>(kMemTempJobAlloc)};
    bool cullingDone = false;
    // Filled when the pass culls shadow casters.
    ShadowCullData shadowCullData;
    // One per light with a shadow index, in index order (label TempJobAlloc).
    dynamic_array<ShadowedLight*> shadowedLights{kMemTempJobAlloc};
    // One per LOD group manager; the arrays belong to the managers' camera states.
    dynamic_array<LODSelection> lodData{kMemTempJobAlloc};
    // Made on the first render request (GetSharedRendererScene); one reference held.
    SharedRendererScene* sharedScene = nullptr;

private:
    void ReleaseSharedScene();
    void ReleaseShadowedLights();
};

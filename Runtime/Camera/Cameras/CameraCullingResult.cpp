/*
 * Manages the lifetime of one culling pass's data, which jobs read and write through raw pointers.
 * Destruction and Reset therefore both wait for the jobs first, then drop the shared scene, then
 * the shadowed lights. Between passes the object is reused: Reset empties it, the camera fills in
 * the parts, and PrepareVisibleLists makes room for the indices before the jobs start.
 */
#include "Runtime/Camera/Cameras/CameraCullingResult.h"

#include "Runtime/Camera/Cameras/RendererScene/SharedRendererScene.h"
#include "Runtime/Memory/Allocation.h"

CameraCullingResult::~CameraCullingResult()
{
    CompleteJobs();
    ReleaseSharedScene();
    ReleaseShadowedLights();
}

void CameraCullingResult::CompleteJobs()
{
    JobFenceList::Sync(sceneCullingFence);
    JobFence::Sync(partitionFence);
    // Each fence lives inside its ShadowedLight, so this wait must come before
    // ReleaseShadowedLights deletes them.
    for (ShadowedLight* shadowed : shadowedLights)
        JobFenceList::Sync(shadowed->fence);
}

void CameraCullingResult::ReleaseShadowedLights()
{
    for (ShadowedLight* shadowed : shadowedLights)
        VORNA_DELETE(shadowed, kMemTempJobAlloc);
    shadowedLights.clear();
}

// The scene is a thread-shared object: the last holder frees it.
void CameraCullingResult::ReleaseSharedScene()
{
    if (sharedScene != nullptr)
    {
        // Its light-list jobs read this result's active lights, which go next.
        sharedScene->lightLists.Sync();
        sharedScene->Release(kMemTempJobAlloc);
    }
    // Cleared so that a second call cannot release the same reference twice.
    sharedScene = nullptr;
}

void CameraCullingResult::Reset()
{
    CompleteJobs();
    ReleaseSharedScene();
    ReleaseShadowedLights();
    shadowCullData = ShadowCullData();
    parameters = SceneCullingParameters();
    output = SceneCullingOutput();
    for (dynamic_array<int32_t>& indices : visibleIndices)
        indices.clear();
    willRenderRenderers.clear();
    lodData.clear();
    for (dynamic_array<BaseRenderer*>& renderers : visibleByType)
        renderers.clear();
    activeLights.Clear();
    replacementShader = nullptr;
    replacementTag = -1;
    usesOcclusion = false;
    cullingDone = false;
}

void CameraCullingResult::PrepareVisibleLists()
{
    for (int32_t k = 0; k < kScenePartCount; ++k)
    {
        // Sized for the worst case, every node visible: 1200 nodes get 1200 slots, while the
        // visible count starts at 0.
        visibleIndices[k].resize(parameters.parts[k].count);
        output.parts[k].indices = visibleIndices[k].data();
        output.parts[k].count = 0;
    }
}

// Meaningful only after the scene culling fence is synced. The index pointers are borrowed and
// last until the arrays are next resized or destroyed.
CullingOutput CameraCullingResult::GetRendererSceneOutput() const
{
    CullingOutput sceneOutput;
    sceneOutput.visibleStatic = output.parts[kScenePartStaticOcclusion].indices;
    sceneOutput.visibleStaticCount = output.parts[kScenePartStaticOcclusion].count;
    sceneOutput.visibleDynamic = output.parts[kScenePartDynamic].indices;
    sceneOutput.visibleDynamicCount = output.parts[kScenePartDynamic].count;
    return sceneOutput;
}

/*
 * Builds a culling result's shared scene on the first request and returns that same scene on later
 * ones. The first call copies the probe data, writes the render nodes to completion and then has
 * the light lists made from those nodes.
 */
#include "Runtime/Camera/Cameras/RendererScene/SharedRendererScene.h"

#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/Probes/LightProbeProxyVolumeManager.h"
#include "Runtime/Camera/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"

SharedRendererScene& GetSharedRendererScene(CameraCullingResult& result)
{
    if (result.sharedScene == nullptr)
    {
        result.sharedScene = VORNA_NEW(SharedRendererScene, kMemTempJobAlloc)();
        SharedRendererScene& scene = *result.sharedScene;
        if (const LightProbeProxyVolumeManager* volumes = GetLightProbeProxyVolumeManager())
            scene.probeVolumes.assign(volumes->GetFrameRecords().begin(), volumes->GetFrameRecords().end());
        if (const ReflectionProbes* probes = GetReflectionProbes())
            scene.reflectionProbes.CopyFrom(probes->GetCullingData());
        // Has to be complete before the node pointer and written count are read below, because the
        // light lists are built from exactly that many nodes.
        PrepareAndCompleteRenderNodeQueue(result, kRenderNodeQueueAddProjectors | kRenderNodeQueueForCamera, scene.renderNodes);
        // Light probes are allowed; the scene has no second probe source.
        const uint32_t lightProbeFlags = 2u;
        const RenderNode* nodes = scene.renderNodes.GetNodes();
        const uint32_t count = scene.renderNodes.GetWrittenCount();
        // With a job system the lists may still be filling when the scene is returned; without one
        // they are finished here.
        if (IsMainJobSystemCreated())
            ScheduleNodeLightLists(result.parameters.renderingPath, nodes, count, result.activeLights, lightProbeFlags,
                                   scene.lightLists);
        else
            BuildNodeLightListsOnCallingThread(result.parameters.renderingPath, nodes, count, result.activeLights,
                                               lightProbeFlags, scene.lightLists);
    }
    return *result.sharedScene;
}

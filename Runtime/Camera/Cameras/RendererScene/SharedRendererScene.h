// What one camera render draws from: the render nodes of the culled renderers and a second node
// queue the render loops fill for passes of their own. Reference-counted, so the render loops'
// jobs can hold it past the culling result; the result holds one reference.
#pragma once

#include "Runtime/Camera/Cameras/Lights/LightLists.h"
#include "Runtime/Camera/Cameras/Probes/ProbeRecords.h"
#include "Runtime/Camera/Cameras/Probes/ReflectionProbeCullingData.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Threads/ThreadSharedObject.h"

struct CameraCullingResult;

class SharedRendererScene : public ThreadSharedObject
{
public:
    SharedRendererScene() : renderNodes(kMemTempJobAlloc), secondaryNodes(kMemTempJobAlloc), probeVolumes(kMemTempJobAlloc) {}

    RenderNodeQueue renderNodes;
    RenderNodeQueue secondaryNodes;
    // The active lights that reach each render node, filled on jobs (wait on its fence).
    NodeLightLists lightLists;
    // Frame-stable copies for the draw jobs: the proxy volumes' records and the probe culling data.
    dynamic_array<ProbeVolumeRecord> probeVolumes;
    ReflectionProbeCullingData reflectionProbes;
};

// The result's shared scene, made and filled from its visible lists on the first request
// (projector nodes included, every renderer), with its nodes' light lists scheduled. Only
// rendering asks, after culling.
SharedRendererScene& GetSharedRendererScene(CameraCullingResult& result);

// What one camera render draws from: the render nodes of the culled renderers and a second node
// queue the render loops fill for passes of their own. Reference-counted, so the render loops'
// jobs can hold it past the culling result; the result holds one reference.
#pragma once

#include "Runtime/Camera/Cameras/LightLists.h"
#include "Runtime/Camera/Cameras/RenderNodeQueue.h"
#include "Runtime/Threads/ThreadSharedObject.h"

struct CameraCullingResult;

class SharedRendererScene : public ThreadSharedObject
{
public:
    SharedRendererScene() : renderNodes(kMemTempJobAlloc), secondaryNodes(kMemTempJobAlloc) {}

    RenderNodeQueue renderNodes;
    RenderNodeQueue secondaryNodes;
    // The active lights that reach each render node, filled on jobs (wait on its fence).
    NodeLightLists lightLists;
};

// The result's shared scene, made and filled from its visible lists on the first request
// (projector nodes included, every renderer), with its nodes' light lists scheduled. Only
// rendering asks, after culling.
SharedRendererScene& GetSharedRendererScene(CameraCullingResult& result);

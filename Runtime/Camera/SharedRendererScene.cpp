/*
 * Creates a culling result's shared scene on the first request and returns the same one
 * afterwards.
 */
#include "Runtime/Camera/SharedRendererScene.h"

#include "Runtime/Camera/CameraCullingResult.h"
#include "Runtime/Memory/Allocation.h"

SharedRendererScene& GetSharedRendererScene(CameraCullingResult& result)
{
    // The stored pointer doubles as the "already prepared" mark, so later calls skip the node
    // queue.
    if (result.sharedScene == nullptr)
    {
        result.sharedScene = VORNA_NEW(SharedRendererScene, kMemTempJobAlloc)();
        PrepareAndCompleteRenderNodeQueue(result, kRenderNodeQueueAddProjectors | kRenderNodeQueueForCamera,
                                          result.sharedScene->renderNodes);
    }
    return *result.sharedScene;
}

// The camera's culling, then the light of its result that got a shadow index (the last one).
#pragma once

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"

// Null when the camera does not cull or no light casts shadows.
inline const ActiveLight* CullForShadowedLight(Camera& camera)
{
    RendererScene::ForEachDirty(true);
    if (!camera.Cull())
        return nullptr;
    const ActiveLight* shadowed = nullptr;
    for (const ActiveLight& light : camera.GetLastCullingResult()->activeLights.lights)
        if (light.shadowIndex >= 0)
            shadowed = &light;
    return shadowed;
}

// The classes every camera and renderer test program registers first: the early global managers
// of the other modules, transforms, meshes, text assets, shaders, cameras and renderers. A
// program adds its own after them.
#pragma once

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

inline void InvokeCameraTestClassRegistrations()
{
    PlayerSettings::StaticRegisterClassID();
    InputManager::StaticRegisterClassID();
    BuildSettings::StaticRegisterClassID();
    RuntimeInitializeOnLoadManager::StaticRegisterClassID();
    InvokeTransformClassRegistrations();
    InvokeMeshClassRegistrations();
    TextAsset::StaticRegisterClassID();
    InvokeShadersClassRegistrations();
    InvokeCameraClassRegistrations();
    InvokeRendererClassRegistrations();
}

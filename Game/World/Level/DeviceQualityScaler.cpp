/*
 * The device generation picks a uniform scale for this object once, at start.
 */
#include "Game/World/Level/DeviceQualityScaler.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/iOS/Device.h"

void DeviceQualityScaler::Start()
{
    const int32_t generation = VornaEngine::iOS::Device::GetGeneration();
    for (const int32_t unchanged : {8, 3, 11, 13, 17, 18, 21, 10001, 14, 10003})
        if (generation == unchanged)
            return;
    // Generations outside the list above shrink to 0.7, except 22, which gets 0.9.
    ApplyScale(generation == 22 ? 0.9f : 0.7f);
}

void DeviceQualityScaler::ApplyScale(float scale)
{
    // This replaces the local scale instead of multiplying it, so an object set to 2 ends at 0.7,
    // not 1.4.
    gamerequire::Require(GetTransform()).SetLocalScale(VornaEngine::Vector3{scale, scale, scale});
}

VORNA_CLASS_BEGIN(DeviceQualityScaler, "", "DeviceQualityScaler", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
    VORNA_METHOD(ApplyScale);
VORNA_CLASS_END

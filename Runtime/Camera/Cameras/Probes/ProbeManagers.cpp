/*
 * Bundles creation, destruction and the default reflection of the two probe managers into
 * functions that the render settings call through pointers.
 */
#include "Runtime/Camera/Cameras/Probes/ProbeManagers.h"

#include "Runtime/Camera/Cameras/Probes/LightProbeProxyVolumeManager.h"
#include "Runtime/Camera/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"

namespace probemanagers
{
void Create()
{
    ReflectionProbes::Create();
    LightProbeProxyVolumeManager::Create();
}

void Destroy()
{
    ReflectionProbes::Destroy();
    LightProbeProxyVolumeManager::Destroy();
}

void SetDefaultReflection(int32_t textureInstanceID, float intensity)
{
    // Without a reflection probe manager, before creation for instance, the setting is dropped and
    // not kept for later.
    if (ReflectionProbes* probes = GetReflectionProbes())
        probes->SetDefaultReflection(textureInstanceID, intensity);
}
} // namespace probemanagers

// Must run before the render settings use these pointers; it stores them and creates no manager
// itself.
void InstallRenderSettingsProbeManagers()
{
    RenderSettingsProbeManagers& managers = GetRenderSettingsProbeManagers();
    managers.create = &probemanagers::Create;
    managers.destroy = &probemanagers::Destroy;
    managers.setDefaultReflection = &probemanagers::SetDefaultReflection;
}

/*
 * Nothing is cached here: each call reads the current device, the build settings and the quality
 * level again, so the answer can change between calls. If one of them does not exist yet, the
 * answer is no shadows.
 */
#include "Runtime/Camera/Lighting/ShadowSupport.h"

#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/SceneManager/BuildSettings.h"

bool DeviceSupportsShadows()
{
    const GfxDevice* device = CurrentGfxDeviceUnchecked();
    if (device == nullptr)
        return false;
    const DeviceCapabilities& caps = device->GetCapabilities();
    return caps.supportsRenderTextures && caps.supportsCubemapRenderTextures && caps.supportsShadows &&
           caps.npotRenderTextureSupport != 0;
}

bool AreShadowsEnabled(int32_t lightType)
{
    const BuildSettings* build = TryGetBuildSettings();
    const QualitySettings* quality = GetQualitySettingsUnchecked();
    if (build == nullptr || !build->m_HasShadows || quality == nullptr || !DeviceSupportsShadows())
        return false;
    const QualitySetting& level = quality->GetCurrent();
    if (level.shadows == 0)
        return false;
    // Only directional lights depend on the distance: with shadowDistance 0 they get false, other
    // types still true.
    return lightType != kLightDirectional || level.shadowDistance > 0.0f;
}

/*
 * Keeps a list of volumes owned elsewhere, refreshes those that need it in Update and builds one
 * record per volume in list order. That order links the parts: UpdateVolume stores the list
 * position in the volume, and GetVolumeIndexForRenderer returns it as the index into the frame
 * records. The light-probe update event marks automatic volumes dirty, and the next Update
 * recomputes them.
 */
#include "Runtime/Camera/Cameras/Probes/LightProbeProxyVolumeManager.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace proxyvolumemanager
{
LightProbeProxyVolumeManager* s_Manager = nullptr;
}

LightProbeProxyVolumeManager::LightProbeProxyVolumeManager() : m_Volumes(kMemDynamicArray), m_FrameRecords(kMemRenderer) {}

void LightProbeProxyVolumeManager::Create()
{
    using namespace proxyvolumemanager;
    // A repeated call returns here, so the callback is registered once per manager.
    if (s_Manager != nullptr)
        return;
    s_Manager = VORNA_NEW(LightProbeProxyVolumeManager, kMemDefault)();
    GetEngineCallbackRegistry().lightProbesUpdated.Register(&LightProbeProxyVolumeManager::MarkAutomaticVolumesDirty);
}

void LightProbeProxyVolumeManager::Destroy()
{
    using namespace proxyvolumemanager;
    // The callback goes before the manager it reads. Volumes are not deleted, as the list just
    // points to them.
    GetEngineCallbackRegistry().lightProbesUpdated.Unregister(&LightProbeProxyVolumeManager::MarkAutomaticVolumesDirty);
    VORNA_DELETE(s_Manager, kMemDefault);
    s_Manager = nullptr;
}

LightProbeProxyVolumeManager* GetLightProbeProxyVolumeManager()
{
    return proxyvolumemanager::s_Manager;
}

void LightProbeProxyVolumeManager::MarkAutomaticVolumesDirty()
{
    if (LightProbeProxyVolumeManager* manager = proxyvolumemanager::s_Manager)
        for (LightProbeProxyVolume* volume : manager->m_Volumes)
            if (volume->m_RefreshMode == kProxyVolumeRefreshAutomatic)
                volume->m_Dirty = true;
}

bool IsLightProbeProxyVolumeSupported()
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    return caps.shaderLevel >= 40 && caps.supports3DTextures &&
           (caps.IsTextureFormatSupported(kTexFormatARGBFloat) || caps.IsTextureFormatSupported(kTexFormatRGBAFloat));
}

void LightProbeProxyVolumeManager::Register(LightProbeProxyVolume& volume)
{
    // A second registration of the same volume is ignored; a duplicate would give it two records
    // and refresh it twice.
    if (std::find(m_Volumes.begin(), m_Volumes.end(), &volume) == m_Volumes.end())
        m_Volumes.push_back(&volume);
}

void LightProbeProxyVolumeManager::Unregister(LightProbeProxyVolume& volume)
{
    LightProbeProxyVolume** found = std::find(m_Volumes.begin(), m_Volumes.end(), &volume);
    // Erasing moves later volumes down a place; their stored indices follow at the next Update.
    if (found != m_Volumes.end())
        m_Volumes.erase(found);
}

void LightProbeProxyVolumeManager::Update()
{
    if (m_Volumes.empty())
        return;
    // Records are rebuilt for all volumes, including those whose grid is not refreshed, so
    // positions keep matching m_VolumeIndex.
    m_FrameRecords.clear();
    const LightmapSettings* settings = GetLightmapSettings();
    m_UsableThisFrame = settings != nullptr && settings->HasLightProbes() && IsLightProbeProxyVolumeSupported();
    const bool textureFormat6 = GetDeviceCapabilities().IsTextureFormatSupported(kTexFormatARGBFloat);
    for (size_t i = 0; i < m_Volumes.size(); ++i)
    {
        UpdateVolume(*m_Volumes[i], int32_t(i), textureFormat6);
        ProbeVolumeRecord record;
        m_Volumes[i]->FillProbeVolumeRecord(record);
        m_FrameRecords.push_back(record);
    }
}

void LightProbeProxyVolumeManager::UpdateVolume(LightProbeProxyVolume& volume, int32_t index, bool textureFormat6)
{
    volume.m_VolumeIndex = int16_t(index);
    // Bounds and resolution run even when no refresh follows, because they are what detects a
    // change and sets m_Dirty.
    volume.UpdateBounds();
    volume.UpdateResolution();
    // On an unusable frame m_Dirty stays set, so the pending refresh happens once probes are
    // usable again.
    if (!m_UsableThisFrame || (volume.m_RefreshMode != kProxyVolumeRefreshEveryFrame && !volume.m_Dirty))
        return;
    volume.EnsureTextures();
    volume.UpdateCoefficients(textureFormat6);
    // The jobs wrote to CPU pixels; Apply sends them on to the device texture.
    if (Texture3D* texture = volume.GetCurrentTexture())
        texture->Apply(false);
    volume.m_Dirty = false;
}

int32_t LightProbeProxyVolumeManager::GetVolumeIndexForRenderer(const BaseRenderer& renderer) const
{
    if (!m_UsableThisFrame || renderer.m_RenderData.GetLightProbeUsage() != 2)
        return -1;
    // Immediate draws (type 9) have no component, so no game object of their own.
    const Renderer* component = renderer.GetRendererType() <= 8 ? PPtr<Renderer>(renderer.GetRendererInstanceID()).Get() : nullptr;
    const GameObject* own = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    const GameObject* override = PPtr<GameObject>(renderer.GetLightProbeVolumeOverride()).Get();
    // The renderer's own game object is tried against the whole list first, so its volume wins
    // over the override's.
    for (const GameObject* candidate : {own, override})
        for (const LightProbeProxyVolume* volume : m_Volumes)
            if (candidate != nullptr && volume->m_GameObject == candidate)
                return volume->m_VolumeIndex;
    return -1;
}

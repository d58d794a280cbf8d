// The registered light-probe proxy volumes: refreshed once per frame before rendering, each
// giving the frame one record (its position in the list is its index) for the draws.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/Probes/LightProbeProxyVolume.h"
#include "Runtime/Utilities/dynamic_array.h"

class BaseRenderer;

class LightProbeProxyVolumeManager
{
public:
    // Made and destroyed with the render settings' class; also registers MarkAutomaticVolumesDirty
    // for the light-probe update event.
    static void Create();
    static void Destroy();

    // The owner keeps the volume alive while it is registered.
    void Register(LightProbeProxyVolume& volume);
    void Unregister(LightProbeProxyVolume& volume);
    void Update();

    // -1 unless volumes are usable this frame and the renderer asks for one and it or its
    // override game object has one.
    int32_t GetVolumeIndexForRenderer(const BaseRenderer& renderer) const;
    const dynamic_array<ProbeVolumeRecord>& GetFrameRecords() const { return m_FrameRecords; }
    bool IsUsableThisFrame() const { return m_UsableThisFrame; }

    // Automatic-refresh volumes recompute their grids at the next update.
    static void MarkAutomaticVolumesDirty();

private:
    LightProbeProxyVolumeManager();
    void UpdateVolume(LightProbeProxyVolume& volume, int32_t index, bool textureFormat6);

    dynamic_array<LightProbeProxyVolume*> m_Volumes;
    dynamic_array<ProbeVolumeRecord> m_FrameRecords;
    bool m_UsableThisFrame = false;
};

// Null before creation.
LightProbeProxyVolumeManager* GetLightProbeProxyVolumeManager();
// Shader level 40, volume textures and a four-float format.
bool IsLightProbeProxyVolumeSupported();

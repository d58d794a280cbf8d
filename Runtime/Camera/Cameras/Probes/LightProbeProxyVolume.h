// A light-probe proxy volume: a grid over a box around a game object's renderers, each cell the
// scene's light probes interpolated at its centre, packed as SH into a volume texture the
// renderers' shaders sample per pixel. Two textures alternate, so the previous frame's draws
// keep the one they bound. No component class exists for it: owners fill the record and
// register it with the manager.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/Probes/ProbeRecords.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Memory/MemoryLabels.h"

class GameObject;
class Texture3D;
struct LightingInputs;

enum : int32_t
{
    kProxyVolumeBoundsLocal = 0,
    kProxyVolumeBoundsWorld = 1,
    kProxyVolumeBoundsCustom = 2,
    kProxyVolumeRefreshAutomatic = 0,
    kProxyVolumeRefreshEveryFrame = 1,
    kProxyVolumeMaxResolution = 32,
    // Cells per coefficient job.
    kProxyVolumeProbesPerJob = 64,
};

struct LightProbeProxyVolume
{
    GameObject* m_GameObject = nullptr;
    int32_t m_BoundsMode = kProxyVolumeBoundsLocal;
    // 0 automatic from the probe density, anything else custom.
    int32_t m_ResolutionMode = 0;
    // 0 when something changed, 1 every frame, anything else only when marked dirty.
    int32_t m_RefreshMode = kProxyVolumeRefreshAutomatic;
    int32_t m_CustomResolution[3] = {4, 4, 4};
    float m_ProbeDensity = 1.0f;
    // Infinite: not yet set, taken from the renderers on the first update.
    Vector3f m_CustomBoundsSize;
    Vector3f m_CustomBoundsCenter;
    // 0: the outermost probes lie on the box faces; anything else: at cell centres.
    int32_t m_ProbePositionMode = 0;

    AABB m_LocalBounds;
    int32_t m_Resolution[3] = {1, 1, 1};
    int16_t m_VolumeIndex = -1;
    PPtr<Texture3D> m_CoefficientTextures[2];
    uint8_t m_CurrentTexture = 0;
    AABB m_WorldBounds;
    bool m_Dirty = true;
    // The box the grid samples (the local box, widened in face mode) and the volume's space.
    AABB m_SamplingBounds;
    Matrix4x4f m_ObjectToWorld;

    LightProbeProxyVolume();
    // The textures go with the record.
    ~LightProbeProxyVolume();

    void UpdateBounds();
    void UpdateResolution();
    void EnsureTextures();
    // Writes the grid into the other texture, which becomes current.
    void UpdateCoefficients(bool textureFormat6);
    void FillProbeVolumeRecord(ProbeVolumeRecord& record) const;
    Texture3D* GetCurrentTexture() const;

    // A new runtime volume texture under the label, reset and awoken as made by code.
    static Texture3D* CreateVolumeTexture(MemoryLabel label);
};

// The power of two nearest n (the lower one only when strictly nearer), 1 for 0 and 1.
int32_t NearestPowerOfTwoResolution(int32_t n);

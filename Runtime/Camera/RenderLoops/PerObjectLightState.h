// The per-object built-in values every draw job feeds (lightmap scale-offset, level-of-detail
// fade, SH, light-probe proxy volume, reflection probes): one small tracker each, living in the
// job, that remembers the value last set and writes only when a draw needs another one. Writes
// go through the job's DynamicPropertyHolder (device block and sheet), which first draws any
// batch it holds.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/Probes/ProbeRecords.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Shader;

class DynamicPropertyHolder;
class GfxDevice;
struct RenderNode;
struct ShaderPassContext;

// Identity (1, 1, 0, 0) for nodes without lightmaps and statically combined ones, written once
// per run of such nodes; lightmapped nodes write their tiling-offsets every time.
class LightmapSTState
{
public:
    // Writes the identity values.
    void Init(DynamicPropertyHolder& holder);
    void Apply(const RenderNode& node);

private:
    DynamicPropertyHolder* m_Holder = nullptr;
    bool m_IdentitySet = false;
};

// "vorna_LODFade" = (|f|, step, 0, 0), rewritten only when the fade changes sign class, moves
// by more than 1e-6 below zero or to another 1/16 step above zero.
class LODFadeState
{
public:
    // Forgets the last value: the first Apply writes.
    void Init(DynamicPropertyHolder& holder);
    void Apply(float fade);

private:
    DynamicPropertyHolder* m_Holder = nullptr;
    float m_Last = 0.0f;
    bool m_HasLast = false;
};

// The fade vector the tracker and SetLODFade write: (|f|, floor(|f|·16)/16 capped at 0.9375, 0, 0).
Vector4f MakeLODFadeVector(float fade);
// Straight on the device, with the fade keywords: negative → mode -1, positive → 1, zero → none.
void SetLODFade(GfxDevice& device, ShaderPassContext& context, float fade);
// -1 sets LOD_FADE_PERCENTAGE, 1 LOD_FADE_CROSSFADE, anything else clears both.
void SetLODFadeKeyword(ShaderPassContext& context, int32_t mode);
// The fade mode of a fade value: negative ones cross-fade by percentage (-1), positive ones dither (1).
int32_t FadeSign(float fade);
// Whether the shader takes its level-of-detail fade per object, so its draws never batch.
bool FadesPerObject(const Shader* shader, float lodFade);

// The seven SH vectors of 27 channel-major coefficients.
class SHState
{
public:
    // Zeroes the last values and writes the vectors of zero SH.
    void Init(DynamicPropertyHolder& holder);
    // Writes when the values differ from the last ones.
    void Apply(const SphericalHarmonicsL2& sh);
    const SphericalHarmonicsL2& GetLast() const { return m_Last; }
    // All zero: passes without SH lighting apply this.
    static const SphericalHarmonicsL2& GetZero();

private:
    DynamicPropertyHolder* m_Holder = nullptr;
    SphericalHarmonicsL2 m_Last;
};

// SHAr/g/b = (c3, c1, c2, c0 − c6), SHBr/g/b = (c4, c5, 3·c6, c7), SHC = (c8 r, c8 g, c8 b, 1).
void PackSHVectors(const SphericalHarmonicsL2& sh, Vector4f out[7]);

// A node's index other than the last one applied looks up its volume's record of the frame (an
// index without one keeps the record last looked up) and writes it (index 0xFFFF: no volume used).
class ProbeVolumeState
{
public:
    // Applies the defaults as "no volume"; the frame's records may be null.
    void Init(DynamicPropertyHolder& holder, const ProbeVolumeRecord* records = nullptr, uint32_t recordCount = 0);
    void Apply(const ProbeVolumeRecord& record, bool usesVolume);
    void ApplyForNode(const RenderNode& node);

private:
    DynamicPropertyHolder* m_Holder = nullptr;
    const ProbeVolumeRecord* m_Records = nullptr;
    uint32_t m_RecordCount = 0;
    ProbeVolumeRecord m_Record;
    uint32_t m_LastIndex = 0xFFFFu;
};

class ReflectionProbeState
{
public:
    // Resets to the empty blend and writes it.
    void Init(DynamicPropertyHolder& holder);
    // Writes when the blend differs from the last one.
    void Apply(const ReflectionProbeBlend& blend);

private:
    void Write();

    DynamicPropertyHolder* m_Holder = nullptr;
    ReflectionProbeBlend m_Last;
};

class SharedRendererScene;
struct ReflectionProbeCullingData;

// The five trackers of one draw job.
struct PerObjectLightingTrackers
{
    LightmapSTState lightmapST;
    LODFadeState lodFade;
    SHState sh;
    ProbeVolumeState probeVolume;
    ReflectionProbeState reflectionProbes;
    // The camera's copy of the probe culling data; null draws the empty blend.
    const ReflectionProbeCullingData* reflectionData = nullptr;

    // The frame's proxy-volume records and probe culling data of the camera (either may be null).
    void Init(DynamicPropertyHolder& holder, const SharedRendererScene* scene = nullptr);
    // The node's lightmap scale-offset, fade, proxy volume and selected reflection probes. The SH
    // depends on the pass's light mode: the caller applies it through sh.
    void ApplyNode(const RenderNode& node);
};

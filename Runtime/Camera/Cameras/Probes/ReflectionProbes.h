// The engine's one reflection-probe manager: the enabled probes, the default reflection from the
// render settings, the frame's probe culling data, and the refresh of realtime probes (requests
// spread over frames, capture textures kept in pairs by probe shape, a hidden capture camera).
#pragma once

#include <cstdint>
#include <deque>

#include "Runtime/Camera/Cameras/Probes/ReflectionProbe.h"
#include "Runtime/Camera/Cameras/Probes/ReflectionProbeCullingData.h"
#include "Runtime/Utilities/Hash128.h"

class Camera;
struct SceneRecord;

// Capture textures of one refresh; free pairs are reused by probes with the same key.
struct ProbeTexturePair
{
    Hash128 key;
    uint8_t isFree = 1;
    PPtr<RenderTexture> captureTexture;
    PPtr<RenderTexture> convolutionTexture;
    uint8_t ownsTextures = 0;

    void Capture(ReflectionProbe& probe, uint32_t faceMask, bool occlusionCulling);
    // Only with a mip chain on the capture texture.
    void Convolve(int32_t a, uint32_t faceMask, int32_t firstMip, int32_t mipCount, int32_t e);
};

enum : uint32_t
{
    kProbeAllFaces = 63,
    // Render the faces of the mask, convolve the first mip, convolve the others and finish, or all
    // of it once per reflection bounce.
    kProbeStageFaces = 0,
    kProbeStageFirstMip = 1,
    kProbeStageRemainingMips = 2,
    kProbeStageAll = 3,
};

struct ProbeRefreshRequest
{
    ReflectionProbe* probe;
    uint32_t faceMask;
    uint32_t stage;
};

// The cube operations captures and refreshes go through (tests put recorders in their place);
// unset entries do nothing.
struct ReflectionProbeCubeOperations
{
    void (*renderToCubemap)(Camera& camera, RenderTexture& cube, uint32_t faceMask) = nullptr;
    void (*blendCubemaps)(RenderTexture& first, RenderTexture& second, RenderTexture& target, float blend) = nullptr;
    void (*convolveCubemap)(RenderTexture& source, RenderTexture& target, int32_t a, uint32_t faceMask, int32_t firstMip,
                            int32_t mipCount, int32_t e) = nullptr;
};
ReflectionProbeCubeOperations& GetReflectionProbeCubeOperations();

// Cube captures in progress: the skybox leaves the sun's colour out meanwhile.
extern int32_t g_ReflectionProbeCaptureDepth;

class ReflectionProbes
{
public:
    // Made and destroyed with the render settings' class; registered for active-scene changes.
    static void Create();
    static void Destroy();
    ~ReflectionProbes();

    void AddEnabledProbe(ReflectionProbe& probe);
    void RemoveEnabledProbe(ReflectionProbe& probe);
    bool IsEnabled(const ReflectionProbe& probe) const;
    const dynamic_array<ReflectionProbe*>& GetEnabledProbes() const { return m_EnabledProbes; }

    void SetDefaultReflection(int32_t textureInstanceID, float intensity);
    int32_t GetDefaultTexture() const { return m_DefaultTexture; }
    Vector4f GetDefaultDecodeValues(const Texture* texture) const;
    void UpdateCullingData();
    void UpdateProbeCullingRecord(ReflectionProbe& probe, int32_t index);
    // Null shows black in the probe's record.
    void SetProbeCullingTexture(ReflectionProbe& probe, const Texture* texture);
    const ReflectionProbeCullingData& GetCullingData() const { return m_CullingData; }

    // Once per frame after the off-screen cameras: every-frame probes scheduled, the culling data
    // rebuilt, the due requests executed.
    void Update();
    // True (with the recursion warning) while the requests run: a probe rendered from inside a
    // refresh must leave the running one as it is.
    bool RefusesRefresh(const ReflectionProbe& probe) const;
    void ScheduleRefresh(uint32_t stage, ReflectionProbe& probe, uint32_t faceMask);
    void ProcessRefreshRequests();
    void ReleaseFreeTexturePairs(bool destroyTextures);
    ProbeTexturePair& GetTexturePair(ReflectionProbe& probe);
    // The hidden, disabled "Reflection Probes Camera", made on first use.
    Camera* GetCamera();

    void RenderProbeFaces(ReflectionProbe& probe, uint32_t faceMask);
    void ConvolveFirstMip(ReflectionProbe& probe, uint32_t faceMask);
    void ConvolveRemainingMips(ReflectionProbe& probe, int32_t firstMip);
    void FinishProbeRefresh(ReflectionProbe& probe);

    // Cube filtering (ReflectionProbeCubeFiltering.cpp). The blend draws t * A + (1 - t) * B into
    // every level of the destination; false without its shader.
    static bool BlendCubemaps(Texture& a, Texture& b, RenderTexture& destination, float t);
    // Blurs A's mip chain level by level, ping-ponging through B, for the faces of the mask and the
    // levels first..last (a negative last: every level). Flags bit 0 skips copying level first - 1
    // into B. -1 without its shaders, 1 when the smallest level's last face is done, else 0.
    static int32_t ConvolveCubemap(RenderTexture* a, RenderTexture* b, uint32_t flags, uint32_t faceMask, int32_t firstMip,
                                   int32_t lastMip, bool fullChain);

    size_t GetTimeSlicedRequestCount() const { return m_TimeSlicedRequests.size(); }
    size_t GetImmediateRequestCount() const { return m_ImmediateRequests.size(); }
    const dynamic_array<ProbeTexturePair*>& GetTexturePairs() const { return m_TexturePairs; }

private:
    ReflectionProbes();
    static void OnActiveSceneChanged(SceneRecord* previous, SceneRecord* next);
    void ScheduleEveryFrameProbes();
    void ExecuteRefreshRequest(const ProbeRefreshRequest& request);
    ProbeTexturePair& PendingPair(ReflectionProbe& probe);

    int32_t m_DefaultTexture = 0;
    float m_DefaultIntensity = 1.0f;
    int32_t m_Camera = 0;
    dynamic_array<ReflectionProbe*> m_EnabledProbes;
    int32_t m_LastRealtimeSetting = -1;
    bool m_CanSchedule = true;
    dynamic_array<ProbeTexturePair*> m_TexturePairs;
    dynamic_array<ProbeRefreshRequest> m_ImmediateRequests;
    std::deque<ProbeRefreshRequest> m_TimeSlicedRequests;
    ReflectionProbeCullingData m_CullingData;
};

// Null before creation and after destruction.
ReflectionProbes* GetReflectionProbes();
// Mips on the capture textures: texture-level sampling on ES 2, else a shader level above 20.
bool ProbeTexturesUseMips();

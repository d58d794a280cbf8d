// A reflection probe as the probe manager, per-renderer selection and the refresh read it: a cube
// probe (a box of influence) or a card probe (a planar view), the texture of its mode and the
// run-time state of its refreshes. No component class exists for it: owners fill the record and
// add it to the manager's enabled probes.
#pragma once

#include <cstdint>

#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class GameObject;
class RenderTexture;
class Texture;
class Transform;
struct ProbeTexturePair;

enum : int32_t
{
    kReflectionProbeCube = 0,
    kReflectionProbeCard = 1,
    kReflectionProbeBaked = 0,
    kReflectionProbeRealtime = 1,
    kReflectionProbeCustom = 2,
    kReflectionProbeRefreshEveryFrame = 1,
    kReflectionProbeSliceAllFaces = 0,
    kReflectionProbeSliceIndividualFaces = 1,
    kReflectionProbeSliceNone = 2,
    kReflectionProbeMinResolution = 16,
    kReflectionProbeMaxResolution = 2048,
};

struct ReflectionProbe
{
    GameObject* m_GameObject = nullptr;
    int32_t m_Type = kReflectionProbeCube;
    int32_t m_Mode = kReflectionProbeBaked;
    int32_t m_RefreshMode = 0;
    int32_t m_TimeSlicingMode = kReflectionProbeSliceAllFaces;
    int32_t m_Resolution = 128;
    int32_t m_Importance = 1;
    Vector3f m_BoxSize = Vector3f(10.0f, 10.0f, 10.0f);
    Vector3f m_BoxOffset;
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    float m_ShadowDistance = 100.0f;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    int32_t m_ClearFlags = 1;
    ColorRGBAf m_BackgroundColor = ColorRGBAf(0.192f, 0.302f, 0.475f, 0.0f);
    int32_t m_BakedTexture = 0;
    int32_t m_CustomTexture = 0;
    float m_IntensityMultiplier = 1.0f;
    // How far past its box the probe fades out into what lies behind it.
    float m_BlendDistance = 1.0f;
    bool m_HDR = true;
    bool m_BoxProjection = false;
    bool m_UseOcclusionCulling = true;

    // Run-time state.
    bool refreshPending = false;
    bool hasRealtimeTexture = false;
    int32_t lastRefreshFrame = 0;
    int32_t renderId = 0;
    int32_t cullingIndex = -1;
    bool isRendering = false;
    PPtr<RenderTexture> realtimeTexture;
    ProbeTexturePair* pendingPair = nullptr;
    int32_t targetTexture = 0;

    // The realtime texture goes with the record.
    ~ReflectionProbe();

    Transform& GetTransform() const;
    const char* GetName() const;
    int32_t GetInstanceID() const;

    // The texture's instance ID: baked, custom, or the finished capture (the black cube before one).
    int32_t GetTextureForMode() const;
    Vector4f GetDecodeValues() const;
    Vector3f GetBoxExtents() const;
    Vector3f GetBoxCenter() const;
    AABB GetBoxBounds() const { return AABB(GetBoxCenter(), GetBoxExtents()); }

    // Queues a refresh and answers its render ID (the frame of the request); a pending refresh
    // answers its own unless forced. A probe that is not enabled changes nothing and answers its
    // stored render ID.
    int32_t RenderProbe(int32_t timeSlicing, int32_t targetTextureID, bool force);
    // A capture texture of the probe's size (clamped to 16..2048), format and shape.
    RenderTexture* CreateTexture(bool withMips) const;
    void CopyToRealtimeTexture(ProbeTexturePair& pair);
};

// The decode vector of a probe texture (none: the plain one) with the intensity applied.
Vector4f GetReflectionProbeDecodeValues(const Texture* texture, float intensity);

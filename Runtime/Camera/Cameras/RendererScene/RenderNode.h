// The flat record one renderer writes for one camera and one frame: a snapshot of its matrices,
// bounds, flags, lightmap and probe data, material records and per-type draw callbacks, so the
// render loops and their jobs never touch the live renderer again.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class BaseRenderer;
class GfxDevice;
class RenderNodeQueue;
class ShaderPropertySheet;
class SharedMaterialData;
struct PagedLinearAllocator;
struct ShaderPassContext;
struct VertexInputBindings;

// Bits of the renderer flags word (24 bits).
enum RendererFlagBits : uint32_t
{
    kRendererTypeMask = 0x3F,
    kRendererShadowCastingShift = 6,
    kRendererShadowCastingMask = 0x3u << 6,
    kRendererReceiveShadows = 1u << 8,
    kRendererPerTypeBit = 1u << 9,
    kRendererMotionVectors = 1u << 10,
    kRendererVisible = 1u << 11,
    kRendererProbeDataFromHint = 1u << 12,
    kRendererReflectionProbeUsageShift = 13,
    kRendererReflectionProbeUsageMask = 0x3u << 13,
    kRendererLightProbeUsageShift = 15,
    kRendererLightProbeUsageMask = 0x3u << 15,
    kRendererFlagsMask = 0xFFFFFF,
};

enum RendererTypeCode : uint32_t
{
    kRendererTypeMesh = 1,
    kRendererTypeSkinnedMesh = 2,
    kRendererTypeSprite = 3,
    kRendererTypeParticle = 4,
    kRendererTypeTrail = 5,
    kRendererTypeLine = 6,
    kRendererTypeParticleSystem = 7,
    // Every immediate-draw renderer; codes up to 8 are components.
    kRendererTypeIntermediate = 9,
    kRendererTypeCount = 16,
};

enum : uint16_t
{
    kNoLightmap = 0xFFFF,
    kNoLightmapTemporary = 0xFFFE,
    kNoLightProbeVolume = 0xFFFF,
};

// ((sorting-layer value + 32768) << 16) | (sorting order + 32768), 16 bits each.
inline uint32_t MakeRendererSortKey(int32_t sortingLayerValue, int32_t sortingOrder)
{
    return (uint32_t(sortingLayerValue + 32768) & 0xFFFFu) << 16 | (uint32_t(sortingOrder + 32768) & 0xFFFFu);
}

// The renderer's render data: a node starts as a copy of it.
struct RendererRenderData
{
    Matrix4x4f localToWorld;
    Matrix4x4f previousLocalToWorld;
    AABB worldAABB;
    AABB localAABB;
    uint32_t transformType = 0;
    uint32_t sortKey = 0x80008000u;
    // One reference held by the renderer (label Shader).
    ShaderPropertySheet* customProperties = nullptr;
    Vector4f lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    Vector4f realtimeLightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    uint16_t lightmapIndex = kNoLightmap;
    uint16_t realtimeLightmapIndex = kNoLightmap;
    int32_t lightProbeHint = -1;
    uint16_t flagsLow = 0;
    uint8_t flagsHigh = 0;

    // Relaxed atomic accesses: the visibility callbacks set the visible bit on the main thread
    // while the shadow-caster culling jobs read the cast-shadows bits of the same words.
    uint32_t GetFlags() const
    {
        const uint16_t low = std::atomic_ref<uint16_t>(const_cast<uint16_t&>(flagsLow)).load(std::memory_order_relaxed);
        const uint8_t high = std::atomic_ref<uint8_t>(const_cast<uint8_t&>(flagsHigh)).load(std::memory_order_relaxed);
        return uint32_t(low) | uint32_t(high) << 16;
    }
    void SetFlags(uint32_t flags)
    {
        std::atomic_ref<uint16_t>(flagsLow).store(uint16_t(flags & 0xFFFFu), std::memory_order_relaxed);
        std::atomic_ref<uint8_t>(flagsHigh).store(uint8_t((flags >> 16) & 0xFFu), std::memory_order_relaxed);
    }
    uint32_t GetRendererType() const { return GetFlags() & kRendererTypeMask; }
    uint32_t GetLightProbeUsage() const { return (GetFlags() & kRendererLightProbeUsageMask) >> kRendererLightProbeUsageShift; }
    void SetLightProbeUsage(uint32_t usage)
    {
        SetFlags((GetFlags() & ~uint32_t(kRendererLightProbeUsageMask)) | (usage & 3u) << kRendererLightProbeUsageShift);
    }
};

// One material slot: its built data (one reference held) and its custom render queue (-1 for
// the default material standing in for a missing one).
struct RenderNodeMaterial
{
    SharedMaterialData* sharedData;
    int32_t customRenderQueue;
};

struct RenderNode;
// Draws with the pass the caller applied; the pass's channel mask says which channels it reads.
using RenderNodeDrawCallback = void (*)(const RenderNodeQueue& queue, uint32_t nodeIndex, const VertexInputBindings& pass, int32_t subMesh);
// Each node index comes with the sub-mesh to draw of it.
using RenderNodeDrawBatchCallback = void (*)(const RenderNodeQueue& queue, const uint32_t* nodeIndices, const int32_t* subMeshes,
                                             int32_t count, const VertexInputBindings& pass);
using RenderNodeCleanupCallback = void (*)(RenderNode* nodes, uint32_t nodeIndex);
// A queue-ordered callback node's draw, on the device and pass context of the job that reached it.
using RenderNodeQueueCallback = void (*)(const RenderNodeQueue& queue, uint32_t nodeIndex, GfxDevice& device, ShaderPassContext& context);

enum RenderNodeCallbackKind : uint32_t
{
    kRenderNodeRegular = 0,
    // Called by the forward loop when its drawing reaches the node's queue.
    kRenderNodeQueueCallback = 1,
};

struct RenderNode : RendererRenderData
{
    uint32_t reserved = 0;
    uint32_t layer = 0;
    int32_t materialCount = 0;
    uint32_t meshHandle = 0;
    int32_t staticBatchMesh = 0;
    float lodFade = 0.0f;
    float sortingDistanceBias = 0.0f;
    uint32_t propertyHash = 0;
    uint32_t propertyLayoutHash = 0;
    uint16_t lightProbeVolumeIndex = kNoLightProbeVolume;
    uint16_t perTypeValue = 0;
    // Ties of equally distant objects in the light pre-pass: the larger draws first.
    uint16_t drawOrderIndex = 0;
    int16_t reflectionProbeAnchorA = -1;
    int16_t reflectionProbeAnchorB = -1;
    AABB reflectionProbeBounds;
    Vector4f lightProbeWeights;
    float lightProbeParameter = 0.0f;
    int32_t lightProbeTetrahedron = -1;
    RenderNodeMaterial* materials = nullptr;
    uint32_t* subMeshIndices = nullptr;
    void* rendererData = nullptr;
    RenderNodeDrawCallback draw = nullptr;
    RenderNodeDrawCallback drawWithPreviousPose = nullptr;
    RenderNodeDrawBatchCallback drawBatch = nullptr;
    RenderNodeCleanupCallback cleanup = nullptr;
    uint32_t callbackKind = kRenderNodeRegular;
    int32_t callbackQueue = 0;
    RenderNodeQueueCallback queueCallback = nullptr;
    uint32_t perTypeFlags = 0;
    int32_t instanceID = 0;
    BaseRenderer* renderer = nullptr;

    // No light or reflection probes: usage bits cleared, volume index and anchor A 0xFFFF.
    void ClearProbeData();
    // Drops the property sheet reference the renderer's data copy took (a slot a job gave up
    // is written again later).
    void ReleaseCustomProperties();
};

// What a node writer gets.
struct RenderNodeWriteRequest
{
    BaseRenderer* renderer;
    float lodFade;
    uint32_t nodeIndex;
    PagedLinearAllocator* allocator;
};

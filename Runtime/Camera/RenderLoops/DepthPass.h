// The depth pass: draws every opaque (node, material slot) through the shadow-caster pass of its
// shader, unlit, front to back within coarse depth buckets and grouped for state batching. The
// camera draws its depth texture with it; forward-drawn objects of a deferred path are added to
// that path's depth texture with it.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/DepthPassJobs.h"
#include "Runtime/Camera/RenderLoops/RenderSortRecord.h"
#include "Runtime/Math/Matrix4x4.h"

class Shader;
class SharedRendererScene;
struct RenderNode;

struct DepthRecord
{
    uint64_t key;
    uint32_t nodeIndex;
    uint32_t subShaderIndex;
    const Shader* shader;
    uint32_t materialIndex;
    float lodFade;
};

// What a pass draws with instead of the materials' shaders: none when shader is null.
struct ReplacementShader
{
    const Shader* shader = nullptr;
    int32_t tag = -1;
};

// Bits 16-19 the slot, 20-35 the mesh key, 36-40 the material's instance ID bits 1-5, 41-50 the
// top bits of the view-space z's float pattern (a coarse depth growing with distance), 51-58
// the secondary mesh key, 59-63 the sub-shader.
uint64_t MakeDepthRecordKey(const RenderNode& node, uint32_t materialIndex, int32_t materialInstanceID, float viewZ,
                            uint32_t subShaderIndex);

// Appends the slot's record unless its queue is above the opaque range, the replacement has no
// sub-shader for it or the shader used has no caster pass (its own or its fallback's).
void AppendDepthRecord(dynamic_array<DepthRecord>& records, const RenderNode& node, uint32_t nodeIndex, uint32_t slot,
                       float viewZ, const ReplacementShader& replacement);
// By key, ascending.
void SortDepthRecords(dynamic_array<DepthRecord>& records);

class DepthPass : public RenderPassSharedData
{
public:
    // Over every regular node of the scene; nothing without nodes.
    static void Create(SharedRendererScene& scene, const Matrix4x4f& worldToCamera, const ReplacementShader& replacement,
                       bool noBatching, ShaderPassContext& global);
    // Over a sort-record list, their sort distance standing in for the view-space z.
    static void CreateForRecords(const dynamic_array<RenderSortRecord>& records, SharedRendererScene& scene,
                                 const Matrix4x4f& worldToCamera, const ReplacementShader& replacement, bool noBatching,
                                 ShaderPassContext& global);
    DepthPass(SharedRendererScene& scene, const Matrix4x4f& worldToCamera, bool noBatching, const ShaderPassContext& global);
    ~DepthPass() override;

    SharedRendererScene* sharedScene;
    dynamic_array<DepthRecord> records{kMemTempJobAlloc};
    JobFence sortFence;
    Matrix4x4f worldToCamera;
    int32_t shadowProjection = 0;
    bool dynamicBatching = false;

private:
    static void SortJob(void* pass);
    static void RenderJob(GfxDeviceAsyncCommand* scratch, void* pass);
};

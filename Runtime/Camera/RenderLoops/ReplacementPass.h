// The replacement pass: draws every (node, material slot) with the sub-shader of a replacement
// shader whose tag value matches the material's, every pass of it, unlit and ordered by the
// nodes' sorting keys. The camera draws its depth-normals texture with it.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/DepthPass.h"

// A depth record of the replacement shader, with the node's sorting key.
struct ReplacementRecord : DepthRecord
{
    uint32_t sortingKey;
};

// Sorting key, then the key, ascending.
bool ReplacementRecordLess(const ReplacementRecord& a, const ReplacementRecord& b);

class ReplacementPass : public RenderPassSharedData
{
public:
    // Over every regular node with materials, shadows-only ones too; the tag is looked up by
    // name, none for an empty one.
    static void Create(SharedRendererScene& scene, const Matrix4x4f& worldToCamera, const Shader& shader, const char* tag,
                       ShaderPassContext& global);
    // Over a sort-record list, their sort distance standing in for the view-space z.
    static void CreateForRecords(const dynamic_array<RenderSortRecord>& records, SharedRendererScene& scene,
                                 const Matrix4x4f& worldToCamera, const Shader& shader, const char* tag, ShaderPassContext& global);

    ReplacementPass(SharedRendererScene& scene, const Matrix4x4f& worldToCamera, const ShaderPassContext& global);
    ~ReplacementPass() override;
    // Appends the slot's record when the replacement has a sub-shader for the material's tag value.
    void AddSlot(const RenderNode& node, uint32_t nodeIndex, uint32_t slot, float viewZ, const ReplacementShader& replacement);

    SharedRendererScene* sharedScene;
    dynamic_array<ReplacementRecord> records{kMemTempJobAlloc};
    JobFence sortFence;
    Matrix4x4f worldToCamera;
    bool dynamicBatching = false;

private:
    static void SortJob(void* pass);
    static void RenderJob(GfxDeviceAsyncCommand* scratch, void* pass);
};

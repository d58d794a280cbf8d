/*
 * Collects one record for each node material slot that has a matching replacement sub-shader,
 * sorts the records in one job and draws ranges of them in render jobs through a batch renderer.
 * Both ways of creating a pass fill the record list completely before handing the pass, its sort
 * fence and its two jobs to RunDepthOrReplacementPass. The render jobs index the sorted list
 * directly, so it must not change after the sort. They reach the node data through the shared
 * scene, which the pass references until it is destroyed.
 */
#include "Runtime/Camera/RenderLoops/ReplacementPass.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/Cameras/RendererScene/SharedRendererScene.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/NodeDrawHelpers.h"
#include "Runtime/Camera/RenderLoops/PerObjectLightState.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Transform/TransformHierarchy.h"

namespace replacementpass
{
ReplacementShader MakeReplacement(const Shader& shader, const char* tag)
{
    // A null and an empty tag name both give -1, without a lookup.
    return ReplacementShader{&shader, tag != nullptr && tag[0] != '\0' ? ShaderTagMap::GetTagId(tag) : -1};
}
} // namespace replacementpass

bool ReplacementRecordLess(const ReplacementRecord& a, const ReplacementRecord& b)
{
    // The node's sorting key outranks the packed key, which only orders records within one sorting
    // key. Records equal in both have no fixed order, because std::sort is not stable.
    if (a.sortingKey != b.sortingKey)
        return a.sortingKey < b.sortingKey;
    return a.key < b.key;
}

ReplacementPass::ReplacementPass(SharedRendererScene& scene, const Matrix4x4f& view, const ShaderPassContext& global)
    : sharedScene(&scene), worldToCamera(view), dynamicBatching(DepthPassBatches(false, global))
{
    // The jobs read the scene's render nodes later, so the pass needs its own reference; the
    // destructor gives it back.
    scene.AddRef();
}

ReplacementPass::~ReplacementPass()
{
    // The sort job works on this object's record list, so it has to finish before the members are
    // destroyed.
    JobFence::Sync(sortFence);
    sharedScene->Release(kMemTempJobAlloc);
}

void ReplacementPass::AddSlot(const RenderNode& node, uint32_t nodeIndex, uint32_t slot, float viewZ,
                              const ReplacementShader& replacement)
{
    const RenderNodeMaterial& material = node.materials[slot];
    if (material.sharedData == nullptr || material.sharedData->shader == nullptr)
        return;
    // The sub-shader is chosen per material, so the slots of one node can end up with different
    // sub-shaders or with no record at all.
    const int32_t subShader = FindReplacementSubShader(*material.sharedData->shader, replacement.shader, replacement.tag, *material.sharedData);
    if (subShader < 0)
        return;
    const uint64_t key = MakeDepthRecordKey(node, slot, material.sharedData->material, viewZ, uint32_t(subShader));
    records.push_back(ReplacementRecord{{key, nodeIndex, uint32_t(subShader), replacement.shader, slot, node.lodFade}, node.sortKey});
}

void ReplacementPass::Create(SharedRendererScene& scene, const Matrix4x4f& worldToCamera, const Shader& shader, const char* tag,
                             ShaderPassContext& global)
{
    const RenderNodeQueue& nodes = scene.renderNodes;
    if (nodes.GetNodeCount() == 0 || !HasGfxDevice())
        return;
    const ReplacementShader replacement = replacementpass::MakeReplacement(shader, tag);
    ReplacementPass* pass = VORNA_NEW(ReplacementPass, kMemTempJobAlloc)(scene, worldToCamera, global);
    for (uint32_t i = 0; i < nodes.GetNodeCount(); ++i)
    {
        const RenderNode& node = nodes.GetNode(i);
        // The depth is computed once per node, so its slots differ in their keys only through
        // slot, material and sub-shader.
        const float z = NodeViewSpaceZ(worldToCamera, node);
        for (int32_t j = 0; j < node.materialCount; ++j)
            pass->AddSlot(node, i, uint32_t(j), z, replacement);
    }
    RunDepthOrReplacementPass(*pass, uint32_t(pass->records.size()), pass->sortFence, &ReplacementPass::SortJob,
                              &ReplacementPass::RenderJob, global);
}

void ReplacementPass::CreateForRecords(const dynamic_array<RenderSortRecord>& source, SharedRendererScene& scene,
                                       const Matrix4x4f& worldToCamera, const Shader& shader, const char* tag,
                                       ShaderPassContext& global)
{
    if (source.empty() || !HasGfxDevice())
        return;
    const ReplacementShader replacement = replacementpass::MakeReplacement(shader, tag);
    ReplacementPass* pass = VORNA_NEW(ReplacementPass, kMemTempJobAlloc)(scene, worldToCamera, global);
    // The node is fetched again by the record's index, so the source list must have been built
    // from this scene's render nodes.
    for (const RenderSortRecord& record : source)
        pass->AddSlot(scene.renderNodes.GetNode(record.nodeIndex), record.nodeIndex, record.materialIndex, record.sortDistance, replacement);
    RunDepthOrReplacementPass(*pass, uint32_t(pass->records.size()), pass->sortFence, &ReplacementPass::SortJob,
                              &ReplacementPass::RenderJob, global);
}

void ReplacementPass::SortJob(void* data)
{
    dynamic_array<ReplacementRecord>& records = static_cast<ReplacementPass*>(data)->records;
    std::sort(records.begin(), records.end(), &ReplacementRecordLess);
}

void ReplacementPass::RenderJob(GfxDeviceAsyncCommand* command, void* data)
{
    // Both casts are unchecked: the scratches must be the depth pass's type and the shared pointer
    // must be the pass itself.
    DepthOrReplacementPassScratch& scratch = *static_cast<DepthOrReplacementPassScratch*>(command);
    ReplacementPass& pass = *static_cast<ReplacementPass*>(data);
    GfxDevice& device = *scratch.device;
    ShaderPassContext& context = scratch.passContext;
    const RenderNodeQueue& nodes = pass.sharedScene->renderNodes;
    BatchRenderer batch(device, nodes, pass.dynamicBatching);
    device.SetViewMatrix(pass.worldToCamera);
    for (uint32_t i = scratch.firstRecord; i < scratch.endRecord; ++i)
    {
        const ReplacementRecord& record = pass.records[i];
        const RenderNode& node = nodes.GetNode(record.nodeIndex);
        const SharedMaterialData& material = *node.materials[record.materialIndex].sharedData;
        const Lumisyn::RuntimeShader* runtime = record.shader->GetRuntimeShader();
        if (runtime == nullptr)
            continue;
        SetLODFade(device, context, record.lodFade);
        // A transform with an odd number of negative scales reverses the triangle winding, so the
        // sign is set again for each record.
        device.SetProjectionFlipSign((node.transformType & kOddNegativeScaleTransform) != 0);
        const Lumisyn::SubShader& sub = runtime->GetSubShader(int32_t(record.subShaderIndex));
        for (int32_t p = 0; p < sub.GetPassCount(); ++p)
            batch.DrawNodeWithPass(context, material, record.shader, *sub.GetPass(p), p, record.nodeIndex,
                                   int32_t(node.subMeshIndices[record.materialIndex]), false);
    }
    // The batch may still hold nodes collected by the last draws; they have to go out before it
    // leaves scope.
    batch.Flush();
}

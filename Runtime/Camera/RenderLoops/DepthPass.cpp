/*
 * Turns opaque (node, material slot) pairs into sortable records and draws them through
 * shadow-caster passes. Create and CreateForRecords gather the records into a DepthPass and hand
 * it to RunDepthOrReplacementPass, which runs SortJob and then, behind the sort's fence, RenderJob
 * on slices of the list. AppendDepthRecord does the per-slot filtering, so RenderJob draws what it
 * finds without testing it again. Records name nodes by index and copy none of their data, so the
 * pass holds a reference on the scene until it is destroyed.
 */
#include "Runtime/Camera/RenderLoops/DepthPass.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/Cameras/RendererScene/SharedRendererScene.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/LightShaderConstants.h"
#include "Runtime/Camera/RenderLoops/NodeDrawHelpers.h"
#include "Runtime/Camera/RenderLoops/ObjectDrawKey.h"
#include "Runtime/Camera/RenderLoops/PerObjectLightState.h"
#include "Runtime/Camera/RenderLoops/ShadowShaderState.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace depthpass
{
// Needs a slot whose shared data and shader are set, because both are followed unchecked.
int32_t QueueOfSlot(const RenderNodeMaterial& slot)
{
    // A queue set on the slot wins over the shader's own; a negative value means the slot sets
    // none.
    if (slot.customRenderQueue >= 0)
        return slot.customRenderQueue;
    const Lumisyn::RuntimeShader* runtime = slot.sharedData->shader->GetRuntimeShader();
    // Shaders without a runtime form count as plain geometry.
    return runtime != nullptr ? runtime->renderQueue : 2000;
}
} // namespace depthpass

uint64_t MakeDepthRecordKey(const RenderNode& node, uint32_t materialIndex, int32_t materialInstanceID, float viewZ,
                            uint32_t subShaderIndex)
{
    // The raw float bits are compared as an integer, which orders values of the same sign by
    // magnitude.
    uint32_t zBits = 0;
    std::memcpy(&zBits, &viewZ, sizeof(zBits));
    // The ten depth bits are the sign, the exponent and one mantissa bit: z -8 and -10 both give
    // 772 and -12 gives 773, so near-equal depths tie and are then grouped by material and mesh.
    // The sub-shader and the secondary mesh bits sit above the depth and decide before it. Fields
    // are cut to their widths, so equal keys do not prove equal state.
    return uint64_t(materialIndex & 0xFu) << 16 | uint64_t(node.meshHandle & 0xFFFFu) << 20 |
           uint64_t((uint32_t(materialInstanceID) >> 1) & 0x1Fu) << 36 | uint64_t(zBits >> 22) << 41 |
           uint64_t(uint32_t(node.staticBatchMesh) & 0xFFu) << 51 | uint64_t(subShaderIndex & 0x1Fu) << 59;
}

DepthPass::DepthPass(SharedRendererScene& scene, const Matrix4x4f& view, bool noBatching, const ShaderPassContext& global)
    : sharedScene(&scene), worldToCamera(view)
{
    // RenderJob reads the scene's nodes through this reference; the destructor gives it back.
    scene.AddRef();
    const QualitySettings* quality = GetQualitySettingsUnchecked();
    shadowProjection = quality != nullptr ? quality->GetCurrent().shadowProjection : 0;
    dynamicBatching = DepthPassBatches(noBatching, global);
}

DepthPass::~DepthPass()
{
    // The sort job writes into the records, so it has to finish before they are freed.
    JobFence::Sync(sortFence);
    sharedScene->Release(kMemTempJobAlloc);
}

void AppendDepthRecord(dynamic_array<DepthRecord>& records, const RenderNode& node, uint32_t nodeIndex, uint32_t slot,
                       float viewZ, const ReplacementShader& replacement)
{
    using namespace depthpass;
    const RenderNodeMaterial& material = node.materials[slot];
    // The null tests must come first, since QueueOfSlot follows both pointers.
    if (material.sharedData == nullptr || material.sharedData->shader == nullptr || QueueOfSlot(material) > kQueueLastOpaque)
        return;
    const int32_t subShader = FindReplacementSubShader(*material.sharedData->shader, replacement.shader, replacement.tag, *material.sharedData);
    if (subShader < 0)
        return;
    // The sub-shader index is only meaningful together with this shader, so the record stores the
    // two as a pair and RenderJob repeats the lookup from them.
    const Shader* shader = replacement.shader != nullptr ? replacement.shader : material.sharedData->shader;
    int32_t passIndex = 0;
    // This test is what lets RenderJob dereference the caster pass without checking it.
    if (shader->GetShadowCasterPassForSubShader(subShader, &passIndex) == nullptr)
        return;
    records.push_back(DepthRecord{MakeDepthRecordKey(node, slot, material.sharedData->material, viewZ, uint32_t(subShader)),
                                  nodeIndex, uint32_t(subShader), shader, slot, node.lodFade});
}

void DepthPass::Create(SharedRendererScene& scene, const Matrix4x4f& worldToCamera, const ReplacementShader& replacement,
                       bool noBatching, ShaderPassContext& global)
{
    const RenderNodeQueue& nodes = scene.renderNodes;
    if (nodes.GetNodeCount() == 0 || !HasGfxDevice())
        return;
    DepthPass* pass = VORNA_NEW(DepthPass, kMemTempJobAlloc)(scene, worldToCamera, noBatching, global);
    for (uint32_t i = 0; i < nodes.GetNodeCount(); ++i)
    {
        const RenderNode& node = nodes.GetNode(i);
        // Shadows-only renderers are not seen, so they leave no depth.
        if ((node.GetFlags() & kRendererShadowCastingMask) >> kRendererShadowCastingShift == 3)
            continue;
        const float z = NodeViewSpaceZ(worldToCamera, node);
        for (int32_t j = 0; j < node.materialCount; ++j)
            AppendDepthRecord(pass->records, node, i, uint32_t(j), z, replacement);
    }
    // The creator's reference is dropped in this call, so the pass must not be touched afterwards.
    // If every slot was filtered out, the run still happens, with one job over an empty range.
    RunDepthOrReplacementPass(*pass, uint32_t(pass->records.size()), pass->sortFence, &DepthPass::SortJob, &DepthPass::RenderJob, global);
}

void DepthPass::CreateForRecords(const dynamic_array<RenderSortRecord>& source, SharedRendererScene& scene,
                                 const Matrix4x4f& worldToCamera, const ReplacementShader& replacement, bool noBatching,
                                 ShaderPassContext& global)
{
    if (source.empty() || !HasGfxDevice())
        return;
    DepthPass* pass = VORNA_NEW(DepthPass, kMemTempJobAlloc)(scene, worldToCamera, noBatching, global);
    // Slots are filtered as in Create, but there is no shadows-only test here: the nodes are taken
    // as the list names them.
    for (const RenderSortRecord& record : source)
        AppendDepthRecord(pass->records, scene.renderNodes.GetNode(record.nodeIndex), record.nodeIndex, record.materialIndex,
                          record.sortDistance, replacement);
    RunDepthOrReplacementPass(*pass, uint32_t(pass->records.size()), pass->sortFence, &DepthPass::SortJob, &DepthPass::RenderJob, global);
}

void SortDepthRecords(dynamic_array<DepthRecord>& records)
{
    // Records with equal keys may end up in any order, as the sort is not stable and has no
    // tie-breaker.
    std::sort(records.begin(), records.end(), [](const DepthRecord& a, const DepthRecord& b) { return a.key < b.key; });
}

void DepthPass::SortJob(void* data)
{
    SortDepthRecords(static_cast<DepthPass*>(data)->records);
}

// Collects runs of records with equal state into one batch and applies a shader pass only where
// the state changes. The remembered state is local to the job, so the first record of each slice
// always applies its pass.
void DepthPass::RenderJob(GfxDeviceAsyncCommand* command, void* data)
{
    // The cast holds because RunDepthOrReplacementPass creates its scratches as this type.
    DepthOrReplacementPassScratch& scratch = *static_cast<DepthOrReplacementPassScratch*>(command);
    DepthPass& pass = *static_cast<DepthPass*>(data);
    GfxDevice& device = *scratch.device;
    ShaderPassContext& context = scratch.passContext;
    const RenderNodeQueue& nodes = pass.sharedScene->renderNodes;
    BatchRenderer batch(device, nodes, pass.dynamicBatching);
    LODFadeState fade;
    fade.Init(batch);
    device.SetViewMatrix(pass.worldToCamera);
    // With a zero bias the caster passes have no light bias to shift the geometry by.
    SetBuiltinVector(device, kShaderVecLightShadowBias, 0.0f, 0.0f, 0.0f, 0.0f);
    // The caster passes compile their directional hard-shadow variant for depth.
    SetShadowKeywords(context, kLightDirectional, 1, pass.shadowProjection, false, true);
    const Lumisyn::Pass* lastPass = nullptr;
    const SharedMaterialData* lastMaterial = nullptr;
    const Shader* lastShader = nullptr;
    const ShaderPropertySheet* lastProperties = nullptr;
    uint32_t lastFlags = 0;
    for (uint32_t i = scratch.firstRecord; i < scratch.endRecord; ++i)
    {
        const DepthRecord& record = pass.records[i];
        const RenderNode& node = nodes.GetNode(record.nodeIndex);
        const SharedMaterialData& material = *node.materials[record.materialIndex].sharedData;
        int32_t passIndex = 0;
        Lumisyn::Pass* casterPass = record.shader->GetShadowCasterPassForSubShader(int32_t(record.subShaderIndex), &passIndex);
        const uint32_t flags = ObjectDrawKey::MakeStateBits(int32_t(record.subShaderIndex), node, record.lodFade);
        fade.Apply(record.lodFade);
        // The real pointers are compared, not the sort keys, whose shortened fields can match for
        // different materials.
        if (casterPass != lastPass || &material != lastMaterial || record.shader != lastShader || flags != lastFlags ||
            node.customProperties != lastProperties)
        {
            // The nodes collected so far belong to the previous state and must be drawn before it
            // is replaced.
            batch.Flush();
            lastPass = casterPass;
            lastMaterial = &material;
            lastShader = record.shader;
            lastFlags = flags;
            lastProperties = node.customProperties;
            SetLODFadeKeyword(context, FadeSign(record.lodFade));
            device.SetProjectionFlipSign((flags & ObjectDrawKey::kWindingFlip) != 0);
            batch.ApplyShaderPass(context, material, record.shader, *casterPass, passIndex, false);
        }
        else if (FadesPerObject(record.shader, record.lodFade))
            batch.Flush();
        // By now the record's state is applied, and where the fade is set per object the batch has
        // been emptied, so such objects do not share a draw.
        batch.Add(record.nodeIndex, int32_t(node.subMeshIndices[record.materialIndex]));
    }
    // No state change follows the last run, so it has to be drawn here.
    batch.Flush();
}

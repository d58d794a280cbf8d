/*
 * Turns a renderer's stored state into a render node that stands on its own for drawing.
 * AddAsRenderNode refreshes the transform, copies the render data, resolves probes and then
 * gathers materials, in that order, because later stages read what earlier ones wrote. A node
 * holds its own references to the property sheet and the shared material data, while its material
 * arrays live in pages of the allocator passed with the request. Materials can be gathered in two
 * ways: the main-thread way may load them, and the job way gives up when a slot isn't ready.
 */
#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/Lights/LightingInputs.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Cameras/Probes/ReflectionProbeSelection.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Memory/PagedLinearAllocator.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
constexpr uint32_t kBaseRendererDefaultFlags = 0x540;

// The count must cover only records already filled in, since the page memory behind them is
// uninitialised. A record may hold null data when no fallback material was available.
void ReleaseNodeMaterials(RenderNodeMaterial* materials, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (materials[i].sharedData != nullptr)
            materials[i].sharedData->Release(kMemMaterial);
    }
}
}

// A page of max(size, 32 KB) is started when the current one is full.
void* AllocateFromNodePages(PagedLinearAllocator& allocator, uint32_t size)
{
    // Sizes are not rounded here, so callers must pass sizes that keep the next block aligned.
    // With 32700 of 32768 bytes used, a request for 100 bytes doesn't fit and starts a new page.
    if (allocator.m_Buffer == nullptr || allocator.m_Used + size > allocator.m_Capacity)
    {
        if (allocator.NewPage(std::max(size, PagedLinearAllocator::kFirstPageSize)) == nullptr)
            return nullptr;
    }
    void* memory = allocator.m_Buffer + allocator.m_Used;
    allocator.m_Used += size;
    return memory;
}

// Drops the reference that CopyRenderData took for the node. The pointer is cleared, so a second
// call does nothing.
void RenderNode::ReleaseCustomProperties()
{
    if (customProperties != nullptr)
        customProperties->Release(kMemShader);
    customProperties = nullptr;
}

void RenderNode::ClearProbeData()
{
    // Clearing the usage bits turns probes off for this node only; the renderer's own flags and
    // the node's stored probe weights stay as they are.
    SetFlags(GetFlags() & ~uint32_t(kRendererReflectionProbeUsageMask | kRendererLightProbeUsageMask));
    lightProbeVolumeIndex = kNoLightProbeVolume;
    reflectionProbeAnchorA = int16_t(-1);
}

BaseRenderer::BaseRenderer(uint32_t typeCode)
{
    // The mask keeps stray bits of the type code from changing the other flags.
    m_RenderData.SetFlags(kBaseRendererDefaultFlags | (typeCode & kRendererTypeMask));
}

BaseRenderer::~BaseRenderer()
{
    // Drops only the renderer's own reference; nodes already written keep the sheet alive through
    // theirs.
    if (m_RenderData.customProperties != nullptr)
        m_RenderData.customProperties->Release(kMemShader);
}

void BaseRenderer::SetCustomProperties(ShaderPropertySheet* sheet)
{
    // The new reference is taken before the old one is dropped, so setting the same sheet again is
    // harmless: its count goes from 1 to 2 and back to 1, never to 0. Null just removes the
    // current sheet.
    if (sheet != nullptr)
        sheet->AddRef();
    if (m_RenderData.customProperties != nullptr)
        m_RenderData.customProperties->Release(kMemShader);
    m_RenderData.customProperties = sheet;
}

int32_t BaseRenderer::WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request)
{
    return AddAsRenderNode(nodes, request);
}

void BaseRenderer::InvokeRendererTypeCallbacks()
{
    RenderManager* manager = TryGetRenderManager();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    // Without a current camera the callbacks get a null camera and the identity matrix.
    const Matrix4x4f& worldToCamera = camera != nullptr ? camera->GetWorldToCameraMatrix() : Matrix4x4f::identity;
    BaseRenderer* self = this;
    GetEngineCallbackRegistry().rendererTypeVisible[GetRendererType() % kRendererTypeVisibleArrayCount].Invoke(&self, 1, camera, worldToCamera);
}

void BaseRenderer::RendererBecameVisible()
{
    m_RenderData.SetFlags(m_RenderData.GetFlags() | kRendererVisible);
}

void BaseRenderer::RendererBecameInvisible()
{
    m_RenderData.SetFlags(m_RenderData.GetFlags() & ~uint32_t(kRendererVisible));
}

void BaseRenderer::StorePreviousTransform()
{
    // Copies the matrix as last refreshed, without refreshing it first, so a move still marked
    // dirty is not included.
    m_RenderData.previousLocalToWorld = m_RenderData.localToWorld;
}

int32_t BaseRenderer::AddAsRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request)
{
    // Must come first: the copy takes the matrix, and the probe lookup uses the world bounds.
    RefreshTransformIfDirty();
    RenderNode& node = nodes[request.nodeIndex];
    CopyRenderData(node, request.lodFade);
    FillNodeLighting(node);
    FillNodeMaterials(node, *request.allocator);
    // Type writers must set their callbacks and per-type data after this call, because it clears
    // them.
    node.rendererData = nullptr;
    node.draw = nullptr;
    node.drawWithPreviousPose = nullptr;
    node.drawBatch = nullptr;
    node.cleanup = nullptr;
    node.perTypeFlags = 0;
    return int32_t(request.nodeIndex);
}

void BaseRenderer::CopyRenderData(RenderNode& node, float lodFade) const
{
    node.perTypeValue = 0;
    node.reserved = 0;
    node.sortingDistanceBias = 0.0f;
    node.meshHandle = 0;
    node.staticBatchMesh = 0;
    node.lightProbeVolumeIndex = kNoLightProbeVolume;
    node.reflectionProbeAnchorA = int16_t(-1);
    // Copies the whole shared base part at once, including the customProperties pointer. That
    // pointer copy takes no reference by itself, hence the AddRef below, which
    // ReleaseCustomProperties later balances.
    static_cast<RendererRenderData&>(node) = m_RenderData;
    if (ShaderPropertySheet* sheet = m_RenderData.customProperties)
    {
        sheet->AddRef();
        node.propertyHash = sheet->GetHash();
        node.propertyLayoutHash = sheet->GetLayoutHash();
    }
    else
    {
        node.propertyHash = 0;
        node.propertyLayoutHash = 0;
    }
    node.lodFade = lodFade;
    node.layer = GetLayer();
    // Type 8 still stores its instance ID; type 9 and above store 0.
    node.instanceID = GetRendererType() <= 8 ? m_RendererInstanceID : 0;
    node.renderer = const_cast<BaseRenderer*>(this);
}

// A proxy volume is used when the renderer has one this frame, else usage 2 falls back to
// blended probes.
void BaseRenderer::FillNodeLighting(RenderNode& node)
{
    const Transform* anchor = m_ProbeAnchor != 0 ? PPtr<Transform>(m_ProbeAnchor).Get() : nullptr;
    // -1 is the starting value for both results, meaning that no probe is forced.
    int32_t forcedIndex = -1;
    int32_t forcedImportance = -1;
    ResolveReflectionProbeAnchor(anchor, m_RenderData.worldAABB, node.reflectionProbeBounds, forcedIndex, forcedImportance);
    node.reflectionProbeAnchorA = int16_t(forcedIndex);
    node.reflectionProbeAnchorB = int16_t(forcedImportance);
    node.lightProbeVolumeIndex = kNoLightProbeVolume;
    if (node.GetLightProbeUsage() == 2)
    {
        const int32_t volume = GetLightProbeProxyVolumeIndex(this);
        // Only the node is switched to usage 1. The renderer keeps usage 2, so the next node
        // written looks for a volume again.
        if (volume == -1)
            node.SetLightProbeUsage(1);
        else
            node.lightProbeVolumeIndex = uint16_t(volume);
    }
    // Read again because the fallback above may have changed it. Usage 2 with a volume also gets a
    // probe sample; other usages leave the weights unset.
    const uint32_t usage = node.GetLightProbeUsage();
    if (usage != 1 && usage != 2)
        return;
    LightProbeSample sample;
    if ((node.GetFlags() & kRendererProbeDataFromHint) != 0)
        SetSingleProbeSample(m_RenderData.lightProbeHint, sample);
    else
    {
        LightingInputs inputs;
        inputs.Init(GetLightmapSettings(), GetRenderSettings());
        // The anchor's position replaces the centre of the bounds, so renderers sharing an anchor
        // are sampled at the same point.
        const Vector3f position = anchor != nullptr ? anchor->GetPosition() : m_RenderData.worldAABB.m_Center;
        InterpolateLightProbes(inputs, position, m_RenderData.lightProbeHint, sample);
        // The tetrahedron found is kept as the hint for the next lookup, so this method writes to
        // the renderer as well as to the node.
        m_RenderData.lightProbeHint = sample.tetrahedronIndex;
    }
    node.lightProbeWeights = sample.weights;
    node.lightProbeParameter = sample.t;
    node.lightProbeTetrahedron = sample.tetrahedronIndex;
}

void BaseRenderer::FillNodeMaterials(RenderNode& node, PagedLinearAllocator& allocator) const
{
    FillMaterials(node, allocator, false);
}

bool BaseRenderer::FillNodeMaterialsOnJob(RenderNode& node, PagedLinearAllocator& allocator) const
{
    return FillMaterials(node, allocator, true);
}

bool BaseRenderer::FillMaterials(RenderNode& node, PagedLinearAllocator& allocator, bool onJob) const
{
    const int32_t count = GetMaterialCount();
    node.materialCount = count;
    node.materials = nullptr;
    node.subMeshIndices = nullptr;
    if (count < 1)
        return true;
    const uint32_t recordBytes = uint32_t(count) * uint32_t(sizeof(RenderNodeMaterial));
    // Rounds the index array up to 8 bytes to keep the next page block aligned: 3 materials need
    // 12 bytes and take 16, 2 need 8 and take 8.
    const uint32_t indexBytes = (uint32_t(count) * 4u + 7u) & ~7u;
    char* memory = static_cast<char*>(AllocateFromNodePages(allocator, recordBytes + indexBytes));
    if (memory == nullptr)
    {
        // Running out of memory leaves a node without materials but still returns true, so a job
        // doesn't hand it to the main thread.
        node.materialCount = 0;
        return true;
    }
    RenderNodeMaterial* records = reinterpret_cast<RenderNodeMaterial*>(memory);
    uint32_t* subMeshes = reinterpret_cast<uint32_t*>(memory + recordBytes);
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t materialID = GetMaterialID(i);
        Material* material = nullptr;
        if (materialID != 0)
            material = onJob ? PPtr<Material>(materialID).GetIfLoaded() : PPtr<Material>(materialID).Get();
        SharedMaterialData* data = nullptr;
        if (material != nullptr)
            data = onJob ? material->GetSharedDataForRender() : material->RetainSharedData();
        // Only a slot that names a material makes the job give up. An empty slot (ID 0) takes the
        // default material on either path.
        if (onJob && materialID != 0 && data == nullptr)
        {
            // The main thread loads or builds it.
            ReleaseNodeMaterials(records, i);
            node.materialCount = 0;
            return false;
        }
        // A material's custom queue counts only together with its own data; the fallback material
        // is used with -1.
        int32_t queue = material != nullptr && data != nullptr ? material->GetCustomRenderQueue() : -1;
        if (data == nullptr)
        {
            Material* fallback = Material::GetDefaultMaterialForRenderers();
            data = fallback != nullptr ? (onJob ? fallback->GetSharedDataForRender() : fallback->RetainSharedData()) : nullptr;
            queue = -1;
        }
        records[i] = RenderNodeMaterial{data, queue};
        subMeshes[i] = uint32_t(GetSubsetIndex(i));
    }
    // The arrays are attached only once every slot is filled, so a job that gave up leaves both
    // pointers null.
    node.materials = records;
    node.subMeshIndices = subMeshes;
    return true;
}

int32_t BaseRenderer::GetLightmapIndexAt(int32_t which) const
{
    // Any value other than 0 selects the realtime index.
    const uint16_t index = which == 0 ? m_RenderData.lightmapIndex : m_RenderData.realtimeLightmapIndex;
    return index == kNoLightmap ? -1 : int32_t(index);
}

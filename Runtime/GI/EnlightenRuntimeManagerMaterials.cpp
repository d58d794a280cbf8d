// What the GI systems bounce and emit: each queued system's renderers are drawn with their Meta
// passes into its albedo and emissive textures, which become the kit's buffers; an animated
// emissive colour rewrites one instance's emission without drawing; the buffers are handed to the
// kit's systems once per frame.
#include <algorithm>
#include <cstring>

#include "Platform/GIKit/EnlightenMaterials.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GIMetaPass.h"
#include "Runtime/GI/HLRTManager.h"
#include "Runtime/GI/RadiosityData.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Utilities/Logging.h"

namespace enlightenmaterials
{
// The emissive buffer's fixed-point range.
constexpr float kEmissiveMaximum = 97.0f;
// Fills the two guid arguments after the instance in the emissive calls, so the instance is the
// one specific guid they are given.
const Geo::GeoGuid kAnyGuid{~0ull, ~0ull};

EnlightenSceneMapping* SceneMapping()
{
    LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? &settings->GetGISceneData() : nullptr;
}

bool RealtimeLightmapsEnabled()
{
    LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr && settings->GetGISettings().m_EnableRealtimeLightmaps;
}

// The descriptor points at the texels without owning them, so they must outlive the call it is
// made for. Rows are tightly packed: a width of 64 gives a pitch of 256 bytes.
Enlighten::ImageDescriptor Describe(const uint8_t* texels, int32_t width, int32_t height)
{
    return Enlighten::ImageDescriptor{texels, width, height, width * 4};
}

// Accepts null, so callers can pass the result of a data store lookup directly.
bool HasEmissiveInputs(const RadiosityData* data)
{
    return data != nullptr && data->dynamicMaterialWorkspace != nullptr && data->emissiveTextureData != nullptr &&
           data->emissiveBuffer != nullptr && data->materialData != nullptr;
}

// The renderers of the system at index in the mapping, as the Meta pass draws them.
void CollectItems(const EnlightenSceneMapping& mapping, int32_t system, dynamic_array<MetaPassItem>& out)
{
    const EnlightenRendererInformation* first = mapping.GetSystemFirstRenderer(system);
    const uint32_t count = mapping.GetSystemRendererCount(system);
    // A system without a first renderer yields no items, whatever its count says.
    for (uint32_t i = 0; first != nullptr && i < count; ++i)
    {
        const EnlightenRendererInformation& entry = first[i];
        MetaPassItem item;
        item.instanceID = uint32_t(entry.renderer.GetInstanceID());
        // This is null for an object that is gone or is not a MeshRenderer. The item is added all
        // the same, so items and mapping entries stay in step.
        const Renderer* renderer = dynamic_cast<const MeshRenderer*>(Object::IDToPointer(entry.renderer.GetInstanceID()));
        item.scaleOffset = GetRendererLightmapST(renderer, entry);
        out.push_back(item);
    }
}
} // namespace enlightenmaterials

// Only queues the renderer's system; UpdatePendingMaterials does the drawing. False means that the
// mapping knows no system for this renderer.
bool EnlightenRuntimeManager::UpdateRendererMaterials(int32_t rendererInstanceID)
{
    const EnlightenSceneMapping* mapping = enlightenmaterials::SceneMapping();
    const Hash128 guid = mapping != nullptr ? mapping->GetSystemInputHashOfRenderer(rendererInstanceID) : Hash128();
    if (!guid.IsValid())
        return false;
    // The queue holds each guid once, so ten changed renderers of one system lead to a single
    // rebuild.
    InsertSortedUnique(m_PendingMaterialUpdates, guid);
    return true;
}

void EnlightenRuntimeManager::UpdateAllMaterials()
{
    for (const auto& [guid, system] : m_Systems)
        InsertSortedUnique(m_PendingMaterialUpdates, guid);
}

// Moves work from the first queue to the second: a system whose buffers were rebuilt is queued for
// IssuePendingAlbedoUpdates. One that failed leaves the queue too and is tried again when
// something queues it anew.
void EnlightenRuntimeManager::UpdatePendingMaterials()
{
    for (const Hash128& guid : m_PendingMaterialUpdates)
        if (RebuildSystemMaterials(guid))
            InsertSortedUnique(m_PendingAlbedoIssues, guid);
    m_PendingMaterialUpdates.clear();
}

// Draws albedo and emission into a scratch image, copies each into the system's textures and then
// builds both kit buffers from those textures. True means that both buffers are ready to be
// issued.
bool EnlightenRuntimeManager::RebuildSystemMaterials(const Hash128& systemGuid)
{
    using namespace enlightenmaterials;
    // The queues name systems by guid while the data store is keyed by another hash, so the guid
    // is translated first.
    RadiosityData* data = m_DataStore.FindSystemData(FindHashForGuid(systemGuid));
    if (data == nullptr || data->GetAlbedoTextureData() == nullptr || data->GetEmissiveTextureData() == nullptr ||
        data->GetAlbedoBuffer() == nullptr || data->GetEmissiveBuffer() == nullptr || data->GetDynamicMaterialWorkspace() == nullptr ||
        data->materialData == nullptr)
        return false;
    int32_t width = 0, height = 0;
    if (!data->GetAlbedoTextureSize(width, height) || width <= 0 || height <= 0)
        return false;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // The passes draw into scratch and not into the system's textures, so a pass that fails leaves
    // the last good texels in place. A 64 x 32 texture needs 64 * 32 * 4 = 8192 bytes.
    uint8_t* scratch = static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16));
    if (scratch == nullptr)
        return false;
    dynamic_array<MetaPassItem> items(kMemTempAlloc);
    const EnlightenSceneMapping* mapping = SceneMapping();
    // A system that the mapping does not list leaves the items empty, and the passes below still
    // run.
    const int32_t system = mapping != nullptr ? mapping->FindSystemIndex(systemGuid) : -1;
    if (system >= 0)
        CollectItems(*mapping, system, items);
    const bool emission = RealtimeLightmapsEnabled();
    // The pass is given twice the texture's size in both directions, while scratch has room for
    // the texture itself: a 32 x 16 texture is drawn at 64 x 32 and arrives as 32 x 16.
    bool rendered = RenderAlbedoMetaPass(2 * width, 2 * height, items, scratch, 1, 1, kMetaAlbedo, 1, data->chartMap);
    if (rendered)
    {
        std::memcpy(data->albedoTextureData, scratch, bytes);
        // With realtime lightmaps off the emissive texture is zeroed instead of drawn, so no
        // earlier emission survives in it.
        if (emission)
        {
            // The albedo has already been copied out, so scratch can be used again.
            rendered = RenderEmissionMetaPass(2 * width, 2 * height, items, scratch, 1, 1, kMetaRealtimeEmission, 1, data->chartMap);
            if (rendered)
                std::memcpy(data->emissiveTextureData, scratch, bytes);
        }
        else
            std::memset(data->emissiveTextureData, 0, bytes);
    }
    // Freed at one place for success and failure alike, ahead of the return for a failed pass.
    VORNA_FREE(kMemTempAlloc, scratch);
    if (!rendered)
        return false;
    if (!Enlighten::InitialiseAlbedoBufferFromTexture(data->dynamicMaterialWorkspace, data->materialData,
                                                      Describe(data->albedoTextureData, width, height), 1, data->albedoBuffer))
        return false;
    // The emissive maximum has to be the same here as in SetInstanceEmissiveColor, because both
    // fill the same buffer and its stored values are relative to that range.
    return Enlighten::InitialiseEmissiveBufferFromTexture(data->dynamicMaterialWorkspace, data->materialData,
                                                          Describe(data->emissiveTextureData, width, height), 1, data->emissiveBuffer,
                                                          kEmissiveMaximum);
}

// Changes one renderer's emission without a Meta pass. The colour is applied at once if the kit is
// idle and stored if it is busy; true covers both cases.
bool EnlightenRuntimeManager::SetRendererEmissiveColor(Renderer* renderer, const ColorRGBAf& color)
{
    using namespace enlightenmaterials;
    const EnlightenSceneMapping* mapping = SceneMapping();
    const EnlightenRendererInformation* entry =
        mapping != nullptr ? mapping->FindRendererInfo(renderer != nullptr ? renderer->GetInstanceID() : 0) : nullptr;
    // The system index comes from the mapping's data and is checked against the system list before
    // it is used there.
    if (entry == nullptr || entry->systemId < 0 || size_t(entry->systemId) >= mapping->m_Systems.size())
        return false;
    const EnlightenSystemInformation& system = mapping->m_Systems[size_t(entry->systemId)];
    RadiosityData* data = m_DataStore.FindSystemData(system.radiositySystemHash.hash);
    // The kit may be reading the emissive buffer: the colour waits for the next update that is not
    // busy, the last one set winning.
    if (m_UpdateManager != nullptr && m_UpdateManager->IsBusy())
    {
        // Missing inputs are reported to the caller now, as a stored colour has no way to return a
        // failure later.
        if (!HasEmissiveInputs(data))
            return false;
        // There is one record per instance, so red followed by blue in the same busy period leaves
        // blue. It keeps hashes and no data pointer, because the system's data may be unloaded
        // before the colour is applied.
        DeferredEmissiveColor& deferred = m_DeferredEmissiveColors[entry->instanceHash.hash];
        deferred.systemGuid = system.inputSystemHash.hash;
        deferred.radiositySystemHash = system.radiositySystemHash.hash;
        deferred.color[0] = color.r;
        deferred.color[1] = color.g;
        deferred.color[2] = color.b;
        deferred.color[3] = color.a;
        return true;
    }
    if (!SetInstanceEmissiveColor(entry->instanceHash.hash, data, color))
        return false;
    // Only the issue is queued, not a material update, so the Meta passes do not run for a colour
    // change.
    InsertSortedUnique(m_PendingAlbedoIssues, system.inputSystemHash.hash);
    return true;
}

// Does not test whether the kit is busy, so the caller must choose a moment when it is not. The
// data is looked up afresh; if its system has gone, the lookup gives null and the colour is
// dropped.
void EnlightenRuntimeManager::ApplyDeferredEmissiveColors()
{
    for (const auto& [instance, deferred] : m_DeferredEmissiveColors)
    {
        const ColorRGBAf color(deferred.color[0], deferred.color[1], deferred.color[2], deferred.color[3]);
        if (SetInstanceEmissiveColor(instance, m_DataStore.FindSystemData(deferred.radiositySystemHash), color))
            InsertSortedUnique(m_PendingAlbedoIssues, deferred.systemGuid);
    }
    m_DeferredEmissiveColors.clear();
}

bool EnlightenRuntimeManager::SetInstanceEmissiveColor(const Hash128& instanceGuid, RadiosityData* data, const ColorRGBAf& color)
{
    using namespace enlightenmaterials;
    if (!HasEmissiveInputs(data))
        return false;
    // The three colour channels go from gamma to linear, while alpha passes through as it is.
    const float linear[4] = {ShaderGammaToLinear(color.r), ShaderGammaToLinear(color.g), ShaderGammaToLinear(color.b), color.a};
    const uint32_t lookupBytes = Enlighten::CalcMaterialGuidsLookupWorkspaceSize(data->materialData);
    // The lookup workspace is sized from this system's material data and is needed just for the
    // two calls below. It is freed before the result is tested, so no return skips it.
    void* lookup = GEO_ALIGNED_MALLOC(lookupBytes, 16, "Enlighten::CalcMaterialGuidsLookupWorkspaceSize (radData->materialData) 16");
    const Geo::GeoGuid instance = ToGeoGuid(instanceGuid);
    // The material has to be made dynamic before it can take a colour. If that fails, the colour
    // call is skipped.
    const bool dynamic =
        Enlighten::InitialiseMaterialEmissiveAsDynamic(data->dynamicMaterialWorkspace, data->materialData, instance, kAnyGuid, kAnyGuid, lookup);
    const bool colored = dynamic && Enlighten::SetMaterialEmissiveColour(data->dynamicMaterialWorkspace, data->materialData, instance, kAnyGuid,
                                                                         kAnyGuid, lookup, linear);
    GEO_ALIGNED_FREE(lookup, "emissiveWorkspaceMemory");
    if (!colored)
        return false;
    int32_t width = 0, height = 0;
    if (!data->GetAlbedoTextureSize(width, height))
        return false;
    // The buffer is built again from the stored emissive texture. The workspace that holds the new
    // colour is applied to it afterwards, by UpdateEmissiveBuffer in IssueAlbedoUpdate.
    return Enlighten::InitialiseEmissiveBufferFromTexture(data->dynamicMaterialWorkspace, data->materialData,
                                                          Describe(data->emissiveTextureData, width, height), 1, data->emissiveBuffer,
                                                          kEmissiveMaximum);
}

// Brings both buffers up to date from the dynamic material workspace and queues a command that
// hands them to the kit's system.
bool EnlightenRuntimeManager::IssueAlbedoUpdate(const Hash128& systemGuid)
{
    RadiosityData* data = m_DataStore.FindSystemData(FindHashForGuid(systemGuid));
    if (data == nullptr || data->albedoBuffer == nullptr || data->emissiveBuffer == nullptr || data->dynamicMaterialWorkspace == nullptr ||
        data->materialData == nullptr || m_UpdateManager == nullptr)
        return false;
    Enlighten::UpdateAlbedoBuffer(data->dynamicMaterialWorkspace, data->materialData, data->albedoBuffer);
    Enlighten::UpdateEmissiveBuffer(data->dynamicMaterialWorkspace, data->materialData, data->emissiveBuffer);
    Enlighten::SystemAlbedoData albedo;
    // The command carries the addresses of the buffers, not their contents, so they must stay
    // alive while the kit uses them. That is one reason why the manager is flushed before a
    // system's data is dropped.
    albedo.albedoBuffer = data->albedoBuffer;
    albedo.emissiveBuffer = data->emissiveBuffer;
    albedo.valid = 1;
    m_UpdateManager->EnqueueCommand(Enlighten::SetParameterCommand<Enlighten::BaseSystem, Enlighten::SystemAlbedoData>(
        ToGeoGuid(systemGuid), albedo, &Enlighten::BaseSystem::SetAlbedoData));
    return true;
}

void EnlightenRuntimeManager::IssuePendingAlbedoUpdates()
{
    if (m_PendingAlbedoIssues.empty())
        return;
    // A guid that fails is logged and leaves the queue with the others.
    for (const Hash128& guid : m_PendingAlbedoIssues)
        if (!IssueAlbedoUpdate(guid))
            ErrorString("Failed to issue albedo update.");
    // Counts batches, not systems: three queued systems raise it by one, and an empty queue does
    // not raise it.
    ++m_AlbedoUpdateCount;
    m_PendingAlbedoIssues.clear();
}

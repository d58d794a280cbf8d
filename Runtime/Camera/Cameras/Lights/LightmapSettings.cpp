/*
 * Keeps baked lightmaps, the realtime GI mapping and the probe reference in step with the scenes
 * that are loaded. Three scene callbacks drive it: a load either merges the loaded manager into
 * the active one or records the scene's ranges, an unload cuts the scene's entries out, and a
 * change of active scene copies the lighting across. Renderers refer to lightmaps by position in
 * m_Lightmaps, so moving entries also means shifting the indices those renderers hold. Changes to
 * the lightmap list finish in UpdateSharedData, which rebuilds the texture IDs for render threads
 * after UnshareData has detached any copy still held elsewhere.
 */
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"

#include <cmath>

#include "Runtime/Camera/Cameras/Probes/LightProbes.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Core/AwakeFromLoadQueue.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/TextureDecodeValues.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"

namespace lightmapsettings
{
IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings, s_LightmapSettingsTransfer);

// 0xFFFE and 0xFFFF mean "no lightmap" and must survive renumbering unchanged. AppendLightmaps
// caps the total low enough that no appended entry gets one of these as its index.
constexpr uint16_t kUnshiftedIndex = 0xFFFE;

// An unset or unresolved texture yields the black texture's ID, so the ID list keeps one entry per
// lightmap and positions still match the renderers' indices.
TextureID TextureIDOf(const PPtr<Texture2D>& texture)
{
    const Texture2D* resolved = texture.Get();
    return resolved != nullptr ? resolved->GetTextureID() : GetBlackTextureID();
}

// Adds delta to an index unless it is one of the two "none" values.
uint16_t ShiftLightmapIndex(uint16_t index, int32_t delta)
{
    return index >= kUnshiftedIndex ? index : uint16_t(int32_t(index) + delta);
}

// Accepts null and objects of other classes and answers null for both, so callers can pass a
// lookup result straight in and test once.
LightmapSettings* ActiveManagerOf(Object* object)
{
    return object != nullptr && object->IsDerivedFromClassID(LightmapSettings::kClassID) ? static_cast<LightmapSettings*>(object)
                                                                                         : nullptr;
}

// The realtime GI loads the systems the scene's mapping now names.
void LoadRealtimeGIData(int32_t scene)
{
    if (IEnlighten* gi = GetEnlightenRuntimeManager())
        gi->LoadSceneData(scene);
}

// Runs once a scene's objects have awoken. Load modes 1 and 5 fold the loaded manager into the
// active one; the other modes treat the active manager's contents as belonging wholly to this
// scene. Without a list of loaded objects nothing happens, not even the realtime GI load.
void OnAfterSceneAwake(int32_t scene, AwakeFromLoadQueue* loadedObjects, int32_t loadMode)
{
    LightmapSettings* active = GetLightmapSettings();
    if (loadedObjects == nullptr)
        return;
    if (loadMode == 1 || loadMode == 5)
    {
        // The loaded manager is found among the queue's manager objects. The active manager may be
        // listed too and is passed over, since merging it into itself would duplicate its entries.
        for (const AwakeFromLoadQueue::Item& item : loadedObjects->GetBucket(AwakeFromLoadQueue::kManagerBucket))
        {
            LightmapSettings* loaded = ActiveManagerOf(Object::IDToPointer(item.instanceID));
            if (loaded != nullptr && loaded != active && active != nullptr)
            {
                active->MergeLoadedScene(uint32_t(scene), *loaded, *loadedObjects);
                // At most one manager is merged per load.
                break;
            }
        }
        // Must follow the merge: the scene's systems are in the active mapping only after
        // MergeLoadedScene has appended them.
        LoadRealtimeGIData(scene);
        return;
    }
    if (active != nullptr)
    {
        active->BuildSystemList(scene);
        active->ResetSceneRanges(uint32_t(scene));
    }
    LoadRealtimeGIData(scene);
}

// Closes the gap that a removal left in the numbering. With first 5 and delta -2, index 6 becomes
// 4, index 2 stays, and 0xFFFF stays because it is not below kUnshiftedIndex. The baked and
// realtime numberings are independent, so each is tested on its own.
void RenumberLoadedRenderers(const LightmapSettings::Renumbering& baked, const LightmapSettings::Renumbering& realtime)
{
    if (!baked.needed && !realtime.needed)
        return;
    // Both shifts are applied in a single pass, so the renderers are gathered once and only when
    // something has to move.
    dynamic_array<Renderer*> renderers(kMemTempAlloc);
    CollectNonPersistentRenderers(renderers);
    for (Renderer* renderer : renderers)
    {
        const uint16_t index = renderer->m_RenderData.lightmapIndex;
        if (baked.needed && index >= baked.first && index < kUnshiftedIndex)
            renderer->SetLightmapIndex(0, uint16_t(int32_t(index) + baked.delta));
        const uint16_t realtimeIndex = renderer->m_RenderData.realtimeLightmapIndex;
        if (realtime.needed && realtimeIndex >= realtime.first && realtimeIndex < kUnshiftedIndex)
            renderer->SetLightmapIndex(1, uint16_t(int32_t(realtimeIndex) + realtime.delta));
    }
}

// Removes the scene's realtime systems and baked lightmaps from the active manager first and then
// renumbers the renderers with both results. A scene that has no range in one of the two lists
// leaves that numbering alone.
void OnSceneUnloaded(int32_t scene)
{
    LightmapSettings* active = GetLightmapSettings();
    if (active == nullptr)
        return;
    EnlightenSceneMapping& mapping = active->GetGISceneData();
    LightmapSettings::Renumbering realtime;
    if (const int32_t range = mapping.FindSceneRange(scene); range >= 0)
    {
        const AtlasRenumbering atlases = mapping.RemoveSceneMapping(range);
        // A negative start or a zero delta means that no realtime index has to move.
        realtime.needed = atlases.start >= 0 && atlases.delta != 0;
        realtime.first = atlases.start;
        realtime.delta = atlases.delta;
    }
    RenumberLoadedRenderers(active->RemoveSceneLightmaps(uint32_t(scene)), realtime);
    // Only removals: the systems still wanted are loaded.
    if (IEnlighten* gi = GetEnlightenRuntimeManager())
        gi->SyncSystems(core::string());
}

// Declared ahead of its definition further down, because the registration functions below need its
// address.
void OnActiveSceneChanged(SceneRecord* previous, SceneRecord* next);

void RegisterSceneCallbacks(void*)
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    registry.afterSceneAwake.Register(&OnAfterSceneAwake);
    registry.sceneUnloaded.Register(&OnSceneUnloaded);
    registry.activeSceneChanged.Register(&OnActiveSceneChanged);
}

// Must mirror RegisterSceneCallbacks entry for entry: a callback added there and forgotten here
// would stay registered after cleanup.
void UnregisterSceneCallbacks(void*)
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    registry.afterSceneAwake.Unregister(&OnAfterSceneAwake);
    registry.sceneUnloaded.Unregister(&OnSceneUnloaded);
    registry.activeSceneChanged.Unregister(&OnActiveSceneChanged);
}

// The static instance's constructor runs during static initialization and only queues the two
// functions; the callbacks themselves are registered when the init pass calls the first one.
struct RegisterLightmapSceneCallbacks
{
    RegisterLightmapSceneCallbacks() { AddInitCleanupPair(&RegisterSceneCallbacks, &UnregisterSceneCallbacks, 0); }
} s_RegisterLightmapSceneCallbacks;
} // namespace lightmapsettings

IMPLEMENT_OBJECT_CLASS(LightmapSettings, &LightmapSettings::InitializeClass, nullptr, &LightmapSettings::CleanupClass)

void LightmapSettings::InitializeClass()
{
    RegisterObjectTransferFunctions(kClassID, &lightmapsettings::s_LightmapSettingsTransfer);
}

// Withdraws the transfer table that InitializeClass registered, by putting null in its place.
void LightmapSettings::CleanupClass()
{
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

template<class TransferFunction>
void GISettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kTransferVersion);
    transfer.Transfer(m_BounceScale, "m_BounceScale");
    transfer.Transfer(m_IndirectOutputScale, "m_IndirectOutputScale");
    transfer.Transfer(m_AlbedoBoost, "m_AlbedoBoost");
    transfer.Transfer(m_TemporalCoherenceThreshold, "m_TemporalCoherenceThreshold");
    transfer.Transfer(m_EnvironmentLightingMode, "m_EnvironmentLightingMode");
    transfer.Transfer(m_EnableBakedLightmaps, "m_EnableBakedLightmaps");
    transfer.Transfer(m_EnableRealtimeLightmaps, "m_EnableRealtimeLightmaps");
    transfer.Align();
    // Version 1 data stored a bool in place of the mode, with the opposite sense: true becomes 0
    // (computed at run time) and false becomes 1 (baked). If the field is absent the mode is 0.
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        bool dynamicEnvironment = true;
        transfer.Transfer(dynamicEnvironment, "m_DynamicEnv");
        m_EnvironmentLightingMode = DidReadLastField(transfer) && !dynamicEnvironment ? 1 : 0;
    }
}

SharedLightmapSettingsData::SharedLightmapSettingsData()
    : m_LightmapTextureIDs(kMemRenderer), m_RealtimeAtlasTextureIDs(kMemRenderer)
{
}

// The base is default-constructed on purpose: the copy starts with its own reference count instead
// of inheriting the count of the object it was made from.
SharedLightmapSettingsData::SharedLightmapSettingsData(const SharedLightmapSettingsData& other)
    : ThreadSharedObject(), m_BindingWord(other.m_BindingWord), m_LightmapsMode(other.m_LightmapsMode),
      m_LightmapTextureIDs(other.m_LightmapTextureIDs), m_RealtimeAtlasTextureIDs(other.m_RealtimeAtlasTextureIDs)
{
}

LightmapSettings::LightmapSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode), m_SharedData(VORNA_NEW(SharedLightmapSettingsData, kMemRenderer)()), m_Lightmaps(label),
      m_SceneLightmapRanges(label)
{
}

// Gives up only the manager's own reference. A holder that called RetainSharedData keeps the data
// alive until it releases it.
LightmapSettings::~LightmapSettings()
{
    m_SharedData->Release(kMemRenderer);
}

// Reads and writes the stored fields in a fixed order, which binary data depends on. The version
// checks come after the fields so that they override whatever was read.
template<class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    // Reading writes the lightmaps mode directly into the shared data, so a copy held by a render
    // thread must be detached first.
    if (transfer.IsReading())
        UnshareData();
    Super::Transfer(transfer);
    transfer.SetVersion(kTransferVersion);
    transfer.Transfer(m_EnlightenSceneMapping, "m_EnlightenSceneMapping");
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_SharedData->m_LightmapsMode, "m_LightmapsMode");
    transfer.Align();
    transfer.Transfer(m_GISettings, "m_GISettings");
    transfer.Transfer(m_RuntimeCPUUsage, "m_RuntimeCPUUsage");
    // Data of version 3 or older ends up directional whatever mode value was read.
    if (transfer.IsVersionSmallerOrEqual(3))
        m_SharedData->m_LightmapsMode = kDirectional;
    if (transfer.IsVersionSmallerOrEqual(1))
        m_GISettings.m_EnableBakedLightmaps = true;
    AfterTransfer(transfer.IsReading());
}

// The template's body is visible only in this source file, so each transfer kind used elsewhere
// needs its instantiation here; a new kind without one fails at link time.
template void LightmapSettings::Transfer(BinaryWriteTransfer&);
template void LightmapSettings::Transfer(BinaryReadTransfer&);
template void LightmapSettings::Transfer(ReferenceRemapTransfer&);
template void LightmapSettings::Transfer(TypeTreeBuildTransfer&);
template void LightmapSettings::Transfer(SwappedBinaryReadTransfer&);
template void LightmapSettings::Transfer(ConvertingReadTransfer&);

void LightmapSettings::AfterTransfer(bool reading)
{
    if (m_SharedData->m_BindingWord == 2)
    {
        m_SharedData->m_BindingWord = 1;
        m_GISettings.m_EnableBakedLightmaps = true;
    }
    if (!reading)
        return;
    // Scene removal erases by these indices: a mapping that points outside itself is dropped.
    if (!m_EnlightenSceneMapping.IsConsistent())
    {
        ErrorStringObject("The stored realtime GI scene mapping refers outside its own arrays; it is cleared.", GetInstanceID());
        m_EnlightenSceneMapping.Clear();
    }
    // Rebuilt after the check, so the hash lookup matches the arrays just read, or the cleared
    // ones.
    m_EnlightenSceneMapping.RebuildSystemIndex();
}

// Transfer fills m_Lightmaps but not the texture IDs. They are resolved here, so render threads
// see newly loaded lightmaps only after this call.
void LightmapSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    LevelGameManager::AwakeFromLoad(mode);
    UpdateSharedData();
}

// Restores the processor share and the GI settings to their defaults. Lightmaps, the scene
// mapping, the lightmaps mode and the probes are left as they are.
void LightmapSettings::Reset()
{
    LevelGameManager::Reset();
    m_RuntimeCPUUsage = 25;
    m_GISettings = GISettings();
}

// Copy on write: call it before any change to m_SharedData. A count of 1 means the manager is the
// only holder and may write in place. Otherwise the manager moves to a private copy, and the other
// holders go on reading the old one unchanged. Pointers into the shared data taken before the call
// may then refer to the old object.
void LightmapSettings::UnshareData()
{
    if (m_SharedData->GetRefCount() == 1)
        return;
    SharedLightmapSettingsData* copy = VORNA_NEW(SharedLightmapSettingsData, kMemRenderer)(*m_SharedData);
    m_SharedData->Release(kMemRenderer);
    m_SharedData = copy;
}

// Rebuilds the baked texture IDs from m_Lightmaps in the same order, so that a renderer's lightmap
// index also selects its pair here. Call it after every change to m_Lightmaps. The realtime atlas
// IDs are not touched.
void LightmapSettings::UpdateSharedData()
{
    UnshareData();
    dynamic_array<LightmapTexturePair>& pairs = m_SharedData->m_LightmapTextureIDs;
    pairs.clear();
    pairs.shrink_to_fit();
    pairs.reserve(m_Lightmaps.size());
    for (const LightmapData& data : m_Lightmaps)
        pairs.push_back(LightmapTexturePair{lightmapsettings::TextureIDOf(data.m_Lightmap),
                                            lightmapsettings::TextureIDOf(data.m_IndirectLightmap)});
}

// The extra reference is what makes the next setter copy instead of write in place, so the caller
// sees a stable snapshot until it releases it.
SharedLightmapSettingsData* LightmapSettings::RetainSharedData() const
{
    m_SharedData->AddRef();
    return m_SharedData;
}

void LightmapSettings::SetLightmapsMode(int32_t mode)
{
    UnshareData();
    m_SharedData->m_LightmapsMode = mode;
}

// Replaces the whole list with three IDs per atlas, so two atlases copy six IDs. The old list is
// emptied before the copy, so triples must not point into this manager's own list.
void LightmapSettings::SetRealtimeLightmapTextures(const TextureID* triples, size_t atlasCount)
{
    UnshareData();
    dynamic_array<TextureID>& ids = m_SharedData->m_RealtimeAtlasTextureIDs;
    ids.clear();
    ids.shrink_to_fit();
    if (atlasCount != 0)
        ids.assign(triples, triples + atlasCount * 3);
}

// Replaces all lightmaps and forgets which scene owned them. A later RemoveSceneLightmaps then
// finds no range and removes nothing, until ranges are recorded again.
void LightmapSettings::SetLightmaps(const LightmapData* lightmaps, size_t count)
{
    m_Lightmaps.assign(lightmaps, lightmaps + count);
    m_SceneLightmapRanges.clear();
    UpdateSharedData();
}

bool LightmapSettings::AppendLightmaps(uint32_t scene, const LightmapData* lightmaps, size_t count)
{
    if (count == 0)
        return true;
    // A total of 65533 is accepted and 65534 is refused, so the highest index handed out is 65532,
    // below the two "none" values. The test comes before any change, which keeps a refused call
    // without effect.
    if (m_Lightmaps.size() + count >= size_t(kMaxLightmaps) + 1)
    {
        ErrorStringObject(FormatString("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. ", int(count),
                                       int(kMaxLightmaps))
                              .c_str(),
                          GetInstanceID());
        return false;
    }
    LightmapSceneRange range;
    range.scene = int32_t(scene);
    range.first = int32_t(m_Lightmaps.size());
    range.count = int32_t(count);
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps, lightmaps + count);
    m_SceneLightmapRanges.push_back(range);
    UpdateSharedData();
    return true;
}

// Cuts the scene's block out of the list and tells the caller how to renumber renderers; it does
// not touch them itself. Take ranges of 3, 2 and 4 lightmaps starting at 0, 3 and 5. Removing the
// second erases entries 3 and 4, moves the third range's first to 3 and returns first 5 with delta
// -2.
LightmapSettings::Renumbering LightmapSettings::RemoveSceneLightmaps(uint32_t scene)
{
    Renumbering result;
    const int32_t found = EnlightenSceneMapping::FindLightmapSceneRange(m_SceneLightmapRanges, int32_t(scene));
    if (found < 0)
        return result;
    const size_t at = size_t(found);
    const LightmapSceneRange range = m_SceneLightmapRanges[at];
    // The block is clamped to the list, so a range with a negative start or one reaching past the
    // end can't erase outside it.
    const size_t first = std::min(size_t(std::max(range.first, 0)), m_Lightmaps.size());
    const size_t last = std::min(first + size_t(std::max(range.count, 0)), m_Lightmaps.size());
    m_Lightmaps.erase(m_Lightmaps.begin() + first, m_Lightmaps.begin() + last);
    m_SceneLightmapRanges.erase(m_SceneLightmapRanges.begin() + at);
    for (size_t i = at; i < m_SceneLightmapRanges.size(); ++i)
        m_SceneLightmapRanges[i].first -= range.count;
    UpdateSharedData();
    // Ranges are appended in list order, so those after the erased one are exactly the ones whose
    // lightmaps moved. If the last range was removed, no index changes and needed stays false.
    if (at < m_SceneLightmapRanges.size())
    {
        result.needed = true;
        result.first = range.first + range.count;
        result.delta = -range.count;
    }
    return result;
}

// Old ranges are dropped even when the mapping has no systems, so none outlives the systems it
// described.
void LightmapSettings::BuildSystemList(int32_t scene)
{
    m_EnlightenSceneMapping.m_SceneSystemRanges.clear();
    if (m_EnlightenSceneMapping.m_Systems.empty())
        return;
    LightmapSceneRange range;
    range.scene = scene;
    range.count = int32_t(m_EnlightenSceneMapping.m_Systems.size());
    m_EnlightenSceneMapping.m_SceneSystemRanges.push_back(range);
}

void LightmapSettings::ResetSceneRanges(uint32_t scene)
{
    if (!m_Lightmaps.empty())
    {
        LightmapSceneRange range;
        range.scene = int32_t(scene);
        range.count = int32_t(m_Lightmaps.size());
        m_SceneLightmapRanges.clear();
        m_SceneLightmapRanges.push_back(range);
    }
}

const char* LightmapSettings::GetLightmapsModeName(int32_t mode)
{
    switch (mode)
    {
        case kNonDirectional: return "Non-Directional";
        case kDirectional: return "Directional";
        case kDirectionalSpecular: return "Directional Specular";
    }
    return "Unknown";
}

// Shifts the loaded renderers' indices and then appends the loaded lightmaps and realtime systems
// behind the current ones. Renderers that were already present keep their indices, because
// existing entries don't move. Differing lightmaps modes only cause a warning; the current mode
// stays.
void LightmapSettings::MergeLoadedScene(uint32_t scene, LightmapSettings& loaded, AwakeFromLoadQueue& loadedObjects)
{
    if (!loaded.m_Lightmaps.empty() || !loaded.m_EnlightenSceneMapping.m_Systems.empty())
    {
        if (loaded.GetLightmapsMode() != GetLightmapsMode())
        {
            const char* current = GetLightmapsModeName(GetLightmapsMode());
            WarningStringObject(FormatString("The loaded level has a different lightmaps mode than the current one. Current: %s. "
                                             "Loaded: %s. Will use: %s.",
                                             current, GetLightmapsModeName(loaded.GetLightmapsMode()), current)
                                    .c_str(),
                                GetInstanceID());
        }
        // Both shifts are the sizes before appending and have to be read first, since appending
        // grows the lists. With 3 lightmaps present, a loaded renderer's index 1 becomes 4, and
        // 0xFFFF stays.
        const int32_t atlasShift = int32_t(m_EnlightenSceneMapping.m_SystemAtlases.size());
        const int32_t lightmapShift = int32_t(m_Lightmaps.size());
        if (atlasShift != 0 || lightmapShift != 0)
        {
            // Only objects from this load's queue are visited. Going over all renderers would also
            // shift those whose indices are already right.
            for (int32_t bucket = 0; bucket < AwakeFromLoadQueue::kBucketCount; ++bucket)
            {
                for (const AwakeFromLoadQueue::Item& item : loadedObjects.GetBucket(bucket))
                {
                    Object* object = Object::IDToPointer(item.instanceID);
                    if (object == nullptr || !object->IsDerivedFromClassID(Renderer::kClassID))
                        continue;
                    RendererRenderData& data = static_cast<Renderer*>(object)->m_RenderData;
                    data.lightmapIndex = lightmapsettings::ShiftLightmapIndex(data.lightmapIndex, lightmapShift);
                    data.realtimeLightmapIndex = lightmapsettings::ShiftLightmapIndex(data.realtimeLightmapIndex, atlasShift);
                }
            }
        }
        AppendLightmaps(scene, loaded.m_Lightmaps.data(), loaded.m_Lightmaps.size());
        // Probe sets are not merged.
        if (!loaded.m_EnlightenSceneMapping.m_Systems.empty())
            m_EnlightenSceneMapping.AppendSceneMapping(int32_t(scene), loaded.m_EnlightenSceneMapping);
    }
    // Probes are replaced, not combined: those of the loaded scene win if it has any, otherwise
    // the current ones stay.
    if (loaded.m_LightProbes.Get() != nullptr)
        m_LightProbes = loaded.m_LightProbes;
    if (loaded.m_LightProbeData != nullptr)
        m_LightProbeData = loaded.m_LightProbeData;
}

// Copies the lightmaps, their scene ranges, the realtime GI arrays and the probes. The lightmaps
// mode, the GI settings and the processor share remain this manager's own.
void LightmapSettings::CopyLightingFrom(const LightmapSettings& other)
{
    m_LightProbes = other.m_LightProbes;
    m_LightProbeData = other.m_LightProbeData;
    m_Lightmaps = other.m_Lightmaps;
    m_SceneLightmapRanges = other.m_SceneLightmapRanges;
    m_EnlightenSceneMapping.m_Renderers = other.m_EnlightenSceneMapping.m_Renderers;
    m_EnlightenSceneMapping.m_Systems = other.m_EnlightenSceneMapping.m_Systems;
    m_EnlightenSceneMapping.m_Probesets = other.m_EnlightenSceneMapping.m_Probesets;
    m_EnlightenSceneMapping.m_SceneSystemRanges = other.m_EnlightenSceneMapping.m_SceneSystemRanges;
    m_EnlightenSceneMapping.m_SystemAtlases = other.m_EnlightenSceneMapping.m_SystemAtlases;
    m_EnlightenSceneMapping.m_TerrainChunks = other.m_EnlightenSceneMapping.m_TerrainChunks;
    m_EnlightenSceneMapping.m_RendererIndex = other.m_EnlightenSceneMapping.m_RendererIndex;
    UpdateSharedData();
    // The baked IDs can be rebuilt from m_Lightmaps, but the realtime atlas IDs exist only in the
    // shared data, so they are taken from the other manager's copy.
    const dynamic_array<TextureID>& triples = other.m_SharedData->m_RealtimeAtlasTextureIDs;
    SetRealtimeLightmapTextures(triples.data(), triples.size() / 3);
}

// The first lightmap speaks for all of them, so lightmaps of mixed formats would share its decode
// values. With no lightmap, or one that doesn't resolve, the values for format 0 are used.
Vector4f LightmapSettings::GetBakedLightmapDecodeValues() const
{
    const Texture2D* texture = m_Lightmaps.empty() ? nullptr : m_Lightmaps[0].m_Lightmap.Get();
    if (texture == nullptr)
        return GetTextureDecodeValues(0, false);
    return GetTextureDecodeValues(texture->GetLightmapFormat(), IsShaderColorSpaceLinear() && texture->GetStoredColorSpace() != 0);
}

Vector4f LightmapSettings::GetRealtimeLightmapDecodeValues()
{
    return IsShaderColorSpaceLinear() ? Vector4f(5.0f, 1.0f, 0.0f, 0.0f) : Vector4f(5.0f, 0.45454547f, 0.0f, 0.0f);
}

LightmapSettings* GetLightmapSettings()
{
    return lightmapsettings::ActiveManagerOf(GetManagerFromContext(kLightmapSettingsSlot));
}

namespace lightmapsettings
{
// Hands the lighting of the previously active scene to the newly active one. It does nothing if
// either scene lacks a manager or both share the same one, which would mean copying a manager onto
// itself.
void OnActiveSceneChanged(SceneRecord* previous, SceneRecord* next)
{
    if (previous == nullptr || next == nullptr)
        return;
    LightmapSettings* current = ActiveManagerOf(next->GetLevelManager(kLightmapSettingsSlot));
    LightmapSettings* before = ActiveManagerOf(previous->GetLevelManager(kLightmapSettingsSlot));
    if (current != nullptr && before != nullptr && before != current)
        current->CopyLightingFrom(*before);
}
} // namespace lightmapsettings

// Probe data that holds zero probes counts as having none.
bool LightmapSettings::HasLightProbes() const
{
    return m_LightProbeData != nullptr && m_LightProbeData->m_Data.GetProbeCount() > 0;
}

// Projects the triangle onto a coordinate plane and divides the sub-triangles' areas by the whole.
// For a (0,0,0), b (1,0,0), c (0,1,0) and p (0.25,0.25,0) the normal is z, so x and y are kept and
// the weights are 0.5, 0.25 and 0.25. A point outside the triangle gets a negative weight.
Vector3f ComputeTriangleBarycentric(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& p)
{
    const Vector3f ab = b - a;
    const Vector3f ac = c - a;
    const Vector3f n(ab.y * ac.z - ab.z * ac.y, ab.z * ac.x - ab.x * ac.z, ab.x * ac.y - ab.y * ac.x);
    const float nx = std::fabs(n.x);
    const float ny = std::fabs(n.y);
    const float nz = std::fabs(n.z);
    // The two axes kept: drop the normal's largest component (x before y before z on ties).
    int32_t u = 1;
    int32_t v = 2;
    if (ny > nx && ny >= nz)
    {
        u = 0;
        v = 2;
    }
    else if (nz > nx && nz > ny)
    {
        u = 0;
        v = 1;
    }
    // Twice the signed area. The factor and the sign cancel in the divisions below, so the winding
    // of the triangle doesn't matter. Indexing from the address of x relies on x, y and z lying
    // next to each other.
    auto area = [u, v](const Vector3f& p0, const Vector3f& p1, const Vector3f& p2) {
        const float* q0 = &p0.x;
        const float* q1 = &p1.x;
        const float* q2 = &p2.x;
        return (q1[u] - q0[u]) * (q2[v] - q0[v]) - (q2[u] - q0[u]) * (q1[v] - q0[v]);
    };
    const float whole = area(a, b, c);
    const float weightA = area(p, b, c) / whole;
    const float weightB = area(p, c, a) / whole;
    return Vector3f(weightA, weightB, 1.0f - weightA - weightB);
}

int32_t LightmapSettings::FindSystemIndex(const Hash128& inputSystemHash) const
{
    return m_EnlightenSceneMapping.FindSystemIndex(inputSystemHash);
}

const EnlightenSystemInformation* LightmapSettings::FindSystemByHash(const Hash128& inputSystemHash) const
{
    return m_EnlightenSceneMapping.FindSystemByHash(inputSystemHash);
}

void LightmapSettings::RebuildSystemIndex()
{
    m_EnlightenSceneMapping.RebuildSystemIndex();
}

Vector4f GetRendererLightmapST(const Renderer* renderer, const EnlightenRendererInformation& entry)
{
    const Vector4f& st = entry.dynamicLightmapSTInSystem;
    if (renderer == nullptr || renderer->GetStaticBatchInfo() == 0)
        return st;
    // A statically batched mesh carries its lightmap placement in its vertices: the system's
    // placement is expressed relative to it.
    const Vector4f& own = renderer->m_RenderData.lightmapScaleOffset;
    // Undoes the renderer's own scale and offset before applying the system's. With st.x 0.5, st.z
    // 0.25, own.x 0.25 and own.z 0.5, the result is scale 2 and offset -0.75: a source coordinate
    // of 1 is stored in the vertices as 0.75 and maps to 0.75, the same as 1 * 0.5 + 0.25.
    return Vector4f(st.x / own.x, st.y / own.y, st.z - st.x * own.z / own.x, st.w - st.y * own.w / own.y);
}

void CollectNonPersistentRenderers(dynamic_array<Renderer*>& out)
{
    out.clear();
    dynamic_array<Object*> renderers(kMemTempAlloc);
    Object::FindObjectsOfType(Renderer::kClassID, renderers, false);
    for (Object* object : renderers)
        if (!object->IsPersistent())
            out.push_back(static_cast<Renderer*>(object));
}

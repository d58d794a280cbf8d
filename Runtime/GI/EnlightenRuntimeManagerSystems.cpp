// The GI manager's systems and probe sets: what the loaded scenes' mapping wants is loaded from
// the scene's GI folder, registered with the kit with two output rectangles in its atlas's
// textures, and removed again when no longer wanted; the atlas textures go to the lightmap
// settings.
#include <algorithm>
#include <cstring>

#include "Platform/GIKit/EnlightenData.h"
#include "Platform/GIKit/GeoRGBXTexture.h"
#include "Runtime/Camera/Cameras/Probes/LightProbes.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GIAtlasTextures.h"
#include "Runtime/GI/HLRTManager.h"
#include "Runtime/GI/VornaGPUTexture.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/Utilities/Logging.h"

namespace enlightenruntimesystems
{
constexpr int32_t kOutputTextureKind = 3;
constexpr int32_t kDirectionalityTextureKind = 4;
constexpr int32_t kOutputFormat = 5;
// Used for the row pitch of the outputs and for byte offsets in the atlas textures, where texel 10
// of a row starts at byte 40.
constexpr int32_t kBytesPerTexel = 4;

core::string Hex(const Hash128& hash)
{
    return Hash128ToHexString(hash);
}

EnlightenSceneMapping* SceneMapping()
{
    LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? &settings->GetGISceneData() : nullptr;
}

// The texture's pixels, made unshared first; null when it has none.
uint8_t* WritablePixels(Texture2D& texture, int32_t& rowBytes)
{
    ImageView view;
    if (!texture.MakeTextureDataUnique() || !texture.GetWritableImageView(0, 0, view) || view.GetImageData() == nullptr)
        return nullptr;
    // The row size is set on success alone, so callers must test the pointer before using it. It
    // can be larger than the width times the texel size.
    rowBytes = view.GetRowBytes();
    return view.GetImageData();
}

// Whether a w x h rectangle at (x, y) lies inside a size x size atlas.
bool FitsAtlas(int32_t x, int32_t y, int32_t w, int32_t h, int32_t size)
{
    // In an atlas of 1024, x = 1000 with w = 24 ends at 1024 and fits, while w = 25 does not. The
    // sums are made in 64 bits so that a huge offset cannot overflow and pass the test.
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && int64_t(x) + w <= size && int64_t(y) + h <= size;
}

// Brings a registry to the wanted set: what it holds that is not wanted goes (remove), each wanted
// key it lacks comes (add), the kit's update counters start again, and with dropData the data of
// what went is dropped (drop).
template<class Remove, class Add, class Drop>
void SyncRegistry(EnlightenRuntimeManager& manager, SortedKeyArray<EnlightenRuntimeManager::RegistryEntry>& registry,
                  EnlightenRuntimeManager::HashSet& wanted, bool dropData, Remove remove, Add add, Drop drop)
{
    // Both lists are separate from the registry, so the callbacks may change the registry while
    // the loops run.
    dynamic_array<SortedKey> additions(kMemTempAlloc);
    dynamic_array<EnlightenRuntimeManager::RegistryEntry> removals(kMemTempAlloc);
    if (SortedKeyArray<EnlightenRuntimeManager::RegistryEntry>::Difference(registry, wanted, additions, removals) == 0)
        return;
    // All removals come before the first addition, so the kit gives up the unwanted objects before
    // new ones are allocated.
    for (const EnlightenRuntimeManager::RegistryEntry& entry : removals)
        remove(entry);
    for (const SortedKey& addition : additions)
        add(addition.key);
    if (manager.GetUpdateManager() != nullptr)
        manager.GetUpdateManager()->SetUpdateCounters(-1);
    if (!dropData)
        return;
    // Data is dropped last, after the objects that were built on it have been removed from the
    // kit.
    for (const EnlightenRuntimeManager::RegistryEntry& entry : removals)
        drop(entry.key);
}
} // namespace enlightenruntimesystems

void EnlightenRuntimeManager::LoadSceneData(int32_t scene)
{
    RuntimeSceneManager* scenes = GetSceneManagerPtr();
    const SceneRecord* record = scenes != nullptr ? scenes->FindSceneByHandle(scene) : nullptr;
    if (record == nullptr)
        return;
    core::string path = record->path;
    if (record->buildIndex != -1)
    {
        // A scene with a build index takes its path from the build settings, not from its record.
        // If there are no build settings, the path is empty.
        const BuildSettings* build = TryGetBuildSettings();
        path = build != nullptr ? build->GetScenePath(record->buildIndex) : core::string();
    }
    const core::string folder = JoinPath(JoinPath(ParentPath(path), "GI"), StripPathExtension(PathLastComponent(path)));
    SyncSystems(folder);
}

// Works in a fixed order: flush, load what is missing, register and unregister with the kit, drop
// unwanted data, then refresh materials and lightmap textures. Data must be there before its
// system is added, and a system must be gone before its data is.
void EnlightenRuntimeManager::SyncSystems(const core::string& dataFolder)
{
    using namespace enlightenruntimesystems;
    FlushUpdateManager();
    HashSet wantedSystems, wantedProbeSets;
    // Without a mapping both wanted sets stay empty, and the rest of the method then unloads
    // everything that is registered.
    if (const EnlightenSceneMapping* mapping = SceneMapping())
    {
        for (const EnlightenSystemInformation& system : mapping->m_Systems)
            wantedSystems.Append(SortedKey{system.radiositySystemHash.hash});
        for (const SerializedHash128& probeSet : mapping->m_Probesets)
            wantedProbeSets.Append(SortedKey{probeSet.hash});
    }
    LightProbes* probes = GetLightProbes();
    // The index has to be current before CollectProbeIndex uses the probes further down.
    if (probes != nullptr)
        probes->RebuildProbeSetIndex();

    for (const SortedKey& wanted : wantedSystems)
    {
        const Hash128& hash = wanted.key;
        // Data that is already loaded is kept as it is, so systems wanted before and after are not
        // read from disk again.
        if (m_DataStore.FindSystemData(hash) != nullptr)
            continue;
        // All four are attempted.
        bool loaded = m_DataStore.AddInputWorkspace(dataFolder, hash);
        loaded &= m_DataStore.AddVisibilityData(dataFolder, hash);
        loaded &= m_DataStore.AddSystemCore(dataFolder, hash);
        loaded &= m_DataStore.AddMaterialData(dataFolder, hash);
        // A failed load is logged and the loop goes on with the next system. AddSystem tests the
        // data again before it uses it.
        if (!loaded)
            ErrorString(FormatString("Failed loading Enlighten system data for hash: 0x%s", Hex(hash).c_str()).c_str());
    }
    for (const SortedKey& wanted : wantedProbeSets)
        if (m_DataStore.FindProbeSetData(wanted.key) == nullptr)
            m_DataStore.AddProbeSet(dataFolder, wanted.key);

    const size_t probeCount = probes != nullptr ? size_t(probes->m_Data.GetProbeCount()) : 0;
    // Two things force the coefficients to be made anew: another number of probes, or the same
    // number with other probe sets, whose records would lie elsewhere.
    if (probeCount != m_ProbeCoefficients.size() || !(wantedProbeSets.GetContentHash() == m_DataStore.GetLoadedProbeSets().GetContentHash()))
    {
        // The kit writes into these records: every probe set is registered again at its new place.
        HashSet none;
        // Syncing to an empty set unregisters all probe sets, and the flush lets the kit finish
        // with them, before the array they write into is cleared. Their data is not dropped,
        // because the sync further down registers the wanted ones again.
        SyncProbeSetSet(none, false, ProbeIndex());
        FlushUpdateManager();
        m_ProbeCoefficients.clear();
        m_ProbeCoefficients.resize(probeCount);
    }
    ProbeIndex probeIndex;
    CollectProbeIndex(probes, probeIndex);
    // A scene without systems or probe sets starts no kit threads.
    if (m_UpdateManager == nullptr && (!wantedSystems.Empty() || !wantedProbeSets.Empty()))
        RecreateUpdateManager();
    // These syncs run against the wanted sets, while the one from the data store comes after new
    // data is committed and unwanted data removed.
    SyncSystemSet(wantedSystems, true);
    SyncProbeSetSet(wantedProbeSets, true, probeIndex);
    m_DataStore.CommitNewData();
    m_DataStore.RemoveSystemsNotIn(wantedSystems);
    m_DataStore.RemoveProbeSetsNotIn(wantedProbeSets);
    ReregisterFromDataStore(probeIndex);
    // Must follow the resize above, so that the probes get the address and the size of the current
    // array.
    if (probes != nullptr)
        probes->SetRealtimeCoefficients(m_ProbeCoefficients.empty() ? nullptr : m_ProbeCoefficients.data(), m_ProbeCoefficients.size());
    LightmapSettings* settings = GetLightmapSettings();
    if (settings != nullptr && settings->GetGISettings().m_EnableRealtimeLightmaps)
    {
        // This queues all registered systems, not just the new ones.
        UpdateAllMaterials();
        // The next update sends the environment again.
        m_EnvironmentHash = Hash128(~0ull, ~0ull);
    }
    // Comes last, because it reads the atlas textures that AddSystem created while registering.
    UpdateLightmapOutputs();
}

// Brings both registries in line with what the data store holds after its clean-up. An entry whose
// data has gone is unregistered, and one that is loaded but not yet registered is tried again.
void EnlightenRuntimeManager::ReregisterFromDataStore(const ProbeIndex& probeIndex)
{
    if (m_UpdateManager == nullptr && (!m_DataStore.GetLoadedSystems().Empty() || !m_DataStore.GetLoadedProbeSets().Empty()))
        RecreateUpdateManager();
    SyncSystemSet(m_DataStore.GetLoadedSystems(), true);
    SyncProbeSetSet(m_DataStore.GetLoadedProbeSets(), true, probeIndex);
}

// Takes a system out of the kit and then out of the three places that know it: the system map, the
// guid map and the registry. Each step copes with the system being absent there.
void EnlightenRuntimeManager::RemoveRegisteredSystem(const RegistryEntry& entry)
{
    auto found = m_Systems.find(entry.guid);
    if (found != m_Systems.end() && m_UpdateManager != nullptr)
    {
        Enlighten::BaseSystem& system = *found->second;
        const int32_t active = system.GetActiveSolutionSpaceIndex();
        // A system without a valid active solution space passes a null entry.
        Enlighten::ISystemSolutionSpace* spaces[1] = {
            active >= 0 && active < system.GetSolutionSpaceCount() ? system.GetSolutionSpaces()[active] : nullptr};
        // The solution space is found through the system, so it has to be released before the
        // system is removed. After that, the system pointer is no longer used and just its map
        // entry is erased.
        m_UpdateManager->ReleaseSystemSolutionSpaces(spaces, 1);
        m_UpdateManager->RemoveSystem(ToGeoGuid(entry.guid), 0);
    }
    m_GuidToHash.erase(entry.guid);
    if (found != m_Systems.end())
        m_Systems.erase(found);
    const int64_t at = m_SystemRegistry.Find(entry.key);
    if (at >= 0)
        m_SystemRegistry.RemoveAt(size_t(at));
}

void EnlightenRuntimeManager::SyncSystemSet(HashSet& wanted, bool dropData)
{
    enlightenruntimesystems::SyncRegistry(
        *this, m_SystemRegistry, wanted, dropData, [&](const RegistryEntry& entry) { RemoveRegisteredSystem(entry); },
        [&](const Hash128& key) { AddSystem(key); },
        [&](const Hash128& key) {
            // Commands already queued may still refer to this data, so the manager is flushed
            // before the store lets it go.
            FlushUpdateManager();
            m_DataStore.RemoveSystem(key);
        });
}

// Creates the kit's system for loaded data, gives it two outputs in its atlas and enters it in the
// registries. The hash finds the data in the store, while the guid, read from the data itself,
// names the system to the kit and in the scene mapping.
void EnlightenRuntimeManager::AddSystem(const Hash128& hash)
{
    using namespace enlightenruntimesystems;
    RadiosityData* data = m_DataStore.FindSystemData(hash);
    if (data == nullptr || data->system == nullptr)
    {
        WarningString(FormatString("Error adding Enlighten system data: %s. RadiosityData is missing.", Hex(hash).c_str()).c_str());
        return;
    }
    if (m_UpdateManager == nullptr)
        return;
    const Hash128 guid = ToHash128(Enlighten::GetGuid(data->system));
    const core::string name = Hex(guid);
    Enlighten::CpuSystem* system = m_UpdateManager->AllocateSystem(data->inputWorkspace, data->visibilityData, 1);
    if (system == nullptr)
    {
        ErrorString(FormatString("Error adding Enlighten system %s: Failed to allocate system.", name.c_str()).c_str());
        return;
    }
    if (!m_UpdateManager->AddSystem(system))
    {
        // The kit did not take the system: it goes here.
        GEO_DELETE(system, "AtlasedSystem");
        m_UpdateManager->RemoveSystem(ToGeoGuid(guid), 0);
        ErrorString(FormatString("Error adding Enlighten system %s: Failed to add system to manager.", name.c_str()).c_str());
        return;
    }
    int32_t width = 0, height = 0;
    Enlighten::GetTextureSize(data->system, 0, width, height);
    const EnlightenSceneMapping* mapping = SceneMapping();
    const EnlightenSystemInformation* placed = mapping != nullptr ? mapping->FindSystemByHash(guid) : nullptr;
    const EnlightenSystemAtlasInformation* atlas = placed != nullptr ? mapping->GetSystemAtlas(*placed) : nullptr;
    // The updater gets the pitch of a whole atlas row but the width and height of this system's
    // rectangle, so it can step from row to row inside the shared texture. An atlas of 512 gives
    // 2048 bytes; without an atlas the pitch is 0.
    const int32_t rowPitch = atlas != nullptr ? atlas->atlasSize * kBytesPerTexel : 0;
    // Just the first two slots are filled and the others stay null, which is why the release loop
    // below tests each one.
    Enlighten::IGpuTexture* outputs[Enlighten::kOutputSlotCount] = {};
    for (int32_t k = 0; k < 2; ++k)
    {
        // This is null if the system has no atlas or does not fit into it. An updater is created
        // even then, so the solution space still gets its outputs.
        uint8_t* pixels = GetSystemOutputPixels(guid, *system, k);
        outputs[k] = VornaGPUTexture::Create(
            VornaGPUTextureUpdater::Create(kOutputTextureKind, rowPitch, pixels, width, height, IsShaderColorSpaceLinear() ? 1 : 0, kOutputFormat, k));
    }
    Enlighten::ISystemSolutionSpace* space =
        m_UpdateManager->AllocateSystemSolutionSpace(data->system, outputs, Enlighten::kIrradianceFormatRGBM);
    if (space == nullptr)
    {
        // The outputs still belong to this method when no solution space was made to take them, so
        // they are released here.
        for (Enlighten::IGpuTexture* output : outputs)
            if (output != nullptr)
                output->Release();
        ErrorString(FormatString("Error adding Enlighten system %s: Failed to allocate system solution space.", name.c_str()).c_str());
        return;
    }
    system->SetSolutionSpaces(&space, 1);
    // Systems and probe sets all refer to the same environment guid. UpdateEnvironment can thus
    // replace the environment under that guid without registering them again.
    m_UpdateManager->EnqueueCommand(Enlighten::SetParameterCommand<Enlighten::BaseSystem, Geo::GeoGuid>(
        ToGeoGuid(guid), ToGeoGuid(m_EnvironmentGuid), &Enlighten::BaseSystem::SetEnvironmentGuid));
    // The entries are made after the last failure return. A system that failed on the way is
    // therefore not in the registry, and the next sync finds it as an addition again.
    m_SystemRegistry.Append(RegistryEntry{hash, guid});
    m_Systems[guid] = system;
    m_GuidToHash[guid] = hash;
    // A new system has no albedo or emission from this manager yet; the next material update draws
    // them.
    InsertSortedUnique(m_PendingMaterialUpdates, guid);
}

void EnlightenRuntimeManager::SyncProbeSetSet(HashSet& wanted, bool dropData, const ProbeIndex& probeIndex)
{
    enlightenruntimesystems::SyncRegistry(
        *this, m_ProbeSetRegistry, wanted, dropData,
        [&](const RegistryEntry& entry) {
            // The kit lets go of the probe set first, then the maps and the registry forget it.
            // The data itself stays until the drop step, which is skipped when dropData is false.
            if (m_UpdateManager != nullptr)
                m_UpdateManager->RemoveProbeSet(ToGeoGuid(entry.guid), 0);
            m_GuidToHash.erase(entry.guid);
            m_ProbeSets.erase(entry.guid);
            const int64_t at = m_ProbeSetRegistry.Find(entry.key);
            if (at >= 0)
                m_ProbeSetRegistry.RemoveAt(size_t(at));
        },
        [&](const Hash128& key) { AddProbeSet(key, probeIndex); },
        [&](const Hash128& key) {
            FlushUpdateManager();
            m_DataStore.RemoveProbeSet(key);
        });
}

// Creates the kit's probe set for loaded data and points its output straight into
// m_ProbeCoefficients, at the records the index assigns to it.
void EnlightenRuntimeManager::AddProbeSet(const Hash128& hash, const ProbeIndex& probeIndex)
{
    using namespace enlightenruntimesystems;
    ProbeSetData* data = m_DataStore.FindProbeSetData(hash);
    if (data == nullptr || data->probeSet == nullptr)
    {
        WarningString(FormatString("Error adding Enlighten probeset %s: Data not available.", Hex(hash).c_str()).c_str());
        return;
    }
    auto first = probeIndex.find(hash);
    // A set that the probes do not mention has no place for its results. It stays unregistered
    // without a message, and a later sync with another index can add it.
    if (first == probeIndex.end() || m_UpdateManager == nullptr)
        return;
    const int32_t index = first->second;
    const uint32_t count = data->positions != nullptr ? uint32_t(data->positions->size()) : 0u;
    // The set's records must lie inside the coefficients (a probe index from another scene's
    // probes does not).
    float* output = index >= 0 && size_t(index) + count <= m_ProbeCoefficients.size() ? m_ProbeCoefficients[size_t(index)].sh : nullptr;
    Enlighten::BaseProbeSet* probeSet = m_UpdateManager->AllocateProbeSet(
        data->probeSet, 0, data->positions != nullptr && count != 0 ? &data->positions->data()->x : nullptr, count, 9, output);
    if (probeSet == nullptr)
    {
        ErrorString(FormatString("Error adding Enlighten probe set: Failed to allocate probe set %s.", Hex(hash).c_str()).c_str());
        return;
    }
    const Hash128 guid = ToHash128(probeSet->GetGuid());
    if (!m_UpdateManager->AddProbeSet(probeSet))
    {
        // The manager did not take the probe set, so the reference from the allocation is given up
        // here.
        probeSet->Release();
        ErrorString(FormatString("Error adding Enlighten probe set: Failed to add probe set %s to update manager.", Hex(hash).c_str()).c_str());
        return;
    }
    m_UpdateManager->EnqueueCommand(Enlighten::SetParameterCommand<Enlighten::BaseProbeSet, Geo::GeoGuid>(
        ToGeoGuid(guid), ToGeoGuid(m_EnvironmentGuid), &Enlighten::BaseProbeSet::SetEnvironmentGuid));
    m_ProbeSets[guid] = probeSet;
    m_GuidToHash[guid] = hash;
    m_ProbeSetRegistry.Append(RegistryEntry{hash, guid});
}

// Returns the address in the atlas texture where this system's rectangle starts, creating the
// textures on first need. AddSystem calls it once per output, 0 and then 1. The hash passed in is
// the system's guid, not the key of the data store.
uint8_t* EnlightenRuntimeManager::GetSystemOutputPixels(const Hash128& systemHash, Enlighten::BaseSystem& system, int32_t output)
{
    using namespace enlightenruntimesystems;
    AtlasedSystem* atlased = dynamic_cast<AtlasedSystem*>(&system);
    const EnlightenSceneMapping* mapping = SceneMapping();
    const EnlightenSystemInformation* placed = mapping != nullptr ? mapping->FindSystemByHash(systemHash) : nullptr;
    const EnlightenSystemAtlasInformation* atlasInfo = placed != nullptr ? mapping->GetSystemAtlas(*placed) : nullptr;
    // The guid does not find data in the store, so the lookup goes through the mapping entry,
    // which holds both hashes.
    RadiosityData* data = placed != nullptr ? m_DataStore.FindSystemData(placed->radiositySystemHash.hash) : nullptr;
    if (atlasInfo == nullptr || atlased == nullptr)
    {
        if (atlased != nullptr)
            atlased->atlas = nullptr;
        return nullptr;
    }
    // The system's rectangle and its precomputed image must lie inside the atlas.
    const int32_t size = atlasInfo->atlasSize;
    int32_t width = 0, height = 0;
    const bool outputFits = data != nullptr && Enlighten::GetTextureSize(data->system, 0, width, height) &&
                            FitsAtlas(placed->atlasOffsetX, placed->atlasOffsetY, width, height, size);
    const Geo::GeoRGBXTexture* image = data != nullptr ? data->rgbxTexture : nullptr;
    // The precomputed image is optional, and a system without one passes this test.
    const bool imageFits = image == nullptr || FitsAtlas(placed->atlasOffsetX, placed->atlasOffsetY, image->GetWidth(), image->GetHeight(), size);
    // Without this test the output rows and the copy of the precomputed image could be written
    // past the end of the atlas texture.
    if (!outputFits || !imageFits)
    {
        // Once per system: both outputs ask.
        if (output == 0)
            ErrorString(FormatString("The realtime GI system %s does not lie inside its atlas of %d x %d texels; it is left without one.",
                                 Hex(systemHash).c_str(), int(size), int(size))
                        .c_str());
        // With no atlas set, GetAtlasTexture returns null for this system.
        atlased->atlas = nullptr;
        return nullptr;
    }

    // The reference goes into the map itself, so a record created here is kept there and found by
    // the other systems that share the atlas.
    GIAtlasTextures*& record = m_AtlasTextures[atlasInfo->atlasHash.hash];
    if (record == nullptr)
        record = CreateGIAtlasTextures();
    record->AddUser();
    const int32_t slot = output == 1 ? 1 : 0;
    // The record holds instance IDs and not pointers, so a texture destroyed in the meantime is
    // looked up as null and made again.
    Texture2D* texture = dynamic_cast<Texture2D*>(Object::IDToPointer(record->textureIDs[slot]));
    if (texture == nullptr)
    {
        texture = CreateGITexture(size, size, kOutputTextureKind, "Vorna GI SystemTex RGBM");
        record->textureIDs[slot] = texture != nullptr ? texture->GetInstanceID() : 0;
        record->SetDirty(slot);
    }
    // The directionality is precomputed and not an output of the kit, so its texels are copied
    // here once. Doing it with output 1 alone keeps it from being repeated for output 0.
    if (output == 1)
    {
        Texture2D* directionality = dynamic_cast<Texture2D*>(Object::IDToPointer(record->textureIDs[GIAtlasTextures::kDirectionalitySlot]));
        if (directionality == nullptr)
            directionality = CreateGITexture(size, size, kDirectionalityTextureKind, "Vorna GI SystemTex Directionality");
        int32_t rowBytes = 0;
        uint8_t* pixels = image != nullptr && directionality != nullptr ? WritablePixels(*directionality, rowBytes) : nullptr;
        // The source rows are tightly packed, while the target rows have the atlas's row size. At
        // offset (16, 8) with 4096 bytes per row, the first row lands at 8 * 4096 + 16 * 4 = 32832
        // and the next one 4096 bytes later.
        if (pixels != nullptr)
            for (int32_t y = 0; y < image->GetHeight(); ++y)
                std::memcpy(pixels + size_t(placed->atlasOffsetY + y) * size_t(rowBytes) + size_t(placed->atlasOffsetX) * kBytesPerTexel,
                            image->GetTexels() + size_t(y) * size_t(image->GetWidth()) * kBytesPerTexel, size_t(image->GetWidth()) * kBytesPerTexel);
        record->textureIDs[GIAtlasTextures::kDirectionalitySlot] = directionality != nullptr ? directionality->GetInstanceID() : 0;
        record->SetDirty(GIAtlasTextures::kDirectionalitySlot);
    }
    atlased->atlas = record;
    int32_t rowBytes = 0;
    uint8_t* pixels = texture != nullptr ? WritablePixels(*texture, rowBytes) : nullptr;
    if (pixels == nullptr)
        return nullptr;
    // Offset (32, 2) with 2048 bytes per row gives 2 * 2048 + 32 * 4 = 4224. The address lies in
    // the texture's own pixel storage, so it holds just as long as that storage stays in place.
    return pixels + size_t(placed->atlasOffsetY) * size_t(rowBytes) + size_t(placed->atlasOffsetX) * kBytesPerTexel;
}

// Expects the hash that keys the registry and the data store, unlike GetSystemOutputPixels, which
// takes the guid. Null covers a bad slot, an unregistered system, a system without an atlas and a
// texture that is gone.
Texture2D* EnlightenRuntimeManager::GetAtlasTexture(const Hash128& systemHash, int32_t slot) const
{
    if (slot < 0 || slot >= GIAtlasTextures::kSlotCount)
        return nullptr;
    for (const RegistryEntry& entry : m_SystemRegistry)
    {
        if (!(entry.key == systemHash))
            continue;
        auto found = m_Systems.find(entry.guid);
        const AtlasedSystem* system = found != m_Systems.end() ? dynamic_cast<const AtlasedSystem*>(found->second) : nullptr;
        // An ID of 0 means that the slot has no texture.
        if (system == nullptr || system->atlas == nullptr || system->atlas->textureIDs[slot] == 0)
            return nullptr;
        return dynamic_cast<Texture2D*>(Object::IDToPointer(system->atlas->textureIDs[slot]));
    }
    return nullptr;
}

// Gives the lightmap settings one group of textures per atlas, in the mapping's order, so a
// group's position tells which atlas it belongs to.
void EnlightenRuntimeManager::UpdateLightmapOutputs()
{
    using namespace enlightenruntimesystems;
    LightmapSettings* settings = GetLightmapSettings();
    if (settings == nullptr)
        return;
    const EnlightenSceneMapping& mapping = settings->GetGISceneData();
    dynamic_array<TextureID> triples(kMemTempAlloc);
    for (const EnlightenSystemAtlasInformation& atlas : mapping.m_SystemAtlases)
    {
        const bool valid = atlas.firstSystemId >= 0 && size_t(atlas.firstSystemId) < mapping.m_Systems.size();
        // Systems of one atlas share its textures, so the first system is enough to find them. An
        // index outside the system list leaves this null, and the atlas then gets black textures.
        const EnlightenSystemInformation* first = valid ? &mapping.m_Systems[size_t(atlas.firstSystemId)] : nullptr;
        for (int32_t slot = 0; slot < GIAtlasTextures::kSlotCount; ++slot)
        {
            Texture2D* texture = first != nullptr ? GetAtlasTexture(first->radiositySystemHash.hash, slot) : nullptr;
            // The warning is tied to slot 0, so an atlas without output is reported once and not
            // for each slot.
            if (slot == 0 && texture == nullptr && first != nullptr)
                WarningString(FormatString("GI output for inputsystem: %s (%s) is missing.", Hex(first->inputSystemHash.hash).c_str(),
                                           Hex(first->radiositySystemHash.hash).c_str())
                                  .c_str());
            // A missing texture is replaced by black instead of being left out, because the
            // position carries the meaning: slot 1 of atlas 2 is entry 2 * 3 + 1 = 7, and a gap
            // would shift all that follow.
            triples.push_back(texture != nullptr ? texture->GetTextureID() : GetBlackTextureID());
        }
    }
    // The count passed is of atlases, not of textures. A mapping without atlases gives 0.
    settings->SetRealtimeLightmapTextures(triples.data(), triples.size() / 3);
}

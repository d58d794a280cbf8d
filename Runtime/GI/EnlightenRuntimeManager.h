// The engine's one realtime-GI manager: it owns the kit's update manager and worker threads, the
// data store of the loaded systems' and probe sets' precomputed data, the systems and probe sets
// registered with the kit, the lights sent to it, the atlas output textures and the light-probe
// coefficients the kit writes, and drives the kit once per frame from the player loop's
// realtime-GI hook. Main thread only.
#pragma once

#include <map>

#include "Platform/GIKit/EnlightenUpdateManager.h"
#include "Runtime/GI/GIDataStore.h"
#include "Runtime/GI/SortedKeyArray.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Misc/ModuleInterfaces.h"

class HLRTManager;
class ImageView;
class LightProbes;
class Renderer;
class Texture2D;
struct GIAtlasTextures;
struct RadiosityData;
struct ColorRGBAf;
struct EnlightenSystemInformation;

// Eight bytes of zero, then fourteen floats: the attenuation the kit applies to point and spot
// lights, at the kit's normalised distances.
using GIFalloffTable = Enlighten::LightFalloffTable;

class EnlightenRuntimeManager : public IEnlighten
{
public:
    struct LightEntry
    {
        Hash128 key;
        uint32_t instanceID;
    };
    struct RegistryEntry
    {
        Hash128 key;
        Hash128 guid;
    };
    using HashSet = SortedKeyArray<SortedKey>;
    // A light-probe set's hash → the index of its first probe.
    using ProbeIndex = std::map<Hash128, int32_t>;

    EnlightenRuntimeManager();
    ~EnlightenRuntimeManager() override;

    // IEnlighten.
    bool SetRendererEmissiveColor(Renderer* renderer, const ColorRGBAf& color) override;
    bool UpdateRendererMaterials(int32_t rendererInstanceID) override;
    void LoadSceneData(int32_t scene) override;
    void SyncSystems(const core::string& dataFolder) override;
    void UpdateAllMaterials() override;

    // Once per frame.
    void Update();
    void RecreateUpdateManager();
    void Reset();
    int32_t GetWorkerCount(int32_t processorCount) const;
    void SendWorkerProperties(bool force);
    const GIFalloffTable* GetFalloffTable();
    Hash128 FindHashForGuid(const Hash128& guid) const;

    // Lights: the diff of the realtime lights' fingerprints against those sent; a changed light is
    // one removal and one addition.
    void SyncLights();
    // Environment: zero when the environment does not feed realtime GI.
    Hash128 GetEnvironmentHash() const;
    void UpdateEnvironment();
    // Six faces of resolution x resolution texels of four floats (+X, -X, +Y, -Y, +Z, -Z).
    bool RenderEnvironment(int32_t resolution, float* buffer);
    // One RGBA32 or half-float RGBA face into the buffer at texel face x size^2, as linear colour;
    // intensity applied in gamma space. Other formats are left out.
    static void ConvertEnvironmentFace(const ImageView& image, int32_t face, float* destination, float intensity);

    // Materials: the queued systems' albedo and emission rendered again; a renderer's emissive
    // colour set without rendering; the buffers handed to the kit.
    void UpdatePendingMaterials();
    bool RebuildSystemMaterials(const Hash128& systemGuid);
    bool SetInstanceEmissiveColor(const Hash128& instanceGuid, RadiosityData* data, const ColorRGBAf& color);
    bool IssueAlbedoUpdate(const Hash128& systemGuid);

    // Debug textures of a system: kinds 1 albedo, 2 emission, 3 and 4 the outputs, 7 the lighting
    // of the input points; null (false) for anything else or what is missing.
    struct InputLightingPoint
    {
        uint32_t packed;
        float color[4];
        uint8_t debugData[24];
    };
    Hash128 GetDebugTextureHash(const Hash128& systemGuid, int32_t kind) const;
    bool GetDebugTextureSize(const Hash128& systemGuid, int32_t kind, int32_t& width, int32_t& height);
    bool GetDebugTexels(const Hash128& systemGuid, int32_t kind, uint32_t* destination, int32_t texelCount);
    bool GetInputLightingPoints(const Hash128& systemGuid, dynamic_array<InputLightingPoint>& out);
    // The caller owns the texture.
    Texture2D* BuildDebugTexture(const Hash128& systemGuid, int32_t kind);

    // Systems and probe sets (the diffs against the registries).
    void SyncSystemSet(HashSet& wanted, bool dropData);
    void SyncProbeSetSet(HashSet& wanted, bool dropData, const ProbeIndex& probeIndex);
    void ReregisterFromDataStore(const ProbeIndex& probeIndex);
    // The start of the system's rectangle in its atlas's output texture k (0 or 1), the textures
    // made when missing; null (and no atlas) for a system without an atlas or one that leaves it.
    uint8_t* GetSystemOutputPixels(const Hash128& systemHash, Enlighten::BaseSystem& system, int32_t output);
    Texture2D* GetAtlasTexture(const Hash128& systemHash, int32_t slot) const;
    void UpdateLightmapOutputs();

    // State the tests and the debug views read.
    HLRTManager* GetUpdateManager() const { return m_UpdateManager; }
    GIDataStore& GetDataStore() { return m_DataStore; }
    int32_t GetWorkerThreadCount() const { return m_WorkerCount; }
    int32_t GetAlbedoUpdateCount() const { return m_AlbedoUpdateCount; }
    int32_t GetOutputUploadCount() const { return m_OutputUploadCount; }
    const Enlighten::UpdateManagerWorkerProperties& GetWorkerProperties() const { return m_WorkerProperties; }
    const dynamic_array<SphericalHarmonicsL2>& GetProbeCoefficients() const { return m_ProbeCoefficients; }
    size_t GetRegisteredSystemCount() const { return m_Systems.size(); }
    size_t GetRegisteredProbeSetCount() const { return m_ProbeSets.size(); }
    size_t GetAtlasCount() const { return m_AtlasTextures.size(); }
    SortedKeyArray<LightEntry>& GetLights() { return m_Lights; }
    const dynamic_array<Hash128>& GetPendingMaterialUpdates() const { return m_PendingMaterialUpdates; }
    const dynamic_array<Hash128>& GetPendingAlbedoIssues() const { return m_PendingAlbedoIssues; }
    Hash128 GetEnvironmentGuid() const { return m_EnvironmentGuid; }
    Hash128 GetSentEnvironmentHash() const { return m_EnvironmentHash; }
    const float* GetEnvironmentBuffer() const { return m_EnvironmentBuffer; }
    int32_t GetEnvironmentBufferSize() const { return m_EnvironmentBufferSize; }
    size_t GetDeferredEmissiveColorCount() const { return m_DeferredEmissiveColors.size(); }
    void SetProcessorCount(int32_t count) { m_ProcessorCount = count; }

private:
    static void CollectProbeIndex(const LightProbes* probes, ProbeIndex& out);
    void AddSystem(const Hash128& hash);
    void RemoveRegisteredSystem(const RegistryEntry& entry);
    void AddProbeSet(const Hash128& hash, const ProbeIndex& probeIndex);
    void FlushUpdateManager();
    void UploadAndReleaseOutputs();
    void ApplyDeferredEmissiveColors();
    void IssuePendingAlbedoUpdates();

    dynamic_array<Hash128> m_PendingMaterialUpdates{kMemGI};
    dynamic_array<Hash128> m_PendingAlbedoIssues{kMemGI};
    int32_t m_AlbedoUpdateCount = 0;
    int32_t m_OutputUploadCount = 0;
    GIDataStore m_DataStore;
    int32_t m_WorkerCount = 1;
    HLRTManager* m_UpdateManager = nullptr;
    Enlighten::UpdateManagerWorkerProperties m_WorkerProperties;
    std::map<Hash128, Hash128> m_GuidToHash;
    std::map<Hash128, Enlighten::BaseSystem*> m_Systems;
    std::map<Hash128, GIAtlasTextures*> m_AtlasTextures;
    SortedKeyArray<LightEntry> m_Lights;
    std::map<Hash128, Enlighten::BaseProbeSet*> m_ProbeSets;
    dynamic_array<SphericalHarmonicsL2> m_ProbeCoefficients{kMemDynamicArray};
    SortedKeyArray<RegistryEntry> m_SystemRegistry;
    SortedKeyArray<RegistryEntry> m_ProbeSetRegistry;
    Hash128 m_EnvironmentHash;
    int32_t m_EnvironmentResolution = 8;
    float* m_EnvironmentBuffer = nullptr;
    int32_t m_EnvironmentBufferSize = 0;
    Hash128 m_EnvironmentGuid{0, 8};
    int32_t m_ProcessorCount;
    // Emissive colours set while an update was outstanding, applied at the next update that is not
    // busy: instance GUID -> (system GUID, colour), the last one winning.
    struct DeferredEmissiveColor
    {
        Hash128 systemGuid;
        Hash128 radiositySystemHash;
        float color[4];
    };
    std::map<Hash128, DeferredEmissiveColor> m_DeferredEmissiveColors;
    GIFalloffTable* m_FalloffTable = nullptr;
};

// The concrete manager, or null.
EnlightenRuntimeManager* GetEnlightenRuntimeManagerInstance();
bool IsEnlightenRuntimeManagerCreated();
// Keeps the manager's start-up registration in programs that link the module.
void EnsureRealtimeGI();
// What the start-up registration runs: the kit's allocator and the manager, unless they exist (an
// engine started again after a clean-up makes them anew), and the GI debug view's record.
void InitializeRealtimeGI();

inline Geo::GeoGuid ToGeoGuid(const Hash128& hash)
{
    return Geo::GeoGuid{hash.u64[0], hash.u64[1]};
}
inline Hash128 ToHash128(const Geo::GeoGuid& guid)
{
    return Hash128(guid.A, guid.B);
}

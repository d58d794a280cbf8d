// The per-scene manager of precomputed lighting: the baked lightmap textures, the lightmaps
// mode, the global-illumination settings, the realtime-GI scene mapping and the light-probe
// reference. Render threads read the textures as IDs in a reference-counted shared copy that the
// manager copies before changing whenever someone else holds it.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Core/GameManager.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Threads/ThreadSharedObject.h"

class AwakeFromLoadQueue;
class Renderer;
class Texture2D;

struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Lightmap, "m_Lightmap");
        transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
    }
};

struct GISettings
{
    enum : int32_t
    {
        kTransferVersion = 2,
    };

    float m_BounceScale = 1.0f;
    float m_IndirectOutputScale = 1.0f;
    float m_AlbedoBoost = 1.0f;
    float m_TemporalCoherenceThreshold = 1.0f;
    // 0 computed at run time, 1 baked.
    uint32_t m_EnvironmentLightingMode = 0;
    bool m_EnableBakedLightmaps = true;
    bool m_EnableRealtimeLightmaps = true;

    bool UsesRealtimeGI() const { return m_EnableRealtimeLightmaps && (m_EnvironmentLightingMode == 0 || !m_EnableBakedLightmaps); }

    static const char* GetTypeString() { return "GISettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct LightmapTexturePair
{
    TextureID lightmap;
    TextureID indirectLightmap;
};

// What render threads read, retained for a frame.
class SharedLightmapSettingsData : public ThreadSharedObject
{
public:
    SharedLightmapSettingsData();
    SharedLightmapSettingsData(const SharedLightmapSettingsData& other);

    int32_t m_BindingWord = 1;
    int32_t m_LightmapsMode = 1;
    dynamic_array<LightmapTexturePair> m_LightmapTextureIDs;
    // Three IDs per realtime atlas (output kinds 0, 1, 2).
    dynamic_array<TextureID> m_RealtimeAtlasTextureIDs;
};

class LightProbes;
class LightmapSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(LightmapSettings, LevelGameManager, 157)
public:
    enum : int32_t
    {
        kTransferVersion = 7,
        kMaxLightmaps = 65533,
    };
    enum LightmapsMode : int32_t
    {
        kNonDirectional = 0,
        kDirectional = 1,
        kDirectionalSpecular = 2,
    };
    // A renumbering after a removal: indices at or after first move by delta.
    struct Renumbering
    {
        bool needed = false;
        int32_t first = 0;
        int32_t delta = 0;
    };

    LightmapSettings(MemoryLabel label, ObjectCreationMode mode);
    ~LightmapSettings() override;

    static void InitializeClass();
    static void CleanupClass();

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const dynamic_array<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const LightmapData* lightmaps, size_t count);
    // False (with an error) when the total would pass the limit; nothing changes then.
    bool AppendLightmaps(uint32_t scene, const LightmapData* lightmaps, size_t count);
    Renumbering RemoveSceneLightmaps(uint32_t scene);
    const dynamic_array<LightmapSceneRange>& GetSceneLightmapRanges() const { return m_SceneLightmapRanges; }
    // The baked lightmaps as one range of the scene.
    void ResetSceneRanges(uint32_t scene);
    // After a single scene's mapping was loaded: its systems as one range of the scene.
    void BuildSystemList(int32_t scene);
    int32_t FindSystemIndex(const Hash128& inputSystemHash) const;
    const EnlightenSystemInformation* FindSystemByHash(const Hash128& inputSystemHash) const;
    void RebuildSystemIndex();

    int32_t GetLightmapsMode() const { return m_SharedData->m_LightmapsMode; }
    void SetLightmapsMode(int32_t mode);
    GISettings& GetGISettings() { return m_GISettings; }
    EnlightenSceneMapping& GetGISceneData() { return m_EnlightenSceneMapping; }
    int32_t GetRuntimeCPUUsage() const { return m_RuntimeCPUUsage; }
    // The share of the processors the realtime GI's workers take, in percent.
    void SetRuntimeCPUUsage(int32_t percent) { m_RuntimeCPUUsage = percent; }

    // One reference for the caller, who releases it with label Renderer.
    SharedLightmapSettingsData* RetainSharedData() const;
    const SharedLightmapSettingsData& GetSharedData() const { return *m_SharedData; }
    void SetRealtimeLightmapTextures(const TextureID* triples, size_t atlasCount);

    Vector4f GetBakedLightmapDecodeValues() const;
    static Vector4f GetRealtimeLightmapDecodeValues();

    int32_t GetLightProbesID() const { return m_LightProbes.GetInstanceID(); }
    // No class loads light probes, so the stored reference never resolves: the probes used are
    // a record its owner supplies here (null for none). Not owned.
    LightProbes* GetLightProbes() const { return m_LightProbeData; }
    void SetLightProbes(LightProbes* probes) { m_LightProbeData = probes; }
    bool HasLightProbes() const;

    // Takes over the lighting of another manager (the previously active scene's).
    void CopyLightingFrom(const LightmapSettings& other);
    // An additive load: the loaded manager's lightmaps are appended and the loaded renderers'
    // indices shifted.
    void MergeLoadedScene(uint32_t scene, LightmapSettings& loaded, AwakeFromLoadQueue& loadedObjects);

    static const char* GetLightmapsModeName(int32_t mode);

private:
    void UnshareData();
    void UpdateSharedData();
    void AfterTransfer(bool reading);

    SharedLightmapSettingsData* m_SharedData;
    PPtr<Object> m_LightProbes;
    LightProbes* m_LightProbeData = nullptr;
    dynamic_array<LightmapData> m_Lightmaps;
    dynamic_array<LightmapSceneRange> m_SceneLightmapRanges;
    GISettings m_GISettings;
    EnlightenSceneMapping m_EnlightenSceneMapping;
    int32_t m_RuntimeCPUUsage = 25;
};

// The active scene's manager (manager-context slot 25), or null.
LightmapSettings* GetLightmapSettings();
// The entry's realtime-lightmap scale and offset within its system; for a statically batched
// renderer, relative to the renderer's baked lightmap scale and offset.
Vector4f GetRendererLightmapST(const Renderer* renderer, const EnlightenRendererInformation& entry);
// Every loaded renderer that is not part of a persistent file.
void CollectNonPersistentRenderers(dynamic_array<Renderer*>& out);
// Barycentric weights (u of a, v of b, 1 - u - v of c) of p in the triangle, in the plane that
// drops the normal's largest axis.
Vector3f ComputeTriangleBarycentric(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& p);

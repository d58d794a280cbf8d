// How a scene's renderers map onto realtime global-illumination systems, atlases, probe sets and
// terrain chunks. Stored with the lightmap settings; read by the realtime-GI runtime. Indices
// between the arrays are checked after every read, so a damaged file cannot make scene
// removal reach past an array.
#pragma once

#include <cstdint>

#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Utilities/dynamic_array.h"

// Which contiguous block of a list one loaded scene contributed.
struct LightmapSceneRange
{
    uint8_t reserved[16] = {};
    int32_t scene = 0;
    int32_t first = 0;
    int32_t count = 0;
};

struct EnlightenRendererInformation
{
    PPtr<Object> renderer;
    Vector4f dynamicLightmapSTInSystem{1.0f, 1.0f, 0.0f, 0.0f};
    int32_t systemId = 0;
    SerializedHash128 instanceHash;

    static const char* GetTypeString() { return "EnlightenRendererInformation"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(renderer, "renderer");
        transfer.Transfer(dynamicLightmapSTInSystem, "dynamicLightmapSTInSystem");
        transfer.Transfer(systemId, "systemId");
        transfer.Transfer(instanceHash, "instanceHash");
    }
};

struct EnlightenSystemInformation
{
    uint32_t rendererIndex = 0;
    uint32_t rendererSize = 0;
    int32_t atlasIndex = 0;
    int32_t atlasOffsetX = 0;
    int32_t atlasOffsetY = 0;
    SerializedHash128 inputSystemHash;
    SerializedHash128 radiositySystemHash;

    static const char* GetTypeString() { return "EnlightenSystemInformation"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(rendererIndex, "rendererIndex");
        transfer.Transfer(rendererSize, "rendererSize");
        transfer.Transfer(atlasIndex, "atlasIndex");
        transfer.Transfer(atlasOffsetX, "atlasOffsetX");
        transfer.Transfer(atlasOffsetY, "atlasOffsetY");
        transfer.Transfer(inputSystemHash, "inputSystemHash");
        transfer.Transfer(radiositySystemHash, "radiositySystemHash");
    }
};

struct EnlightenSystemAtlasInformation
{
    int32_t atlasSize = 0;
    SerializedHash128 atlasHash;
    int32_t firstSystemId = 0;

    static const char* GetTypeString() { return "EnlightenSystemAtlasInformation"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(atlasSize, "atlasSize");
        transfer.Transfer(atlasHash, "atlasHash");
        transfer.Transfer(firstSystemId, "firstSystemId");
    }
};

struct EnlightenTerrainChunksInformation
{
    int32_t firstSystemId = 0;
    int32_t numChunksInX = 0;
    int32_t numChunksInY = 0;

    static const char* GetTypeString() { return "EnlightenTerrainChunksInformation"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(firstSystemId, "firstSystemId");
        transfer.Transfer(numChunksInX, "numChunksInX");
        transfer.Transfer(numChunksInY, "numChunksInY");
    }
};

// Index pairs of a realtime-lightmap atlas renumbering after a scene's mapping went: atlas indices
// from start on move by delta; start -1 when nothing follows the removed block.
struct AtlasRenumbering
{
    int32_t start = -1;
    int32_t delta = 0;
};

class EnlightenSceneMapping
{
public:
    struct RendererIndexEntry
    {
        int32_t instanceID;
        int32_t index;
    };

    EnlightenSceneMapping();

    static const char* GetTypeString() { return "EnlightenSceneMapping"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Renderers, "m_Renderers");
        transfer.Transfer(m_Systems, "m_Systems");
        transfer.Transfer(m_Probesets, "m_Probesets");
        transfer.Transfer(m_SystemAtlases, "m_SystemAtlases");
        transfer.Transfer(m_TerrainChunks, "m_TerrainChunks");
    }

    // False when an index leaves its own arrays: a system's renderer range or atlas, a
    // renderer's system, an atlas's or chunk's first system.
    bool IsConsistent() const;
    void Clear();

    // Lookups: null, 0, -1 or false for an index out of range or nothing found.
    const EnlightenRendererInformation* GetSystemFirstRenderer(int32_t system) const;
    uint32_t GetSystemRendererCount(int32_t system) const;
    // By binary search of the renderer index: of entries with equal IDs, the first.
    const EnlightenRendererInformation* FindRendererInfo(int32_t rendererInstanceID) const;
    // The zero hash for a renderer that is not mapped.
    Hash128 GetSystemInputHashOfRenderer(int32_t rendererInstanceID) const;
    void CollectRadiositySystemHashes(dynamic_array<Hash128>& out) const;
    void CollectProbeSetHashes(dynamic_array<Hash128>& out) const;
    // The first system of that input hash.
    int32_t FindSystemIndex(const Hash128& inputSystemHash) const;
    const EnlightenSystemInformation* FindSystemByHash(const Hash128& inputSystemHash) const;
    const EnlightenSystemAtlasInformation* GetSystemAtlas(const EnlightenSystemInformation& system) const;
    const EnlightenSystemAtlasInformation* FindSystemAtlasByHash(const Hash128& inputSystemHash) const;
    // The first chunk entry whose first system's first renderer is the renderer.
    bool FindTerrainChunksByRenderer(int32_t rendererInstanceID, int32_t& outFirstSystem, int32_t& outChunksX, int32_t& outChunksY) const;
    // The first chunk entry whose first system has the input hash.
    bool FindTerrainChunksBySystemHash(const Hash128& inputSystemHash, int32_t& outChunksX, int32_t& outChunksY) const;
    // Of the renderer's chunk entry, the chunk whose system has the input hash, as the scale and
    // offset of that chunk within the whole.
    bool GetTerrainChunkLightmapST(int32_t rendererInstanceID, const Hash128& inputSystemHash, Vector4f& outScaleOffset) const;
    int32_t FindSceneRange(int32_t scene) const { return FindLightmapSceneRange(m_SceneSystemRanges, scene); }
    // The index of the range of the scene in ranges of that layout, or -1.
    static int32_t FindLightmapSceneRange(const dynamic_array<LightmapSceneRange>& ranges, int32_t scene);

    // Maintenance.
    // Another scene's mapping (not its probe sets) at the end, its indices shifted, with its range.
    void AppendSceneMapping(int32_t scene, const EnlightenSceneMapping& other);
    // The range's systems, their renderers, atlases and terrain chunks, and the range go; what
    // follows moves down.
    AtlasRenumbering RemoveSceneMapping(int32_t rangeIndex);
    // The renderer index from the renderers: one pair each, stable-sorted by instance ID.
    void RebuildSystemIndex();

    dynamic_array<EnlightenRendererInformation> m_Renderers;
    dynamic_array<EnlightenSystemInformation> m_Systems;
    dynamic_array<SerializedHash128> m_Probesets;
    dynamic_array<LightmapSceneRange> m_SceneSystemRanges;
    dynamic_array<EnlightenSystemAtlasInformation> m_SystemAtlases;
    dynamic_array<EnlightenTerrainChunksInformation> m_TerrainChunks;
    dynamic_array<RendererIndexEntry> m_RendererIndex;
};

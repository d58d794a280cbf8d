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
    uint32_t scene = 0;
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
    // Adds another scene's mapping at the end, its internal indices shifted, and records the
    // scene's block of systems.
    void AppendScene(uint32_t scene, const EnlightenSceneMapping& other);
    // Removes the scene's systems with their renderers, atlases and chunks and moves the later
    // indices down. True when later atlases moved: they start at outFirstAtlas and moved by
    // outAtlasDelta.
    bool RemoveScene(uint32_t scene, int32_t& outFirstAtlas, int32_t& outAtlasDelta);
    // The renderer lookup, sorted by instance ID.
    void RebuildRendererIndex();
    // The entry of a renderer in m_Renderers, or -1.
    int32_t FindRenderer(int32_t instanceID) const;

    dynamic_array<EnlightenRendererInformation> m_Renderers;
    dynamic_array<EnlightenSystemInformation> m_Systems;
    dynamic_array<SerializedHash128> m_Probesets;
    dynamic_array<LightmapSceneRange> m_SceneSystemRanges;
    dynamic_array<EnlightenSystemAtlasInformation> m_SystemAtlases;
    dynamic_array<EnlightenTerrainChunksInformation> m_TerrainChunks;
    dynamic_array<RendererIndexEntry> m_RendererIndex;
};

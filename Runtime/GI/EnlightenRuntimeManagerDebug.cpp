// Textures of one GI system's data for inspection: its albedo and emission, its two outputs in the
// atlas, or the lighting of its input points; with a content hash that moves when the manager
// issued albedo updates or uploaded outputs, so a viewer rebuilds only then.
#include <cmath>
#include <cstring>

#include "Platform/GIKit/EnlightenData.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GIAtlasTextures.h"
#include "Runtime/GI/HLRTManager.h"
#include "Runtime/GI/RadiosityData.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/SpookyHash.h"

namespace enlightendebug
{
enum : int32_t
{
    // GetDebugTextureSize answers this kind with the output size, but GetDebugTexels has no texels
    // for it.
    kKindNone = 0,
    kKindAlbedo = 1,
    kKindEmission = 2,
    kKindOutput = 3,
    kKindDirectionality = 4,
    kKindInputLighting = 7,
};

const EnlightenSceneMapping* SceneMapping()
{
    LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? &settings->GetGISceneData() : nullptr;
}

void InputLightingSize(int32_t points, int32_t& width, int32_t& height)
{
    // Lays the points out nearly square with room for them all: 10 points give a width of 3 and a
    // height of 4, and 9 points also give 3 by 4, with a spare row. The lower bound of 1 keeps the
    // division below from dividing by zero.
    width = std::max(1, int32_t(std::floor(std::sqrt(double(points)))));
    height = int32_t(std::floor(double(points) / double(width) + 1.0));
}

// The chunk grid whose first system is the one at index, or false.
bool ChunkGrid(const EnlightenSceneMapping& mapping, int32_t system, int32_t& chunksX, int32_t& chunksY)
{
    // The caller must have checked the index. A grid without columns or rows counts as no grid, so
    // sizes multiplied from it stay positive.
    return mapping.FindTerrainChunksBySystemHash(mapping.m_Systems[size_t(system)].inputSystemHash.hash, chunksX, chunksY) &&
           chunksX > 0 && chunksY > 0;
}
} // namespace enlightendebug

Hash128 EnlightenRuntimeManager::GetDebugTextureHash(const Hash128& systemGuid, int32_t kind) const
{
    using namespace enlightendebug;
    Hash128 hash = systemGuid;
    // The two halves go in as seeds and come back as the result, so each call chains onto the one
    // before and the GUID, kind and counter all shape the hash.
    SpookyHash::Hash128(&kind, sizeof(kind), &hash.u64[0], &hash.u64[1]);
    // Albedo and emission follow the count of issued albedo updates, the outputs and the input
    // lighting the count of uploads. For other kinds the hash of a system stays constant.
    if (kind == kKindAlbedo || kind == kKindEmission)
        SpookyHash::Hash128(&m_AlbedoUpdateCount, sizeof(int32_t), &hash.u64[0], &hash.u64[1]);
    else if (kind == kKindOutput || kind == kKindDirectionality || kind == kKindInputLighting)
        SpookyHash::Hash128(&m_OutputUploadCount, sizeof(int32_t), &hash.u64[0], &hash.u64[1]);
    return hash;
}

bool EnlightenRuntimeManager::GetDebugTextureSize(const Hash128& systemGuid, int32_t kind, int32_t& width, int32_t& height)
{
    using namespace enlightendebug;
    RadiosityData* data = m_DataStore.FindSystemData(FindHashForGuid(systemGuid));
    switch (kind)
    {
        case kKindAlbedo:
        case kKindEmission:
            if (data == nullptr || data->system == nullptr ||
                (kind == kKindAlbedo ? data->albedoTextureData : data->emissiveTextureData) == nullptr)
                return false;
            // Emission shares the albedo texture's dimensions, so one query serves both kinds.
            return data->GetAlbedoTextureSize(width, height);
        case kKindNone:
        case kKindOutput:
        case kKindDirectionality:
            return data != nullptr && data->system != nullptr && Enlighten::GetTextureSize(data->system, 0, width, height);
        case kKindInputLighting:
        {
            const int32_t points =
                data != nullptr && data->inputWorkspace != nullptr ? Enlighten::GetNumberOfPointsInInputWorkspace(data->inputWorkspace) : -1;
            // Covers both a missing workspace, marked by -1, and one without points, so
            // InputLightingSize gets at least one point.
            if (points < 1)
                return false;
            InputLightingSize(points, width, height);
            return true;
        }
        default:
            return false;
    }
}

bool EnlightenRuntimeManager::GetDebugTexels(const Hash128& systemGuid, int32_t kind, uint32_t* destination, int32_t texelCount)
{
    using namespace enlightendebug;
    if (kind == kKindInputLighting)
    {
        dynamic_array<InputLightingPoint> points(kMemTempAlloc);
        if (!GetInputLightingPoints(systemGuid, points))
            return false;
        // InputLightingSize rounds up, so there are usually more texels than points; those left
        // over stay zero. Points beyond texelCount are dropped.
        std::memset(destination, 0, size_t(texelCount) * 4);
        for (size_t i = 0; i < points.size() && i < size_t(texelCount); ++i)
        {
            const float* c = points[i].color;
            destination[i] = ColorToRGBA32(ColorRGBAf(c[0], c[1], c[2], c[3])).GetUInt32();
        }
        return true;
    }
    // The outputs are not served here; BuildDebugTexture reads them from the atlas texture.
    if (kind != kKindAlbedo && kind != kKindEmission)
        return false;
    RadiosityData* data = m_DataStore.FindSystemData(FindHashForGuid(systemGuid));
    const uint8_t* texels = data == nullptr ? nullptr : kind == kKindAlbedo ? data->albedoTextureData : data->emissiveTextureData;
    int32_t width = 0, height = 0;
    // The product is taken in 64 bits so that large sides cannot wrap to a small number. A texture
    // larger than the destination is refused, not cut.
    if (texels == nullptr || !data->GetAlbedoTextureSize(width, height) || int64_t(width) * height > texelCount)
        return false;
    std::memcpy(destination, texels, size_t(width) * size_t(height) * 4);
    return true;
}

bool EnlightenRuntimeManager::GetInputLightingPoints(const Hash128& systemGuid, dynamic_array<InputLightingPoint>& out)
{
    out.clear();
    // Checks that the GUID is known first, since FindHashForGuid would otherwise pass a default
    // hash on to the lookup.
    RadiosityData* data = m_GuidToHash.count(systemGuid) != 0 ? m_DataStore.FindSystemData(FindHashForGuid(systemGuid)) : nullptr;
    if (data == nullptr || m_UpdateManager == nullptr || data->inputWorkspace == nullptr)
        return false;
    float* lighting = nullptr;
    Enlighten::CopyInputLightingBufferInfo info;
    info.system = ToGeoGuid(systemGuid);
    info.out = &lighting;
    m_UpdateManager->EnqueueCommand(
        Enlighten::WorkerFunctionParameterCommand<Enlighten::CopyInputLightingBufferInfo>(&Enlighten::CpuUpdateManager::CopyInputLightingBuffer, info));
    // The queued command writes the buffer's address through info.out into the local above, so the
    // flush has to come before lighting is read and before this function returns.
    m_UpdateManager->FlushCommands();
    const int32_t count = Enlighten::GetNumberOfPointsInInputWorkspace(data->inputWorkspace);
    for (int32_t i = 0; i < count; ++i)
    {
        Enlighten::InputPoint point;
        float lit[3] = {0.0f, 0.0f, 0.0f};
        // A point the kit does not deliver is skipped, so out can hold fewer than count records
        // and its indices need not match the workspace's.
        if (!Enlighten::GetInputWorkspaceDebugPoint(data->inputWorkspace, i, point))
            continue;
        Enlighten::GetInputWorkspaceLitDebugPoint(data->inputWorkspace, lighting, i, lit);
        InputLightingPoint record;
        // The low 24 bits carry the cluster and the top byte is set to 1: cluster 5 becomes
        // 0x01000005.
        record.packed = (point.cluster & 0x00FFFFFFu) | 0x01000000u;
        record.color[0] = lit[0];
        record.color[1] = lit[1];
        record.color[2] = lit[2];
        record.color[3] = 1.0f;
        // Copies the leading 24 bytes of the kit's point as they are, so InputPoint must be at
        // least that long.
        std::memcpy(record.debugData, &point, sizeof(record.debugData));
        out.push_back(record);
    }
    // The buffer is the kit's allocation handed to this function, so it goes back through the
    // kit's own free macro.
    if (lighting != nullptr)
        GEO_ALIGNED_FREE(lighting, "inputBuffer");
    return true;
}

Texture2D* EnlightenRuntimeManager::BuildDebugTexture(const Hash128& systemGuid, int32_t kind)
{
    using namespace enlightendebug;
    int32_t width = 0, height = 0;
    const EnlightenSceneMapping* mapping = SceneMapping();
    if (!GetDebugTextureSize(systemGuid, kind, width, height) || mapping == nullptr)
        return nullptr;
    const int32_t index = mapping->FindSystemIndex(systemGuid);
    if (index < 0)
        return nullptr;
    const EnlightenSystemInformation& system = mapping->m_Systems[size_t(index)];
    int32_t chunksX = 0, chunksY = 0;
    const bool chunked = ChunkGrid(*mapping, index, chunksX, chunksY);
    dynamic_array<uint32_t> texels(kMemTempAlloc);
    if (kind == kKindOutput || kind == kKindDirectionality)
    {
        Texture2D* atlas = GetAtlasTexture(system.radiositySystemHash.hash, kind == kKindOutput ? 0 : 1);
        if (atlas == nullptr)
            return nullptr;
        // Neighbouring chunks share their edge texels.
        if (chunked)
        {
            // Three chunks of 17 texels make 3 * 16 + 1 = 49, not 51.
            width = chunksX * (width - 1) + 1;
            height = chunksY * (height - 1) + 1;
        }
        texels.resize_uninitialized(size_t(width) * size_t(height));
        // One read from this system's atlas offset takes in the whole grid, which relies on the
        // chunks lying next to each other in the atlas.
        if (!atlas->GetPixelsRect32(system.atlasOffsetX, system.atlasOffsetY, width, height, 0,
                                    reinterpret_cast<ColorRGBA32*>(texels.data()), 0))
            return nullptr;
    }
    else if (chunked)
    {
        const int32_t chunkWidth = width, chunkHeight = height;
        // These textures are kept per chunk and set side by side without shared edges, so three
        // chunks of 17 texels make 51.
        width *= chunksX;
        height *= chunksY;
        // The grid's systems are taken as consecutive entries from index on; a run past the end of
        // the mapping is refused before the loop reads it.
        if (size_t(index) + size_t(chunksX) * size_t(chunksY) > mapping->m_Systems.size())
            return nullptr;
        texels.resize(size_t(width) * size_t(height), 0u);
        dynamic_array<uint32_t> chunk(size_t(chunkWidth) * size_t(chunkHeight), kMemTempAlloc);
        const EnlightenRendererInformation* terrain = mapping->GetSystemFirstRenderer(index);
        for (int32_t i = 0; i < chunksX * chunksY; ++i)
        {
            const Hash128 chunkGuid = mapping->m_Systems[size_t(index + i)].inputSystemHash.hash;
            Vector4f st;
            // A zero scale is refused because both scales are divisors just below. One chunk that
            // fails gives up the whole texture.
            if (terrain == nullptr || !GetDebugTexels(chunkGuid, kind, chunk.data(), chunkWidth * chunkHeight) ||
                !mapping->GetTerrainChunkLightmapST(terrain->renderer.GetInstanceID(), chunkGuid, st) || st.x == 0.0f || st.y == 0.0f)
                return nullptr;
            // The chunk's place follows from its lightmap scale and offset, not from i. A scale of
            // 0.25 with an offset of 0.5 gives column 2; adding 0.5 before the floor absorbs small
            // float errors.
            const int32_t column = int32_t(std::floor(st.z / st.x + 0.5f));
            const int32_t row = int32_t(std::floor(st.w / st.y + 0.5f));
            // Keeps the copy inside texels, whose size allows for exactly chunksX by chunksY
            // chunks.
            if (column < 0 || row < 0 || column >= chunksX || row >= chunksY)
                return nullptr;
            // Copied row by row, as the destination's rows span the whole grid. With 4 by 4 chunks
            // in a 2 by 2 grid, the chunk at column 1, row 1 starts at texel 4 * 8 + 4 = 36.
            for (int32_t y = 0; y < chunkHeight; ++y)
                std::memcpy(texels.data() + size_t(row * chunkHeight + y) * size_t(width) + size_t(column * chunkWidth),
                            chunk.data() + size_t(y) * size_t(chunkWidth), size_t(chunkWidth) * 4);
        }
    }
    else
    {
        texels.resize(size_t(width) * size_t(height), 0u);
        if (!GetDebugTexels(systemGuid, kind, texels.data(), width * height))
            return nullptr;
    }
    Texture2D* texture = CreateGITexture(width, height, kind, FormatString("Vorna GI textype:%d (%dx%d)", kind, width, height).c_str());
    ImageView view;
    if (texture == nullptr)
        return nullptr;
    // Each row's address comes from the view, so the copy does not assume that the image's rows
    // are packed as tightly as texels.
    if (texture->GetWritableImageView(0, 0, view) && view.GetImageData() != nullptr)
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(view.GetRowPtr(y), texels.data() + size_t(y) * size_t(width), size_t(width) * 4);
    texture->Apply(false, false);
    return texture;
}

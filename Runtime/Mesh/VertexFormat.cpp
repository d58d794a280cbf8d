/*
 * Turns channel layouts into shared formats, and formats plus a draw's requested channels into
 * device vertex declarations. The manager interns formats by layout; each format then looks up
 * declarations in its own sorted cache and builds one on a miss. Channels the device requires but
 * the mesh lacks read default-value streams: CreateVertexDeclaration numbers those streams and
 * BuildStreamDeclarations binds them, so both must walk the channels in the same order. Static
 * records register first, and get their formats once the manager exists and InitializeAll runs.
 */
#include "Runtime/Mesh/VertexFormat.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"

namespace vertexformat
{
// Texture-coordinate channels: a missing set can read a lower one's data.
constexpr uint32_t kTexCoordMask = 120;
// Normal and tangent defaults come from default stream 1, those of the other channels from default
// stream 0.
constexpr uint32_t kDefaultSlotMask1 = (1u << kVertexChannelNormal) | (1u << kVertexChannelTangent);

// Owned here: set by InitializeMeshVertexFormatManager and null again after the cleanup.
MeshVertexFormatManager* s_Manager = nullptr;

struct StaticFormatTable
{
    // Pointers to records that live elsewhere; the table does not own them.
    StaticVertexFormat* entries[StaticVertexFormat::kMaxStaticFormats];
    int32_t count;
};
// Plain static storage: records register before main.
StaticFormatTable s_StaticFormats = {};

void InitManager(void*)
{
    InitializeMeshVertexFormatManager();
}
void CleanupManager(void*)
{
    CleanupMeshVertexFormatManager();
}
const InitCleanupPairRegistrar s_ManagerLifetime(&InitManager, &CleanupManager, 0);

// The mesh snapshots' previous-frame positions, bound through the normal channel.
StaticVertexFormat s_PreviousPositionFormat(1u << kVertexChannelNormal);

void OnGfxDeviceEvent(int32_t event)
{
    // The event can arrive for a device whose declarations are still cached. The formats
    // themselves stay, so pointers to them remain valid.
    if (event == kGfxDeviceEventShutdown && s_Manager != nullptr)
        s_Manager->ClearDeclarationCaches();
}

int32_t DefaultSlotOfChannel(int32_t channel)
{
    return (kDefaultSlotMask1 & (1u << channel)) != 0 ? 1 : 0;
}

bool IsTexCoordChannel(int32_t channel)
{
    return channel >= kVertexChannelTexCoord0 && channel <= kVertexChannelTexCoord3;
}

// Without a device nothing is required, so no defaults are added.
uint32_t RequiredChannels(const GfxDevice* device)
{
    return device != nullptr ? uint32_t(device->GetCapabilities().defaultVertexChannelMask) : 0;
}
} // namespace vertexformat

VertexFormat::VertexFormat(uint32_t id, const VertexChannelLayout& layout, bool useBackendDevice)
    : m_ID(id), m_ChannelMask(0), m_Layout(layout), m_UseBackendDevice(useBackendDevice)
{
    for (int32_t c = 0; c < kVertexChannelCount; ++c)
        if (layout.channels[c].dimension != 0)
            m_ChannelMask |= 1u << c;
}

uint32_t VertexFormat::GetStreamCount() const
{
    // Gaps count: channels in streams 0 and 2 give 3, so streams appended after this format never
    // collide with its own.
    uint32_t highest = 0;
    for (int32_t c = 0; c < kVertexChannelCount; ++c)
        if (m_Layout.channels[c].dimension != 0)
            highest = std::max<uint32_t>(highest, m_Layout.channels[c].stream);
    return highest + 1;
}

VertexDeclaration* VertexFormat::LookupVertexDeclaration(uint32_t requestedChannels, const VertexFormat* second)
{
    GfxDevice* device = m_UseBackendDevice ? BackendGfxDevice() : CurrentGfxDevice();
    // Drops requested channels that cannot change the result, so such requests share one cache
    // entry. Texture coordinates stay even when absent, because they may fall back to a lower set.
    const uint32_t requested =
        requestedChannels & (m_ChannelMask | vertexformat::RequiredChannels(device) | vertexformat::kTexCoordMask);
    // Low half channels, high half the second format's ID: channels 0x0B with second ID 3 give
    // 0x000000030000000B. The manager's IDs start at 1, which leaves 0 for no second format.
    const uint64_t key = uint64_t(requested) | (uint64_t(second != nullptr ? second->m_ID : 0) << 32);
    // The cache is kept sorted by key. The position found serves the insert below too, which keeps
    // the order; creating the declaration does not touch the cache in between.
    auto it = std::lower_bound(m_Cache.begin(), m_Cache.end(), key,
                               [](const CacheEntry& entry, uint64_t k) { return entry.key < k; });
    if (it != m_Cache.end() && it->key == key)
        return it->declaration;
    VertexDeclaration* declaration = CreateVertexDeclaration(requested, second);
    m_Cache.insert(it, CacheEntry{key, declaration});
    return declaration;
}

VertexDeclaration* VertexFormat::CreateVertexDeclaration(uint32_t requested, const VertexFormat* second) const
{
    GfxDevice* device = m_UseBackendDevice ? BackendGfxDevice() : CurrentGfxDevice();
    if (device == nullptr)
        return nullptr;
    uint32_t streams = GetStreamCount();
    VertexChannelLayout extra = {};
    if (second != nullptr)
    {
        extra = second->m_Layout;
        // The second format's streams are bound after the first's: if the first has 2 streams, the
        // second's stream 0 becomes 2. The shift works on a copy, as the shared layout must not
        // change.
        for (ChannelInfo& info : extra.channels)
            if (info.dimension != 0)
                info.stream = uint8_t(info.stream + streams);
        streams += second->GetStreamCount();
    }
    const uint32_t required = vertexformat::RequiredChannels(device);
    VertexChannelLayout output = {};
    // The stream number given to each default slot, or -1 while no channel has needed it.
    int32_t slotStreams[2] = {-1, -1};
    ChannelInfo lastTexCoord = {};
    // Ends after the highest requested bit. Lower channels that were not requested are still
    // visited, so their texture coordinates can serve as a fallback.
    for (int32_t c = 0; c < kVertexChannelCount && (1u << c) <= requested; ++c)
    {
        // Where both formats have a channel, the second one wins.
        const ChannelInfo& source =
            second != nullptr && extra.channels[c].dimension != 0 ? extra.channels[c] : m_Layout.channels[c];
        const bool present = source.dimension != 0;
        // Noted before the requested check: with only set 0 present and set 2 requested, set 2
        // reads the data of set 0.
        if (vertexformat::IsTexCoordChannel(c) && present)
            lastTexCoord = source;
        if ((requested & (1u << c)) == 0)
            continue;
        if (present)
            output.channels[c] = source;
        else if (vertexformat::IsTexCoordChannel(c) && lastTexCoord.dimension != 0)
            output.channels[c] = lastTexCoord;
        else if ((required & (1u << c)) != 0)
        {
            // A slot takes the next stream number at its first use. With one mesh stream and
            // normal, color and tangent missing, normal gets stream 1, color stream 2, and tangent
            // shares stream 1.
            int32_t& slot = slotStreams[vertexformat::DefaultSlotOfChannel(c)];
            if (slot < 0)
                slot = int32_t(streams++);
            // Each default is four bytes, and two fit side by side in a slot: normal at 0 and
            // tangent at 4 in slot 1, color at 0 and the other channels at 4 in slot 0.
            const uint8_t offset = (c == kVertexChannelNormal || c == kVertexChannelColor) ? 0 : 4;
            output.channels[c] = ChannelInfo{uint8_t(slot), offset, kFormatUNorm8, 4};
        }
    }
    return device->LookupVertexDeclaration(output);
}

void VertexFormat::BuildStreamDeclarations(GfxDevice& device, MeshBuffers& buffers, uint32_t vertexCount,
                                           uint32_t requestedChannels, uint32_t availableChannels) const
{
    const uint32_t required = vertexformat::RequiredChannels(&device);
    bool added[2] = {false, false};
    // Appends a slot when its first missing channel comes up, in ascending channel order. The
    // record must already hold the mesh's own streams, or the numbers in the declaration would not
    // match.
    for (int32_t c = 0; c < kVertexChannelCount; ++c)
    {
        const uint32_t bit = 1u << c;
        if ((requestedChannels & bit) == 0 || (availableChannels & bit) != 0 || (required & bit) == 0)
            continue;
        const int32_t slot = vertexformat::DefaultSlotOfChannel(c);
        if (added[slot])
            continue;
        // Marked before the limit check, so a slot that does not fit is not tried again for its
        // next channel.
        added[slot] = true;
        // Four streams are all a draw binds; a fifth default stream is left out.
        if (buffers.streamCount >= kMaxVertexStreams)
        {
            if (!m_ReportedStreamOverflow)
                ErrorStringMsg("A draw of vertex format %u needs a fifth vertex stream for the default values of "
                               "channel %d; it is left out",
                               m_ID, c);
            m_ReportedStreamOverflow = true;
            continue;
        }
        buffers.streams[buffers.streamCount++] = device.GetDefaultVertexStreams(slot, vertexCount);
    }
}

void VertexFormat::BuildStreamDeclarationsForRange(GfxDevice& device, MeshBuffers& buffers, const DrawBuffersRange& range,
                                                   uint32_t requestedChannels, uint32_t availableChannels) const
{
    // The defaults must reach the last vertex the range can address: first 100, count 50 and base
    // 200 need 350 vertices.
    BuildStreamDeclarations(device, buffers, range.firstVertex + range.vertexCount + range.baseVertex, requestedChannels,
                            availableChannels);
}

MeshVertexFormatManager::~MeshVertexFormatManager()
{
    // The map owns its formats, so pointers handed out by GetVertexFormat end with the manager.
    for (auto& entry : m_Formats)
        VORNA_DELETE(entry.second, kMemGeometry);
}

void MeshVertexFormatManager::ClearDeclarationCaches()
{
    for (auto& entry : m_Formats)
        entry.second->ClearDeclarationCache();
}

VertexFormat* MeshVertexFormatManager::GetVertexFormat(const VertexChannelLayout& layout)
{
    auto it = m_Formats.find(layout);
    if (it != m_Formats.end())
        return it->second;
    VertexFormat* format = VORNA_NEW(VertexFormat, kMemGeometry)(++m_IDCounter, layout, false);
    m_Formats.emplace(layout, format);
    return format;
}

MeshVertexFormatManager* GetMeshVertexFormatManager()
{
    return vertexformat::s_Manager;
}

void InitializeMeshVertexFormatManager()
{
    // A repeated call keeps the existing manager and does not register the callback twice.
    if (vertexformat::s_Manager != nullptr)
        return;
    vertexformat::s_Manager = VORNA_NEW(MeshVertexFormatManager, kMemDefault)();
    GetEngineCallbackRegistry().gfxDeviceEvent.Register(&vertexformat::OnGfxDeviceEvent);
}

void CleanupMeshVertexFormatManager()
{
    if (vertexformat::s_Manager == nullptr)
        return;
    GetEngineCallbackRegistry().gfxDeviceEvent.Unregister(&vertexformat::OnGfxDeviceEvent);
    VORNA_DELETE(vertexformat::s_Manager, kMemDefault);
    vertexformat::s_Manager = nullptr;
    // The records outlive the manager. Clearing their pointers keeps them from naming deleted
    // formats, and InitializeAll can resolve them again with a new manager.
    for (int32_t i = 0; i < vertexformat::s_StaticFormats.count; ++i)
        vertexformat::s_StaticFormats.entries[i]->m_Format = nullptr;
}

StaticVertexFormat::StaticVertexFormat(uint32_t channelMask) : m_ChannelMask(channelMask)
{
    vertexformat::StaticFormatTable& table = vertexformat::s_StaticFormats;
    // Records beyond the twentieth are not entered, so InitializeAll does not resolve them.
    if (table.count < kMaxStaticFormats)
        table.entries[table.count++] = this;
}

void StaticVertexFormat::InitializeAll()
{
    MeshVertexFormatManager* manager = GetMeshVertexFormatManager();
    if (manager == nullptr)
        return;
    for (int32_t i = 0; i < vertexformat::s_StaticFormats.count; ++i)
    {
        StaticVertexFormat& record = *vertexformat::s_StaticFormats.entries[i];
        VertexChannelLayout layout = {};
        // Records with the same mask build equal layouts and so share one format.
        VertexData::BuildChannelsFromMask(record.m_ChannelMask, kDefaultVertexChannelFormats, layout);
        record.m_Format = manager->GetVertexFormat(layout);
    }
}

int32_t StaticVertexFormat::GetRegisteredCount()
{
    return vertexformat::s_StaticFormats.count;
}

StaticVertexFormat& GetPreviousPositionVertexFormat()
{
    return vertexformat::s_PreviousPositionFormat;
}

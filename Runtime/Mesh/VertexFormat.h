// Shared vertex formats: one VertexFormat per distinct channel layout, interned by the process's
// MeshVertexFormatManager, each with a cache of the device declarations its draws asked for;
// and the statically declared formats of code that builds its own vertices.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Utilities/dynamic_array.h"

class GfxDevice;

// What a draw binds: the index buffer, up to four streams and the declaration.
struct MeshBuffers
{
    GfxBuffer* indexBuffer = nullptr;
    uint32_t streamCount = 0;
    VertexStreamSource streams[kMaxVertexStreams] = {};
    VertexDeclaration* vertexDecl = nullptr;

    void Clear() { *this = MeshBuffers(); }
};

class VertexFormat
{
public:
    VertexFormat(uint32_t id, const VertexChannelLayout& layout, bool useBackendDevice);
    VertexFormat(const VertexFormat&) = delete;
    VertexFormat& operator=(const VertexFormat&) = delete;

    uint32_t GetID() const { return m_ID; }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    const VertexChannelLayout& GetLayout() const { return m_Layout; }
    // 1 + the highest stream of a present channel (1 without channels).
    uint32_t GetStreamCount() const;

    // Cached by (requested channels, second format); missing channels the device requires
    // read default-value streams placed after this format's (and the second format's) streams.
    VertexDeclaration* LookupVertexDeclaration(uint32_t requestedChannels, const VertexFormat* second = nullptr);
    // Appends to the record the default-value streams the declaration refers to.
    void BuildStreamDeclarations(GfxDevice& device, MeshBuffers& buffers, uint32_t vertexCount,
                                 uint32_t requestedChannels, uint32_t availableChannels) const;
    void BuildStreamDeclarationsForRange(GfxDevice& device, MeshBuffers& buffers, const DrawBuffersRange& range,
                                         uint32_t requestedChannels, uint32_t availableChannels) const;

    size_t GetCachedDeclarationCount() const { return m_Cache.size(); }
    // The device's declarations die with it: a device shutting down empties every cache (and
    // a later device hears of a missing fifth stream again).
    void ClearDeclarationCache()
    {
        m_Cache.clear();
        m_ReportedStreamOverflow = false;
    }

private:
    struct CacheEntry
    {
        uint64_t key;
        VertexDeclaration* declaration;
    };
    VertexDeclaration* CreateVertexDeclaration(uint32_t requestedChannels, const VertexFormat* second) const;

    uint32_t m_ID;
    uint32_t m_ChannelMask;
    VertexChannelLayout m_Layout;
    dynamic_array<CacheEntry> m_Cache{kMemVertexData};
    bool m_UseBackendDevice;
    // The fifth-stream error is logged once per format and device.
    mutable bool m_ReportedStreamOverflow = false;
};

class MeshVertexFormatManager
{
public:
    MeshVertexFormatManager() = default;
    ~MeshVertexFormatManager();
    MeshVertexFormatManager(const MeshVertexFormatManager&) = delete;
    MeshVertexFormatManager& operator=(const MeshVertexFormatManager&) = delete;

    // The format of an equal layout, or a new one; formats live as long as the manager.
    VertexFormat* GetVertexFormat(const VertexChannelLayout& layout);
    size_t GetFormatCount() const { return m_Formats.size(); }
    void ClearDeclarationCaches();

private:
    using FormatMap = std::map<VertexChannelLayout, VertexFormat*, VertexChannelLayoutLess,
                               VertexDeclarationNodeAllocator<std::pair<const VertexChannelLayout, VertexFormat*>>>;
    FormatMap m_Formats;
    uint32_t m_IDCounter = 0;
};

// Null before the engine's managers are initialised.
MeshVertexFormatManager* GetMeshVertexFormatManager();
// Creates the manager when missing; the "Managers" initialise step and tests call it.
void InitializeMeshVertexFormatManager();
void CleanupMeshVertexFormatManager();

// A format declared by code that builds its own vertices (default formats, one stream),
// registered before main and resolved once graphics start.
class StaticVertexFormat
{
public:
    static constexpr int32_t kMaxStaticFormats = 20;

    explicit StaticVertexFormat(uint32_t channelMask);
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    // Null until InitializeAll ran.
    VertexFormat* GetVertexFormat() const { return m_Format; }

    // Resolves every registered record through the manager (graphics initialisation).
    static void InitializeAll();
    static int32_t GetRegisteredCount();

private:
    friend void CleanupMeshVertexFormatManager();
    uint32_t m_ChannelMask;
    VertexFormat* m_Format = nullptr;
};

// The formats the mesh module declares (positions read through the normal channel for motion vectors).
StaticVertexFormat& GetPreviousPositionVertexFormat();

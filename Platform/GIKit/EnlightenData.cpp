/*
 * Reads, writes, creates and releases four kinds of precomputed lighting object, and gives
 * bounds-checked views of their payloads. The kinds share one container layout, so templates do
 * the work and a Kind record with a table of mask bits supplies what differs. An object owns its
 * blocks, and the release function of its kind frees both. Reading checks only the container;
 * whether a payload matches its announced size is tested each time a view is requested, so callers
 * must handle a null view.
 */
#include "Platform/GIKit/EnlightenData.h"

#include <cstring>

#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/GeoStream.h"
#include "Runtime/Utilities/Logging.h"

namespace Enlighten
{
namespace
{
// The mask bit of each block; 0 for a block that is always read.
constexpr uint32_t kInputWorkspaceBits[4] = {0, 2, 8, 0x10};
constexpr uint32_t kClusterAlbedoBits[2] = {0, 0};
constexpr uint32_t kRadSystemCoreBits[3] = {0, 4, 1};
// Unlike the other tables this one has no zero entry, so a mask of 0 reads the header and skips
// all five blocks.
constexpr uint32_t kProbeSetBits[5] = {1, 8, 2, 4, 0x10};

// What sets one kind of object apart for the shared reader.
struct Kind
{
    // Names the reader in error messages and is also the allocation tag, so creating, reading and
    // releasing an object all use the same string.
    const char* reader;
    uint32_t version;
    // Whether a clear ok flag at the end fails the read.
    bool checksEnd;
};

// Resets each block after freeing it, so no pointer to freed memory stays behind.
void ReleaseBlocks(DataBlock* blocks, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        GEO_ALIGNED_FREE(blocks[i].data, "Enlighten data block");
        blocks[i] = DataBlock();
    }
}

enum class BlockResult
{
    Ok,
    Corrupt,
};

// Reads or skips one block. On success the stream stands at the start of the next block, which is
// what lets ReadObject call this in a plain loop.
BlockResult ReadBlock(Geo::IGeoStream& stream, DataBlock& block, bool wanted)
{
    uint16_t a = 0, b = 0;
    int32_t length = 0;
    if (!stream.ReadValue(a) || !stream.ReadValue(b) || !stream.ReadValue(length) || length < 0)
        return BlockResult::Corrupt;
    // A skipped block keeps its defaults, including zero fields and length. Writing such an object
    // back stores an empty block there, so ask for every block before rewriting a file.
    if (!wanted)
        return stream.Skip(length) ? BlockResult::Ok : BlockResult::Corrupt;
    // Set before the empty case returns, so that a block without payload still keeps its two
    // fields.
    block.fieldA = a;
    block.fieldB = b;
    block.length = length;
    if (length < 1)
        return BlockResult::Ok;
    // A length the file does not hold fails like a short file, before anything is allocated.
    if (!Geo::StreamHasBytes(stream, length))
        return BlockResult::Corrupt;
    // Stored in the block at once, so that after a short read the caller's ReleaseBlocks finds the
    // memory and frees it.
    block.data = GEO_ALIGNED_MALLOC(size_t(length), 16, "Enlighten data block");
    if (block.data == nullptr || stream.Read(block.data, 1, size_t(length)) != size_t(length))
        return BlockResult::Corrupt;
    return BlockResult::Ok;
}

// Checks magic and version, then fills a new object from the stream. The block count is deduced
// from the bits table, so that table must have one entry per block of T. The caller owns the
// result.
template<class T, int32_t kBlocks>
T* ReadObject(Geo::IGeoStream& stream, const Kind& kind, const uint32_t (&bits)[kBlocks], uint32_t mask)
{
    uint32_t magic = 0, version = 0;
    if (!stream.ReadValue(magic) || magic != kDataMagic)
    {
        ErrorString(FormatString("%s failed : invalid data format", kind.reader).c_str());
        return nullptr;
    }
    // Another version gives null without a message, unlike a wrong magic.
    if (!stream.ReadValue(version) || version != kind.version)
        return nullptr;
    T* object = GEO_NEW(T, kind.reader);
    if (object == nullptr)
        return nullptr;
    bool corrupt = stream.Read(object->header, 1, sizeof(object->header)) != sizeof(object->header);
    // Stops at the first bad block, since the stream no longer stands at a known block boundary.
    for (int32_t i = 0; i < kBlocks && !corrupt; ++i)
        corrupt = ReadBlock(stream, object->blocks[i], bits[i] == 0 || (mask & bits[i]) != 0) == BlockResult::Corrupt;
    // Kinds that do not check the end fail without a message; the others fall through to the
    // logged path below.
    if (corrupt && !kind.checksEnd)
    {
        ReleaseBlocks(object->blocks, kBlocks);
        GEO_DELETE(object, kind.reader);
        return nullptr;
    }
    // Even when every block was read, a kind that checks the end is refused if the stream's ok
    // flag is clear.
    if (corrupt || (kind.checksEnd && !stream.IsOk()))
    {
        ErrorString(FormatString("%s failed : corrupt data", kind.reader).c_str());
        ReleaseBlocks(object->blocks, kBlocks);
        GEO_DELETE(object, kind.reader);
        return nullptr;
    }
    return object;
}

// Writes the layout that ReadObject expects, in the same order. Single writes are not checked; the
// stream's ok flag at the end decides the result.
template<class T, int32_t kBlocks>
bool WriteObject(Geo::IGeoStream& stream, const T& object, uint32_t version)
{
    stream.WriteValue(uint32_t(kDataMagic));
    stream.WriteValue(version);
    stream.Write(object.header, 1, sizeof(object.header));
    for (int32_t i = 0; i < kBlocks; ++i)
    {
        const DataBlock& block = object.blocks[i];
        // A block without memory is written with length 0 whatever its length field says, so the
        // file does not announce bytes that do not follow.
        const int32_t length = block.data != nullptr ? block.length : 0;
        stream.WriteValue(block.fieldA);
        stream.WriteValue(block.fieldB);
        stream.WriteValue(length);
        if (length > 0)
            stream.Write(block.data, 1, size_t(length));
    }
    return stream.IsOk();
}

// The header is cleared before the GUID goes into its first 16 bytes, so fields that no creator
// sets are written as zero.
template<class T>
T* CreateObject(const Geo::GeoGuid& guid, const char* tag)
{
    T* object = GEO_NEW(T, tag);
    if (object == nullptr)
        return nullptr;
    std::memset(object->header, 0, sizeof(object->header));
    std::memcpy(object->header, &guid, sizeof(guid));
    return object;
}

// A block's payload as a u32 count followed by count records of the size, or null.
const uint8_t* CountedRecords(const DataBlock& block, size_t recordSize, uint32_t& count)
{
    // Cleared first, so that every failing exit leaves the caller with null and 0.
    count = 0;
    if (block.data == nullptr || block.length < 4)
        return nullptr;
    uint32_t stored = 0;
    std::memcpy(&stored, block.data, 4);
    // The size must match exactly: 3 input points need 4 + 3 * 28 = 88 bytes. The product is taken
    // in 64 bits, because in 32 bits a count of 0x10000000 with 16-byte records would wrap to 0
    // and pass for a 4-byte block.
    if (uint64_t(stored) * recordSize != uint64_t(block.length) - 4)
        return nullptr;
    count = stored;
    return static_cast<const uint8_t*>(block.data) + 4;
}

// Copied out because the header is a plain byte array, with no promise of alignment for an
// integer.
int32_t HeaderInt(const RadSystemCore* core, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, core->header + offset, 4);
    return value;
}

const Kind kInputWorkspaceKind{"ReadInputWorkspace", kInputWorkspaceVersion, true};
const Kind kClusterAlbedoKind{"ReadClusterAlbedoWorkspaceMaterialData", kClusterAlbedoVersion, false};
const Kind kRadSystemCoreKind{"ReadRadSystemCore", kRadSystemCoreVersion, true};
const Kind kProbeSetKind{"ReadRadProbeSetCore", kRadProbeSetCoreVersion, true};
} // namespace

InputWorkspace* ReadInputWorkspace(Geo::IGeoStream& stream, uint32_t blockMask)
{
    return ReadObject<InputWorkspace>(stream, kInputWorkspaceKind, kInputWorkspaceBits, blockMask);
}

ClusterAlbedoWorkspaceMaterialData* ReadClusterAlbedoWorkspaceMaterialData(Geo::IGeoStream& stream)
{
    // Both blocks are always read, so the mask passed here has no effect.
    return ReadObject<ClusterAlbedoWorkspaceMaterialData>(stream, kClusterAlbedoKind, kClusterAlbedoBits, 0);
}

RadSystemCore* ReadRadSystemCore(Geo::IGeoStream& stream, uint32_t blockMask)
{
    return ReadObject<RadSystemCore>(stream, kRadSystemCoreKind, kRadSystemCoreBits, blockMask);
}

RadProbeSetCore* ReadRadProbeSetCore(Geo::IGeoStream& stream, uint32_t blockMask)
{
    return ReadObject<RadProbeSetCore>(stream, kProbeSetKind, kProbeSetBits, blockMask);
}

bool WriteInputWorkspace(Geo::IGeoStream& stream, const InputWorkspace& object)
{
    // The block count cannot be deduced from the object, so it is spelled out and must equal the
    // size of its blocks array. A smaller number would lose blocks and a larger one would read
    // past them.
    return WriteObject<InputWorkspace, 4>(stream, object, kInputWorkspaceVersion);
}

bool WriteClusterAlbedoWorkspaceMaterialData(Geo::IGeoStream& stream, const ClusterAlbedoWorkspaceMaterialData& object)
{
    return WriteObject<ClusterAlbedoWorkspaceMaterialData, 2>(stream, object, kClusterAlbedoVersion);
}

bool WriteRadSystemCore(Geo::IGeoStream& stream, const RadSystemCore& object)
{
    return WriteObject<RadSystemCore, 3>(stream, object, kRadSystemCoreVersion);
}

bool WriteRadProbeSetCore(Geo::IGeoStream& stream, const RadProbeSetCore& object)
{
    return WriteObject<RadProbeSetCore, 5>(stream, object, kRadProbeSetCoreVersion);
}

// Gives a block a fresh zeroed payload for a writer to fill. Any earlier payload is freed first,
// so the block must be initialised, and pointers into its old data become invalid.
bool AllocateBlock(DataBlock& block, uint16_t kind, int32_t length)
{
    GEO_ALIGNED_FREE(block.data, "Enlighten data block");
    block = DataBlock();
    if (length < 0)
        return false;
    block.fieldA = kind;
    block.fieldB = 1;
    block.length = length;
    // An empty block is a success with null data, so callers should test the result rather than
    // the pointer.
    if (length == 0)
        return true;
    block.data = GEO_ALIGNED_MALLOC(size_t(length), 16, "Enlighten data block");
    if (block.data == nullptr)
        return false;
    std::memset(block.data, 0, size_t(length));
    return true;
}

void ReleaseInputWorkspace(InputWorkspace* object)
{
    if (object == nullptr)
        return;
    // The blocks go first, because the object holds the pointers to their memory.
    ReleaseBlocks(object->blocks, 4);
    GEO_DELETE(object, kInputWorkspaceKind.reader);
}

void ReleaseClusterAlbedoWorkspaceMaterialData(ClusterAlbedoWorkspaceMaterialData* object)
{
    if (object == nullptr)
        return;
    ReleaseBlocks(object->blocks, 2);
    GEO_DELETE(object, kClusterAlbedoKind.reader);
}

void ReleaseRadSystemCore(RadSystemCore* object)
{
    if (object == nullptr)
        return;
    ReleaseBlocks(object->blocks, 3);
    GEO_DELETE(object, kRadSystemCoreKind.reader);
}

void ReleaseRadProbeSetCore(RadProbeSetCore* object)
{
    if (object == nullptr)
        return;
    ReleaseBlocks(object->blocks, 5);
    GEO_DELETE(object, kProbeSetKind.reader);
}

InputWorkspace* CreateInputWorkspace(const Geo::GeoGuid& guid)
{
    return CreateObject<InputWorkspace>(guid, kInputWorkspaceKind.reader);
}

ClusterAlbedoWorkspaceMaterialData* CreateClusterAlbedoWorkspaceMaterialData(const Geo::GeoGuid& guid)
{
    return CreateObject<ClusterAlbedoWorkspaceMaterialData>(guid, kClusterAlbedoKind.reader);
}

RadSystemCore* CreateRadSystemCore(const Geo::GeoGuid& guid, int32_t outputWidth, int32_t outputHeight, uint32_t pointCount)
{
    RadSystemCore* core = CreateObject<RadSystemCore>(guid, kRadSystemCoreKind.reader);
    if (core == nullptr)
        return nullptr;
    // These offsets follow the 16-byte GUID and are the ones GetTextureSize reads back. The sizes
    // are stored as given and are checked only there.
    std::memcpy(core->header + 16, &outputWidth, 4);
    std::memcpy(core->header + 20, &outputHeight, 4);
    std::memcpy(core->header + 24, &pointCount, 4);
    return core;
}

RadProbeSetCore* CreateRadProbeSetCore(const Geo::GeoGuid& guid, uint32_t probeCount)
{
    RadProbeSetCore* core = CreateObject<RadProbeSetCore>(guid, kProbeSetKind.reader);
    // GetRadProbeSetCoreProbeCount reads the count from this same offset.
    if (core != nullptr)
        std::memcpy(core->header + 16, &probeCount, 4);
    return core;
}

bool FixupVisibilityData(void* data, uint32_t length)
{
    return data != nullptr || length == 0;
}

// Works for any of the four object types, because each begins with its header and the header
// begins with the GUID. Null gives a default GUID.
Geo::GeoGuid GetGuid(const void* object)
{
    return object != nullptr ? Geo::GeoGuid::FromBytes(object) : Geo::GeoGuid();
}

bool GetTextureSize(const RadSystemCore* core, int32_t shift, int32_t& width, int32_t& height)
{
    if (core == nullptr || shift < 0 || shift > 30)
        return false;
    const int32_t w = HeaderInt(core, 16);
    const int32_t h = HeaderInt(core, 20);
    // The limit is 67108864 texels, so 8192 by 8192 just passes. The product is taken in 64 bits
    // because two large sizes from a damaged header could overflow 32. It also keeps four bytes
    // per texel within a block's 32-bit length.
    if (w <= 0 || h <= 0 || int64_t(w) * int64_t(h) > (1 << 26))
        return false;
    // Rounds down, so a width of 5 shifted by 1 gives 2 and a width of 1 gives 0; callers that
    // shift must expect a zero size. On failure the outputs are left untouched.
    width = w >> shift;
    height = h >> shift;
    return true;
}

uint32_t GetRadProbeSetCoreProbeCount(const RadProbeSetCore* core)
{
    uint32_t count = 0;
    if (core != nullptr)
        std::memcpy(&count, core->header + 16, 4);
    return count;
}

// The records start 4 bytes into a 16-byte aligned block, which is enough alignment for the floats
// and integers of an InputPoint. The view points into the workspace and is valid only while that
// block lives.
const InputPoint* GetInputPoints(const InputWorkspace* workspace, uint32_t& count)
{
    count = 0;
    return workspace != nullptr ? reinterpret_cast<const InputPoint*>(CountedRecords(workspace->blocks[0], sizeof(InputPoint), count))
                                : nullptr;
}

const uint32_t* GetOutputPointIndices(const RadSystemCore* core, uint32_t& count)
{
    count = 0;
    int32_t width = 0, height = 0;
    if (!GetTextureSize(core, 0, width, height))
        return nullptr;
    const DataBlock& block = core->blocks[0];
    // This block has no count of its own, so its size is checked against the header: a 64 by 32
    // output needs exactly 8192 bytes.
    if (block.data == nullptr || uint64_t(block.length) != uint64_t(width) * uint64_t(height) * 4)
        return nullptr;
    count = uint32_t(width) * uint32_t(height);
    return static_cast<const uint32_t*>(block.data);
}

const Geo::GeoGuid* GetMaterialInstances(const ClusterAlbedoWorkspaceMaterialData* data, uint32_t& count)
{
    count = 0;
    return data != nullptr ? reinterpret_cast<const Geo::GeoGuid*>(CountedRecords(data->blocks[0], sizeof(Geo::GeoGuid), count)) : nullptr;
}

const MaterialPoint* GetMaterialPoints(const ClusterAlbedoWorkspaceMaterialData* data, uint32_t& count)
{
    count = 0;
    return data != nullptr ? reinterpret_cast<const MaterialPoint*>(CountedRecords(data->blocks[1], sizeof(MaterialPoint), count)) : nullptr;
}

// Gives 0 for a null workspace and for one whose point block fails its size check.
int32_t GetNumberOfPointsInInputWorkspace(const InputWorkspace* workspace)
{
    uint32_t count = 0;
    GetInputPoints(workspace, count);
    return int32_t(count);
}

bool GetInputWorkspaceDebugPoint(const InputWorkspace* workspace, int32_t index, InputPoint& out)
{
    uint32_t count = 0;
    const InputPoint* points = GetInputPoints(workspace, count);
    // The negative test comes before the cast, which would turn -1 into a huge unsigned index.
    if (points == nullptr || index < 0 || uint32_t(index) >= count)
        return false;
    std::memcpy(&out, points + index, sizeof(InputPoint));
    return true;
}

// The index is checked against the workspace only, as the buffer carries no length. The caller
// must pass lighting copied for this same workspace, with three floats for each point: index 2
// reads floats 6 to 8.
bool GetInputWorkspaceLitDebugPoint(const InputWorkspace* workspace, const float* inputLighting, int32_t index, float out[3])
{
    const int32_t count = GetNumberOfPointsInInputWorkspace(workspace);
    if (inputLighting == nullptr || index < 0 || index >= count)
        return false;
    std::memcpy(out, inputLighting + size_t(index) * 3, 3 * sizeof(float));
    return true;
}
} // namespace Enlighten

/*
 * Names, opens, reads and writes the precomputed GI files. The loaders build a file name from the
 * hash and pass it with a reader function to one shared template, which opens the file, runs the
 * reader over a stream and closes the file again. Readers return a complete object or null, and
 * free what they had allocated when they fail. Chart maps, probe positions and visibility bytes
 * have their own read, write and destroy functions here, while the other kinds are parsed by the
 * kit. Saving takes the write function as a callback.
 */
#include "Runtime/GI/GIDataFiles.h"

#include <cstring>

#include "Platform/GIKit/EnlightenData.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/GeoRGBXTexture.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/GI/VornaGeoStream.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace gidatafiles
{
constexpr const char kArchivePrefix[] = "archive:/";
// One ID per texel of an albedo texture at most this large: a larger size is damage.
constexpr int64_t kMaxChartTexels = int64_t(1) << 26;

bool OpenJoined(FileAccessor& accessor, const core::string& folder, const core::string& relativeName)
{
    const core::string resolved = GetFileSystem().ResolvePath(JoinPath(folder, relativeName).c_str());
    FileSystemEntry entry(resolved.c_str());
    return accessor.Open(entry, kFileOpenRead);
}

// Steps 1-5 of every loader.
template<class T, class Read>
bool Load(T*& out, const core::string& folder, const core::string& name, bool quiet, const Read& read)
{
    // Cleared first, so the caller sees null after any failure. An object that out pointed to
    // before is not freed, so the caller must have released it.
    out = nullptr;
    FileAccessor accessor;
    if (!OpenGIFile(accessor, folder, name, quiet))
        return false;
    VornaGeoStream stream(accessor);
    out = read(stream);
    // The file is closed whether or not the read succeeded, so a reader must take everything it
    // needs from the stream before it returns.
    accessor.Close();
    if (out != nullptr)
        return true;
    // In quiet mode true does not mean that an object exists, so callers must test out as well.
    if (quiet)
        return true;
    WarningString(FormatString("Failed reading from: '%s'.\n", name.c_str()).c_str());
    return false;
}

// A record made through the memory manager (label GI) and read, or null.
template<class T, bool (*kRead)(T&, Geo::IGeoStream&), T* (*kCreate)(), void (*kDestroy)(T*)>
T* ReadOwned(Geo::IGeoStream& stream)
{
    T* object = kCreate();
    if (kRead(*object, stream))
        return object;
    // A failed read may leave the object partly filled. The matching destroy function frees
    // whatever it had allocated by then.
    kDestroy(object);
    return nullptr;
}
} // namespace gidatafiles

const char* GetGIPlatformName(int32_t platform)
{
    switch (platform)
    {
        case -1: return "neo";
        case 0: return "ref";
        case 1: return "sse";
        case 5: return "neo";
        default: return "nil";
    }
}

core::string BuildGIFileName(const Hash128& hash, const char* extension)
{
    // The first two hex digits name the sub-folder and are repeated in the file name, which keeps
    // the whole hash.
    const core::string hex = Hash128ToHexString(hash);
    return AppendPathExtension(JoinPath(hex.substr(0, 2), hex), extension);
}

core::string BuildGIFileName(const Hash128& hash, const char* extension, int32_t platform)
{
    // The platform follows the kind as a second extension. Platforms that share a name, such as 2,
    // 3 and 4 with "nil", therefore share one file.
    return AppendPathExtension(BuildGIFileName(hash, extension), GetGIPlatformName(platform));
}

bool OpenGIFile(FileAccessor& accessor, const core::string& folder, const core::string& relativeName, bool quiet)
{
    using namespace gidatafiles;
    if (OpenJoined(accessor, folder, relativeName))
        return true;
    // The size less one leaves out the terminating zero, so nine characters are compared. For
    // "archive:/a/b/c" the second attempt looks in "archive:/a/Lightmaps". Other folders get only
    // the first attempt.
    if (folder.compare(0, sizeof(kArchivePrefix) - 1, kArchivePrefix) == 0 &&
        OpenJoined(accessor, JoinPath(ParentPath(ParentPath(folder)), "Lightmaps"), relativeName))
        return true;
    if (!quiet)
        ErrorString(FormatString("Failed opening GI file: '%s'.\n", relativeName.c_str()).c_str());
    return false;
}

ChartMap* CreateChartMap()
{
    return VORNA_NEW(ChartMap, kMemGI)();
}

bool ReadChartMap(ChartMap& map, Geo::IGeoStream& stream)
{
    using namespace gidatafiles;
    int32_t width = 0, height = 0;
    if (!stream.ReadValue(width) || !stream.ReadValue(height))
        return false;
    map.width = width;
    map.height = height;
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass for an empty map.
    const int64_t texels = int64_t(width) * int64_t(height);
    // A zero product is a valid empty map, read without any values. Two negative sizes, such as -2
    // x -2, give a positive product and get past this test, which is why the next one checks each
    // side too. The largest size accepted is 2^26 texels, for example 8192 x 8192.
    if (texels <= 0)
        return true;
    // A size the file cannot hold fails like a short file, before anything is allocated.
    if (width <= 0 || height <= 0 || texels > kMaxChartTexels || !Geo::StreamHasBytes(stream, texels * 4))
        return false;
    // A map that is read a second time gives up its earlier array here.
    VORNA_FREE(kMemGI, map.values);
    map.values = static_cast<uint32_t*>(VORNA_MALLOC_ALIGNED(kMemGI, size_t(texels) * 4, 16));
    // After a short read the map still owns the new array, so the caller must destroy the map on
    // failure as well.
    return stream.Read(map.values, 4, size_t(texels)) == size_t(texels);
}

bool WriteChartMap(const ChartMap& map, Geo::IGeoStream& stream)
{
    // Width, height and then the values is the order ReadChartMap expects.
    stream.WriteValue(map.width);
    stream.WriteValue(map.height);
    const int64_t texels = int64_t(map.width) * int64_t(map.height);
    if (texels > 0 && map.values != nullptr)
        stream.Write(map.values, 4, size_t(texels));
    return stream.IsOk();
}

void DestroyChartMap(ChartMap* map)
{
    if (map == nullptr)
        return;
    // The record holds the pointer to the array, so the array is freed before it.
    VORNA_FREE(kMemGI, map->values);
    VORNA_DELETE(map, kMemGI);
}

ProbeSetPositions* CreateProbeSetPositions()
{
    // Allocated through the kit's allocator, unlike a chart map, so it must be given back through
    // DestroyProbeSetPositions.
    return GEO_NEW(ProbeSetPositions, "ProbeSetPositions", kMemDynamicArray);
}

bool ReadProbeSetPositions(ProbeSetPositions& positions, Geo::IGeoStream& stream)
{
    uint32_t count = 0;
    // The byte size is computed in 64 bits, since a count of 2^28 at 16 bytes each would wrap to 0
    // in 32. Checking it against the stream before the resize keeps a damaged count from causing a
    // huge allocation.
    if (!stream.ReadValue(count) || !Geo::StreamHasBytes(stream, int64_t(count) * int64_t(sizeof(Vector4f))))
        return false;
    // The elements are left unset because the read overwrites them. If the read falls short, the
    // contents must not be used.
    positions.resize_uninitialized(count);
    return stream.Read(positions.data(), sizeof(Vector4f), count) == count;
}

bool WriteProbeSetPositions(const ProbeSetPositions& positions, Geo::IGeoStream& stream)
{
    stream.WriteValue(uint32_t(positions.size()));
    if (!positions.empty())
        stream.Write(positions.data(), sizeof(Vector4f), positions.size());
    return stream.IsOk();
}

void DestroyProbeSetPositions(ProbeSetPositions* positions)
{
    GEO_DELETE(positions, "ProbeSetPositions");
}

VisibilityData* ReadVisibilityData(Geo::IGeoStream& stream)
{
    uint32_t length = 0;
    if (!stream.ReadValue(length) || !Geo::StreamHasBytes(stream, length))
        return nullptr;
    // A length of zero is not an error at this point: the pointer stays null, and the kit decides
    // below whether to accept it.
    void* bytes = length != 0 ? GEO_ALIGNED_MALLOC(length, 16, "Visibility data") : nullptr;
    if (length != 0 && bytes == nullptr)
        return nullptr;
    if (length != 0)
        stream.Read(bytes, 1, length);
    // The order matters: the kit sees the bytes only once the stream reports that reading them
    // went well. A failed read, a refusal by the kit and a failed allocation of the record all end
    // in the branch that frees the bytes.
    VisibilityData* data = stream.IsOk() && Enlighten::FixupVisibilityData(bytes, length) ? GEO_NEW(VisibilityData, "Visibility data") : nullptr;
    if (data == nullptr)
    {
        GEO_ALIGNED_FREE(bytes, "Visibility data");
        return nullptr;
    }
    // From here the record owns the bytes, and DestroyVisibilityData frees both.
    data->bytes = bytes;
    data->length = length;
    return data;
}

bool WriteVisibilityData(const VisibilityData& data, Geo::IGeoStream& stream)
{
    stream.WriteValue(data.length);
    if (data.length != 0)
        stream.Write(data.bytes, 1, data.length);
    return stream.IsOk();
}

void DestroyVisibilityData(VisibilityData* data)
{
    if (data == nullptr)
        return;
    GEO_ALIGNED_FREE(data->bytes, "Visibility data");
    GEO_DELETE(data, "Visibility data");
}

bool LoadInputWorkspace(Enlighten::InputWorkspace*& out, const core::string& folder, const Hash128& hash, bool quiet, int32_t platform)
{
    // The lambda adds the block mask, because the shared loader calls a reader with the stream
    // alone.
    return gidatafiles::Load(
        out, folder, BuildGIFileName(hash, "iws", platform), quiet,
        [](Geo::IGeoStream& s) { return Enlighten::ReadInputWorkspace(s, Enlighten::kAllInputWorkspaceBlocks); });
}

bool LoadVisibilityData(VisibilityData*& out, const core::string& folder, const Hash128& hash, bool quiet)
{
    // The name carries no platform, so one file serves them all.
    return gidatafiles::Load(out, folder, BuildGIFileName(hash, "vis"), quiet, &ReadVisibilityData);
}

bool LoadClusterAlbedoWorkspaceMaterialData(Enlighten::ClusterAlbedoWorkspaceMaterialData*& out, const core::string& folder,
                                            const Hash128& hash, bool quiet)
{
    return gidatafiles::Load(out, folder, BuildGIFileName(hash, "caw"), quiet, &Enlighten::ReadClusterAlbedoWorkspaceMaterialData);
}

bool LoadRadSystemCore(Enlighten::RadSystemCore*& out, const core::string& folder, const Hash128& hash, bool quiet, int32_t platform)
{
    // The optional block of mask 4 only.
    return gidatafiles::Load(
        out, folder, BuildGIFileName(hash, "rsc", platform), quiet, [](Geo::IGeoStream& s) { return Enlighten::ReadRadSystemCore(s, 4); });
}

bool LoadRGBXTexture(Geo::GeoRGBXTexture*& out, const core::string& folder, const Hash128& hash, bool quiet)
{
    // The return type is spelled out because the lambda returns both nullptr and a pointer, from
    // which no single type can be deduced. A failed allocation also comes back as null and is
    // handled like an unreadable file.
    return gidatafiles::Load(out, folder, BuildGIFileName(hash, "rgb"), quiet, [](Geo::IGeoStream& s) -> Geo::GeoRGBXTexture* {
        Geo::GeoRGBXTexture* texture = GEO_NEW(Geo::GeoRGBXTexture, "GeoRGBXTexture");
        if (texture != nullptr && !texture->Read(s, -1))
        {
            GEO_DELETE(texture, "GeoRGBXTexture");
            return nullptr;
        }
        return texture;
    });
}

bool LoadChartMap(ChartMap*& out, const core::string& folder, const Hash128& hash, bool quiet)
{
    // Binding the read, create and destroy functions as template arguments yields a plain function
    // that takes just the stream, as the loader needs.
    return gidatafiles::Load(out, folder, BuildGIFileName(hash, "ecm"), quiet,
                             &gidatafiles::ReadOwned<ChartMap, &ReadChartMap, &CreateChartMap, &DestroyChartMap>);
}

bool LoadRadProbeSetCore(Enlighten::RadProbeSetCore*& out, const core::string& folder, const Hash128& hash, bool quiet, int32_t platform)
{
    return gidatafiles::Load(
        out, folder, BuildGIFileName(hash, "rpc", platform), quiet,
        [](Geo::IGeoStream& s) { return Enlighten::ReadRadProbeSetCore(s, Enlighten::kAllProbeSetBlocks); });
}

bool LoadProbeSetPositions(ProbeSetPositions*& out, const core::string& folder, const Hash128& hash, bool quiet)
{
    return gidatafiles::Load(
        out, folder, BuildGIFileName(hash, "pos"), quiet,
        &gidatafiles::ReadOwned<ProbeSetPositions, &ReadProbeSetPositions, &CreateProbeSetPositions, &DestroyProbeSetPositions>);
}

// The object is passed untyped, so the callback must cast it to the type that the caller really
// handed over.
bool SaveGIFile(const core::string& folder, const core::string& relativeName, bool (*write)(const void* object, Geo::IGeoStream& stream),
                const void* object)
{
    const core::string path = JoinPath(folder, relativeName);
    const core::string parent = ParentPath(path);
    // The parent includes the hash's two-digit sub-folder when the relative name has one.
    if (!parent.empty() && !CreateDirectoryRecursive(parent.c_str()))
        return false;
    FileAccessor accessor;
    if (!accessor.OpenPath(path.c_str(), kFileOpenWrite))
        return false;
    bool ok = false;
    {
        // The inner scope ends the stream's life before the accessor it writes to is closed.
        VornaGeoStream stream(accessor);
        ok = write(object, stream) && stream.IsOk() && stream.Flush();
    }
    // Close stands first so that it runs even after a failed write. An error on closing also makes
    // the save fail, and a file written in part is not removed.
    return accessor.Close() && ok;
}

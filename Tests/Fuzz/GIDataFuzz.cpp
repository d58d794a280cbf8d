// A realtime-GI data file loaded as the GI data store loads it: the first byte picks the kind
// (input workspace, visibility data, cluster albedo data, system core, RGB image, chart map,
// probe-set core, probe positions), the rest is the file, read from disk through the engine's
// file system and the page-cached stream. A file that does not read is the loader's answer (the
// kit's message and the loader's warning), so every input reads; the digest holds the answer and
// what the object holds, and the kit's allocator must hold nothing more after the object is freed.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Platform/GIKit/EnlightenData.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/GeoRGBXTexture.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GI/GIDataFiles.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
// The file name written in Read and the loader calls in Load both take this one hash, so the two
// must keep agreeing for a loader to find the file.
const Hash128 kHash(0x0123456789ABCDEFull, 0x0FEDCBA987654321ull);

// The first call installs the kit's allocator and creates the file system, so it has to come
// before any load. The inner static outlives the lambda, which keeps the returned pointer valid.
Geo::AnsiAllocator& Allocator()
{
    static Geo::AnsiAllocator* s_Allocator = [] {
        static Geo::AnsiAllocator allocator;
        Geo::SetAllocator(&allocator);
        CreateFileSystem();
        return &allocator;
    }();
    return *s_Allocator;
}

// The process id keeps fuzzers running side by side from overwriting each other's file.
const core::string& Folder()
{
    static const core::string folder = ("/dev/shm/vorna-fuzz-gi-" + std::to_string(getpid())).c_str();
    return folder;
}

// A block without data still adds its length, so it differs in the digest from a block that is
// absent.
void AppendBlocks(std::string& digest, const Enlighten::DataBlock* blocks, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        AppendToDigest(digest, blocks[i].length);
        if (blocks[i].data != nullptr)
            digest.append(static_cast<const char*>(blocks[i].data), size_t(blocks[i].length));
    }
}

// T must hold header and blocks as true arrays: sizeof gives the header's bytes and the block
// count here, and a pointer member would give the pointer's size instead.
template<class T>
void AppendHeader(std::string& digest, const T& object)
{
    digest.append(reinterpret_cast<const char*>(object.header), sizeof(object.header));
    AppendBlocks(digest, object.blocks, int32_t(sizeof(object.blocks) / sizeof(object.blocks[0])));
}

// Loads the file of the kind and answers whether it loaded, its contents in the digest.
bool Load(uint8_t kind, const core::string& folder, std::string& digest)
{
    // The case order must match kExtensions and the suffixed kinds in Read.
    switch (kind % 8)
    {
        case 0:
        {
            Enlighten::InputWorkspace* object = nullptr;
            const bool loaded = LoadInputWorkspace(object, folder, kHash, false, -1);
            // The object is tested apart from the answer, so whatever a refused load left behind
            // is digested too. This must come before the release, which ends the object's life.
            if (object != nullptr)
                AppendHeader(digest, *object);
            Enlighten::ReleaseInputWorkspace(object);
            return loaded;
        }
        case 1:
        {
            VisibilityData* object = nullptr;
            const bool loaded = LoadVisibilityData(object, folder, kHash, false);
            if (object != nullptr)
                digest.append(static_cast<const char*>(object->bytes), object->length);
            DestroyVisibilityData(object);
            return loaded;
        }
        case 2:
        {
            Enlighten::ClusterAlbedoWorkspaceMaterialData* object = nullptr;
            const bool loaded = LoadClusterAlbedoWorkspaceMaterialData(object, folder, kHash, false);
            if (object != nullptr)
                AppendHeader(digest, *object);
            Enlighten::ReleaseClusterAlbedoWorkspaceMaterialData(object);
            return loaded;
        }
        case 3:
        {
            Enlighten::RadSystemCore* object = nullptr;
            const bool loaded = LoadRadSystemCore(object, folder, kHash, false, -1);
            if (object != nullptr)
                AppendHeader(digest, *object);
            Enlighten::ReleaseRadSystemCore(object);
            return loaded;
        }
        case 4:
        {
            Geo::GeoRGBXTexture* object = nullptr;
            const bool loaded = LoadRGBXTexture(object, folder, kHash, false);
            // Four bytes a texel: a 16 by 8 image adds 512 bytes. The sides are widened first so
            // that the product is computed in size_t.
            if (object != nullptr)
                digest.append(reinterpret_cast<const char*>(object->GetTexels()), size_t(object->GetWidth()) * size_t(object->GetHeight()) * 4);
            GEO_DELETE(object, "GeoRGBXTexture");
            return loaded;
        }
        case 5:
        {
            ChartMap* object = nullptr;
            const bool loaded = LoadChartMap(object, folder, kHash, false);
            if (object != nullptr)
            {
                AppendToDigest(digest, object->width);
                AppendToDigest(digest, object->height);
                // Without values only the two sides reach the digest.
                if (object->values != nullptr)
                    digest.append(reinterpret_cast<const char*>(object->values), size_t(object->width) * size_t(object->height) * 4);
            }
            DestroyChartMap(object);
            return loaded;
        }
        case 6:
        {
            Enlighten::RadProbeSetCore* object = nullptr;
            const bool loaded = LoadRadProbeSetCore(object, folder, kHash, false, -1);
            if (object != nullptr)
                AppendHeader(digest, *object);
            Enlighten::ReleaseRadProbeSetCore(object);
            return loaded;
        }
        default:
        {
            ProbeSetPositions* object = nullptr;
            const bool loaded = LoadProbeSetPositions(object, folder, kHash, false);
            if (object != nullptr)
                digest.append(reinterpret_cast<const char*>(object->data()), object->size() * sizeof(Vector4f));
            DestroyProbeSetPositions(object);
            return loaded;
        }
    }
}

const char* const kExtensions[8] = {"iws", "vis", "caw", "rsc", "rgb", "ecm", "rpc", "pos"};

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    // With no first byte there is no kind to pick. Answering false here would abort the run, as no
    // error has been logged.
    if (size == 0)
        return true;
    Geo::AnsiAllocator& allocator = Allocator();
    // A first byte of 11 gives kind 3, hence the extension "rsc" and a suffixed name.
    const uint8_t kind = data[0] % 8;
    // These are the kinds whose loaders take the extra -1, so their names are built with it as
    // well.
    const bool suffixed = kind == 0 || kind == 3 || kind == 6;
    const core::string name = suffixed ? BuildGIFileName(kHash, kExtensions[kind], -1) : BuildGIFileName(kHash, kExtensions[kind]);
    const std::filesystem::path path = std::filesystem::path(Folder().c_str()) / name.c_str();
    // Taking the parent of the whole path also makes any subfolder the built name contains.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the loader opens it. A one-byte input leaves an empty file.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    const long live = allocator.GetLiveCount();
    // Load runs before the append, so the object's contents precede the answer in the digest.
    AppendToDigest(digest, Load(kind, Folder(), digest));
    // This holds from the first read on, while the harness compares the heap only from the second.
    if (allocator.GetLiveCount() != live)
        FailFuzzInvariant("a loaded GI file left kit memory behind");
    std::filesystem::remove(path);
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)

// The cache files of procedural materials with loading behaviour 4 or 5: one folder of the download
// cache per content hash, one LZ4 file per output, the folder's info file listing them. A file is
// read only when its header describes a whole mip chain of its own bytes; anything else is
// deleted before any memory is taken for it, and the output is computed instead.
#include <algorithm>
#include <cstring>
#include <memory>

#include "Platform/Shell/DeviceServices.h"
#include "Runtime/Archive/Lz4Codec.h"
#include "Runtime/AssetBundles/Cache.h"
#include "Runtime/AssetBundles/CacheFolders.h"
#include "Runtime/AssetBundles/CacheInfoFiles.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Files/FileHandle.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Graphics/Procedural/ProceduralCacheFile.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterialData.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace proceduralcachefiles
{
// Gates both reading and writing: once the changed-inputs flag is set, the material neither loads
// files nor stores new ones.
bool UsesCache(const ProceduralMaterialData& data)
{
    return (data.loadingBehavior == kProceduralLoadingCache || data.loadingBehavior == kProceduralLoadingDoNothingCached) &&
           (data.flags & kProceduralInputsChangedSinceCache) == 0;
}

// Null when there is no caching manager, so callers have to check.
Cache* CurrentCache()
{
    CachingManager* manager = GetCachingManagerPtr();
    return manager != nullptr ? &manager->GetCurrentCache() : nullptr;
}

// The info file's list is searched by comparing whole paths, so every path that is stored or
// looked up must be built in this one way.
core::string FilePath(const core::string& folder, const ProceduralOutputDesc& output)
{
    return folder + "/" + GetCacheFileName(output);
}

// A path that is not listed leaves the list as it is.
void RemoveFromList(std::vector<core::string>& files, const core::string& path)
{
    const auto found = std::find(files.begin(), files.end(), path);
    if (found != files.end())
        files.erase(found);
}

// Frees on every path out.
struct TemporaryBlock
{
    void* memory = nullptr;
    ~TemporaryBlock()
    {
        if (memory != nullptr)
            VORNA_FREE(kMemTempAlloc, memory);
    }
};
} // namespace proceduralcachefiles

core::string GetCacheFolderName(const Hash128& hash)
{
    core::string name;
    // Numbers are not padded: the bytes 1, 23 and 4 add "1234".
    for (const uint8_t byte : hash.u8)
        name += std::to_string(unsigned(byte)).c_str();
    return name;
}

core::string GetCacheFileName(const ProceduralOutputDesc& output)
{
    return FormatString("%u.cache", output.uid);
}

// The fields are filled in before the checks, so after false they hold unverified values and must
// not be used.
bool ParseProceduralCacheHeader(const uint8_t header[kProceduralCacheHeaderBytes], uint64_t fileSize, ProceduralCacheHeader& out)
{
    // Builds the value byte by byte, which needs neither alignment nor a particular host byte
    // order. The casts come before the shifts so that a top byte of 0x80 or more does not shift
    // into an int's sign.
    auto u32 = [&](size_t at) { return uint32_t(header[at]) | (uint32_t(header[at + 1]) << 8) | (uint32_t(header[at + 2]) << 16) | (uint32_t(header[at + 3]) << 24); };
    out.width = uint16_t(header[4] | (header[5] << 8));
    out.height = uint16_t(header[6] | (header[7] << 8));
    out.format = header[8];
    out.secondFormat = header[9];
    out.mipCount = header[10];
    out.compressedSize = u32(12);
    out.uncompressedSize = u32(16);
    // Added in 64 bits, so a size close to 4 GiB cannot wrap round and match a small file.
    if (u32(0) != kProceduralCacheMagic || out.compressedSize == 0 || uint64_t(out.compressedSize) + kProceduralCacheHeaderBytes != fileSize)
        return false;
    // An LZ4 block holds at most about 255 bytes per byte of its own: a larger claim is never
    // allocated for.
    if (uint64_t(out.uncompressedSize) > uint64_t(out.compressedSize) * 255 + 255)
        return false;
    // The pixels must be the whole chain the header describes.
    TextureFormat format = kTexFormatRGBA32;
    // Also sets the texture format that the chain size below depends on.
    if (out.width == 0 || out.height == 0 || !GetTextureFormatOfKitCode(out.format, format))
        return false;
    const int32_t mips = out.mipCount != 0 ? out.mipCount : CalculateMipMapCount3D(out.width, out.height, 1);
    const uint32_t chain = GetProceduralChainSize({out.width, out.height, mips, format});
    // Refusing a zero chain means an accepted header has a non-zero pixel size to allocate.
    return chain != 0 && chain == out.uncompressedSize;
}

// Sets each of the 20 bytes, so the caller may pass an uninitialised buffer.
void WriteProceduralCacheHeader(const ProceduralCacheHeader& header, uint8_t out[kProceduralCacheHeaderBytes])
{
    // Lowest byte first: 276 is stored as 14 01 00 00 (hex).
    auto put = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = uint8_t(value >> (8 * i));
    };
    put(0, kProceduralCacheMagic);
    out[4] = uint8_t(header.width);
    out[5] = uint8_t(header.width >> 8);
    out[6] = uint8_t(header.height);
    out[7] = uint8_t(header.height >> 8);
    out[8] = header.format;
    out[9] = header.secondFormat;
    out[10] = header.mipCount;
    out[11] = 0;
    put(12, header.compressedSize);
    put(16, header.uncompressedSize);
}

// On success the output owns the pixels. Its previous pointer is overwritten without being freed,
// so pass an empty output; on failure it is left untouched.
bool DecodeProceduralCacheFile(const uint8_t* bytes, size_t size, SubstanceGeneratedOutput& output)
{
    ProceduralCacheHeader header;
    // The length test must come first, because the parser reads all 20 bytes.
    if (size < kProceduralCacheHeaderBytes || !ParseProceduralCacheHeader(bytes, size, header))
        return false;
    auto* pixels = static_cast<uint8_t*>(OnMalloc(header.uncompressedSize, 16));
    if (pixels == nullptr)
        return false;
    Lz4Decompressor decompressor;
    // Both sizes are passed by address: the second goes in as the room available and comes back as
    // the bytes produced, so a block that ends early is refused.
    uint64_t in = header.compressedSize;
    uint64_t out = header.uncompressedSize;
    if (!decompressor.Decompress(bytes + kProceduralCacheHeaderBytes, &in, pixels, &out) || out != header.uncompressedSize)
    {
        VORNA_FREE(kMemSubstance, pixels);
        return false;
    }
    output.pixels = pixels;
    output.width = header.width;
    output.height = header.height;
    output.format = header.format;
    output.secondFormat = header.secondFormat;
    output.mipCount = header.mipCount;
    return true;
}

// An empty string means there is no cache; callers test for it before using the folder.
core::string ProceduralMaterialData::GetCacheFolder() const
{
    Cache* cache = proceduralcachefiles::CurrentCache();
    return cache != nullptr ? cache->GetEntryPath(GetCacheFolderName(hash), true) : core::string();
}

// A false result leaves the file in place; ReadCaches is what deletes it.
bool ProceduralMaterialData::ReadCacheFile(const core::string& folder, const ProceduralOutputDesc& output,
                                           std::map<int32_t, SubstanceGeneratedOutput>& generated, bool validateOnly) const
{
    FileHandle file;
    if (folder.empty() || !file.Open(proceduralcachefiles::FilePath(folder, output).c_str(), kFileOpenRead))
        return false;
    uint8_t header[kProceduralCacheHeaderBytes];
    ProceduralCacheHeader parsed;
    if (file.Read(header, sizeof(header)) != sizeof(header) || !ParseProceduralCacheHeader(header, file.Size(), parsed))
        return false;
    // Only the header has been checked here: the block is not decoded and the map is not changed.
    if (validateOnly)
        return true;
    // The header was checked against the file's size: the block is the file's own bytes.
    std::vector<uint8_t> whole(kProceduralCacheHeaderBytes + size_t(parsed.compressedSize));
    // The header is put back in front so that the decoder receives the file's complete bytes and
    // can check them as a whole.
    std::memcpy(whole.data(), header, sizeof(header));
    if (file.ReadAt(kProceduralCacheHeaderBytes, whole.data() + sizeof(header), parsed.compressedSize) != parsed.compressedSize)
        return false;
    SubstanceGeneratedOutput decoded;
    if (!DecodeProceduralCacheFile(whole.data(), whole.size(), decoded))
        return false;
    // The slot is replaced only after a successful decode. Pixels already held for this texture
    // are freed first, or their pointer would be lost.
    SubstanceGeneratedOutput& slot = generated[output.textureInstanceID];
    FreeSubstanceOutput(slot);
    slot = decoded;
    return true;
}

// True only when every output with a texture was loaded. The set receives the UIDs that did load
// even when the result is false, so that WriteCaches, given the same set, can leave those files
// alone.
bool ProceduralMaterialData::ReadCaches(std::set<uint32_t>& read)
{
    using namespace proceduralcachefiles;
    if (!UsesCache(*this))
        return false;
    const core::string folder = GetCacheFolder();
    std::vector<core::string> files;
    // With no readable list the folder counts as uncached, and its files are left as they are.
    if (folder.empty() || !ReadCacheEntryInfoFile(folder, nullptr, &files) || files.empty())
        return false;
    std::map<int32_t, SubstanceGeneratedOutput> local;
    bool everything = true;
    for (const ProceduralOutputDesc& output : outputs)
    {
        // An output without a texture is passed over and does not make the result false.
        if (output.textureInstanceID == 0)
            continue;
        if (ReadCacheFile(folder, output, local, false))
        {
            read.insert(output.uid);
            continue;
        }
        const core::string path = FilePath(folder, output);
        // The file and its list entry go together, so that the list rewritten below does not name
        // a deleted file.
        DeletePath(path.c_str(), false);
        RemoveFromList(files, path);
        everything = false;
    }
    // Without a system nothing takes the decoded pixels, so they are freed here.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->SetCurrentOutputs(local);
    else
        for (auto& entry : local)
            FreeSubstanceOutput(entry.second);
    // No listed file remains, so the folder goes too and no info file is written.
    if (files.empty())
    {
        RemoveCacheFolder(folder);
        return false;
    }
    // One time value serves both the info file and the cache's own record, which therefore agree.
    const int64_t now = CurrentCacheTime();
    WriteCacheEntryInfoFile(folder, files, now);
    if (Cache* cache = CurrentCache())
        cache->UpdateTimestamp(folder, now);
    return everything;
}

// True means a file may be listed at the path, newly written or kept. After false an empty or
// partial file may remain, which WriteCaches deletes.
bool ProceduralMaterialData::WriteCacheFile(const core::string& folder, const ProceduralOutputDesc& output,
                                            const SubstanceGeneratedOutput& generated) const
{
    using namespace proceduralcachefiles;
    const core::string path = FilePath(folder, output);
    // In these two upload states an existing file is kept without looking at its contents.
    if (IsExistingFile(path.c_str()) && (output.uploadState == kProceduralUploadBaked || output.uploadState == kProceduralUploadGenerated))
        return true;
    TextureFormat format = kTexFormatRGBA32;
    const int32_t mips = generated.mipCount != 0 ? generated.mipCount : CalculateMipMapCount3D(generated.width, generated.height, 1);
    // An unknown format gives size 0, which later prevents anything from being written.
    const uint32_t uncompressed = GetTextureFormatOfKitCode(generated.format, format)
                                      ? GetProceduralChainSize({generated.width, generated.height, mips, format})
                                      : 0;
    FileHandle file;
    if (folder.empty() || !file.Open(path.c_str(), kFileOpenWrite))
        return false;
    bool written = false;
    {
        Lz4Compressor compressor;
        const uint64_t bound = compressor.GetMaxCompressedSize(uncompressed);
        TemporaryBlock block;
        // Failure comes back as null and is reported below. At least 1 byte is requested, so an
        // empty bound is not mistaken for a failed allocation.
        block.memory = AllocateWithLabelEx(bound != 0 ? bound : 1, 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
        // Goes in as the block's capacity and comes back as the compressed size. When compression
        // is skipped it keeps the capacity, which is why the write below tests the source size and
        // pixels again.
        uint64_t compressed = bound;
        // The order matters: room is requested only after compression, for the real size. A block
        // of 1000 bytes asks for 1020 with its header.
        if (block.memory == nullptr)
            ErrorString(FormatString("Could not allocate %d bytes for cache data compression", int32_t(bound)).c_str());
        else if (uncompressed != 0 && generated.pixels != nullptr &&
                 !compressor.Compress(generated.pixels, uncompressed, block.memory, &compressed, 0))
            ErrorString("LZ4 compression failure during cache data compression");
        else if (Cache* cache = CurrentCache(); cache == nullptr || !cache->MakeSpace(int64_t(compressed) + kProceduralCacheHeaderBytes))
        {
            // No room: left uncached, silently.
        }
        else
        {
            ProceduralCacheHeader header;
            header.width = generated.width;
            header.height = generated.height;
            header.format = generated.format;
            header.secondFormat = generated.secondFormat;
            // Stored as given, so 0 stays 0; the parser expands it by the same calculation as
            // above and reaches the same chain size.
            header.mipCount = generated.mipCount;
            header.compressedSize = uint32_t(compressed);
            header.uncompressedSize = uncompressed;
            uint8_t bytes[kProceduralCacheHeaderBytes];
            WriteProceduralCacheHeader(header, bytes);
            // The chain stops at the first false term, so without pixels not even the header is
            // written, and a failed header is not followed by the block.
            written = uncompressed != 0 && compressed != 0 && generated.pixels != nullptr && file.Write(bytes, sizeof(bytes)) &&
                      file.Write(block.memory, compressed);
            if (!written)
                ErrorString("Error while writing compressed cache data");
        }
    }
    // Closed before the path is used again here and before the caller measures or deletes the
    // file.
    file.Close();
    SetNoBackupAttribute(path.c_str(), true);
    return written;
}

// Does its work once per material: after a successful pass the written flag makes later calls
// return at once.
void ProceduralMaterialData::WriteCaches(const std::map<int32_t, SubstanceGeneratedOutput>& generated, const std::set<uint32_t>& read)
{
    using namespace proceduralcachefiles;
    if (!UsesCache(*this) || (flags & kProceduralCacheWritten) != 0)
        return;
    const core::string folder = GetCacheFolder();
    if (folder.empty())
        return;
    std::vector<core::string> files;
    // Starts from the existing list, so files that were loaded and are skipped below stay listed.
    // If there is no info file the list starts empty.
    ReadCacheEntryInfoFile(folder, nullptr, &files);
    for (const auto& [generatedID, output] : generated)
    {
        // A C++17 lambda cannot capture a structured binding, so the key is copied into a plain
        // variable.
        const int32_t textureID = generatedID;
        const auto described = std::find_if(outputs.begin(), outputs.end(),
                                            [&](const ProceduralOutputDesc& desc) { return desc.textureInstanceID == textureID; });
        // Skips textures the material does not describe and outputs whose file was just read.
        if (described == outputs.end() || read.count(described->uid) != 0)
            continue;
        const core::string path = FilePath(folder, *described);
        if (!WriteCacheFile(folder, *described, output))
        {
            // Removes what a failed write left behind, along with any earlier entry for the same
            // path.
            DeletePath(path.c_str(), false);
            RemoveFromList(files, path);
        }
        else if (std::find(files.begin(), files.end(), path) == files.end())
            files.push_back(path);
    }
    // Returning here leaves the written flag clear, so a later call can try again.
    if (files.empty())
    {
        RemoveCacheFolder(folder);
        return;
    }
    // Registers every listed file with its present size, including those kept from before.
    if (Cache* cache = CurrentCache())
        for (const core::string& path : files)
            cache->AddEntry(path, int64_t(GetFileSizeOfPath(path.c_str())));
    WriteCacheEntryInfoFile(folder, files, CurrentCacheTime());
    flags |= kProceduralCacheWritten;
}

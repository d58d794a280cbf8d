// A downloaded bundle as the stream load takes it (AssetBundleLoadFromStreamAsyncOperation: the
// bytes fed in two chunks to the archive converter, which writes the bundle's archive into a
// folder of the in-memory file system, then FinishData, which finishes the conversion, checks the
// CRC the first four bytes name and opens the converted archive). A refused download is the
// load's result code: every input reads, and the digest holds the code, the converted size and,
// once the archive opened, the data folder's name length and every node's path, flags and size.
#include "Tests/Fuzz/FuzzHarness.h"

#include <cstring>

#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const bool s_FileSystem = (CreateFileSystem(), true);
    (void)s_FileSystem;
    uint32_t crc = 0;
    if (size >= 4)
    {
        std::memcpy(&crc, data, 4);
        data += 4;
        size -= 4;
    }
    // Half the inputs ask for no check, so the archives that pass it are reached too.
    if ((crc & 1) != 0)
        crc = 0;
    auto* load = new AssetBundleLoadFromStreamAsyncOperation("fuzz");
    load->SetExpectedCRC(crc);
    const size_t first = size / 2;
    if (load->FeedData(data, uint32_t(first)) && load->FeedData(data + first, uint32_t(size - first)))
        load->FinishData();
    AppendToDigest(digest, load->GetResult());
    AppendToDigest(digest, load->GetConvertedSize());
    if (load->HasArchiveReader())
    {
        AppendToDigest(digest, load->GetDataFolder().size());
        ArchiveStorageReader reader;
        if (reader.Open(JoinPath(load->GetDataFolder(), "__data").c_str(), 0) == 0)
        {
            for (const ArchiveNode& node : reader.GetNodes())
            {
                digest.append(node.path.c_str(), node.path.size() + 1);
                AppendToDigest(digest, node.flags);
                AppendToDigest(digest, node.size);
            }
            reader.CloseFile();
        }
    }
    load->Release();
    load->Release();
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)

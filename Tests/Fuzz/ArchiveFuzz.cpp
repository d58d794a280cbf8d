// An archive container opened as the file system mounts one (ArchiveStorageReader::Open on the
// file, as ArchiveFileSystem::MountArchive does: the header, the blocks info and the directory
// of every layout), then every node it lists read through the file the file system opens on a
// node (ArchiveReadFile), the first 256 KB of it, decompressing the blocks it spans. The bytes
// are written to a file of this process first. A refused open is the reader's answer code,
// which the mount reports: every input reads, and the digest holds the answer, each node's
// path, flags and size and what reading it gave.
#include "Tests/Fuzz/FuzzHarness.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "Runtime/Archive/ArchiveReadFile.h"
#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
constexpr uint64_t kMaxNodeRead = 256 * 1024;

// The file system the reader opens files through, made with the path on first use.
const std::string& ArchivePath()
{
    static const std::string path = (CreateFileSystem(), "/tmp/vorna-fuzz-archive-" + std::to_string(getpid()));
    return path;
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    const std::string& path = ArchivePath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    ArchiveStorageReader* reader = VORNA_NEW(ArchiveStorageReader, kMemFile)();
    const int opened = reader->Open(path.c_str(), 0);
    AppendToDigest(digest, opened);
    if (opened == 0)
    {
        std::vector<uint8_t> buffer;
        for (const ArchiveNode& node : reader->GetNodes())
        {
            digest.append(node.path.c_str(), node.path.size() + 1);
            AppendToDigest(digest, node.flags);
            AppendToDigest(digest, node.size);
            ArchiveReadFile nodeFile(reader, node);
            buffer.assign(size_t(std::min(node.size, kMaxNodeRead)), 0);
            uint64_t got = 0;
            const bool read = nodeFile.ReadAt(0, buffer.size(), buffer.data(), &got);
            if (got > buffer.size())
                std::abort();
            AppendToDigest(digest, read);
            digest.append(reinterpret_cast<const char*>(buffer.data()), size_t(got));
            nodeFile.Close();
        }
        reader->CloseFile();
    }
    reader->Release(kMemFile);
    std::remove(path.c_str());
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)

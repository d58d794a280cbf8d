// Sequential reads of a 64 MiB file through the handler chain and the read cacher, against
// read(2); memory-file writes and reads against memcpy.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileCacherRead.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/MemoryFile.h"
#include "Runtime/Files/MemoryFileSystem.h"

namespace
{
const size_t kFileSize = 64u << 20;
const size_t kChunk = 64u << 10;

FileSystemHandler* MakeArchiveStandIn(const char* mountPoint, const char*)
{
    return new MemoryFileSystem(mountPoint);
}

// One 64 MiB file in a fresh folder, the file system with a chain over the local disk,
// and the read thread; all torn down at exit.
struct Fixture
{
    std::string folder;
    std::string path;

    Fixture()
    {
        char pattern[] = "/tmp/vorna-files-bench-XXXXXX";
        folder = mkdtemp(pattern);
        path = folder + "/big.bin";
        std::vector<char> chunk(kChunk);
        for (size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = char(i * 31);
        const int file = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        for (size_t written = 0; written < kFileSize; written += chunk.size())
        {
            if (write(file, chunk.data(), chunk.size()) != ssize_t(chunk.size()))
                abort();
        }
        close(file);
        const std::string archive = folder + "/data.vorna3d";
        close(open(archive.c_str(), O_CREAT | O_WRONLY, 0644));
        CreateFileSystem();
        FileSystem::SetDataArchiveFactory(&MakeArchiveStandIn);
        GetFileSystem().MountDataArchive(folder.c_str(), archive.c_str());
        CreateAsyncReadManager();
    }
    ~Fixture()
    {
        DestroyAsyncReadManager();
        DestroyFileSystem();
        unlink(path.c_str());
        unlink((folder + "/data.vorna3d").c_str());
        rmdir(folder.c_str());
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_ReadSystemCall(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::vector<char> buffer(size_t(state.range(0)));
    for (auto _ : state)
    {
        const int file = open(fixture.path.c_str(), O_RDONLY);
        size_t total = 0;
        ssize_t got = 0;
        while ((got = read(file, buffer.data(), buffer.size())) > 0)
            total += size_t(got);
        close(file);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_ReadSystemCall)->Arg(kChunk)->Arg(FileCacherRead::kSerializedFileBlockSize)->Unit(benchmark::kMillisecond);

void BM_ReadThroughHandlerChain(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::vector<char> buffer(kChunk);
    for (auto _ : state)
    {
        FileAccessor file;
        file.OpenPath(fixture.path.c_str(), kFileOpenRead);
        uint64_t total = 0;
        uint64_t got = 0;
        while (file.Read(buffer.size(), buffer.data(), &got))
            total += got;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_ReadThroughHandlerChain)->Unit(benchmark::kMillisecond);

void BM_ReadThroughFileCacher(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    for (auto _ : state)
    {
        FileCacherRead cacher(fixture.path.c_str(), FileCacherRead::kSerializedFileBlockSize);
        const int32_t blocks = int32_t((kFileSize + cacher.GetBlockSize() - 1) / cacher.GetBlockSize());
        uint64_t checksum = 0;
        for (int32_t block = 0; block < blocks; ++block)
        {
            uint8_t* begin = nullptr;
            uint8_t* end = nullptr;
            cacher.LockBlock(block, &begin, &end);
            checksum += begin[0] + end[-1];
            cacher.UnlockBlock(block);
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_ReadThroughFileCacher)->Unit(benchmark::kMillisecond);

void BM_MemcpyBaseline(benchmark::State& state)
{
    std::vector<char> source(kChunk, 1);
    std::vector<char> destination(kFileSize);
    for (auto _ : state)
    {
        for (size_t at = 0; at < kFileSize; at += kChunk)
            memcpy(destination.data() + at, source.data(), kChunk);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);

// A memory file's blocks are new memory on every iteration; so is this buffer.
void BM_MemcpyIntoFreshBuffer(benchmark::State& state)
{
    std::vector<char> source(kChunk, 1);
    for (auto _ : state)
    {
        char* destination = static_cast<char*>(malloc(kFileSize));
        for (size_t at = 0; at < kFileSize; at += kChunk)
            memcpy(destination + at, source.data(), kChunk);
        benchmark::DoNotOptimize(destination);
        free(destination);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_MemcpyIntoFreshBuffer)->Unit(benchmark::kMillisecond);

void BM_MemoryFileWriteThenRead(benchmark::State& state)
{
    const bool read = state.range(0) != 0;
    std::vector<char> chunk(kChunk, 1);
    for (auto _ : state)
    {
        MemoryFile file(kMemFile, nullptr, kFileOpenReadWrite);
        uint64_t count = 0;
        for (size_t at = 0; at < kFileSize; at += kChunk)
            file.Write(kChunk, chunk.data(), &count);
        if (read)
        {
            file.Seek(0, kSeekBegin);
            for (size_t at = 0; at < kFileSize; at += kChunk)
                file.Read(kChunk, chunk.data(), &count);
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize) * (read ? 2 : 1));
}
BENCHMARK(BM_MemoryFileWriteThenRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}

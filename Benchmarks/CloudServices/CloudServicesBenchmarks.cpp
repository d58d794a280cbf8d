// The analytics main thread's cost per event: 10,000 QueueEvent calls (a record made, handed to
// the worker's queue and let go) against appending the same texts to a plain vector; and saving a
// block of 300 events as its archive folder against a plain save of the same folder. The queued
// appends run after each timed batch, untimed. The block's baseline is a plain save: the events'
// lines built, the folder made sure of, and the lines and the header each written to a file of
// their own and marked out of backups, as a block's save must (it once wrote the prebuilt lines
// to one file and nothing more). The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/CloudServices/CloudFileFlags.h"
#include "Runtime/CloudServices/CloudJobScheduler.h"
#include "Runtime/CloudServices/SessionArchive.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FolderUtility.h"
#include "Tests/Runtime/CloudServices/ManualCloudScheduler.h"

namespace
{
using namespace VornaEngine::CloudWebService;

const int kEvents = 10000;
const int kBlockEvents = 300;

const std::vector<core::string>& EventTexts()
{
    static const std::vector<core::string> s_Texts = [] {
        std::vector<core::string> texts;
        for (int i = 0; i < kEvents; ++i)
            texts.push_back(("{\"type\":\"custom\",\"name\":\"trick\",\"t\":" + std::to_string(1700000000000LL + i) +
                             ",\"custom_params\":{\"trick\":\"manual\",\"score\":" + std::to_string(i % 977) + "}}")
                                .c_str());
        return texts;
    }();
    return s_Texts;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The blocks go to the in-memory file system, so the untimed appends cost no disk.
const char kArchive[] = "mem:/cloud-benchmark";
}

static void BM_QueueTenThousandEvents(benchmark::State& state)
{
    if (!IsFileSystemCreated())
        CreateFileSystem();
    GetFileSystem().AcquireMemoryFileSystem();
    CreateDirectoryAtPath(kArchive);
    const std::vector<core::string>& texts = EventTexts();
    // Holds the jobs until the benchmark runs them, outside the measured time.
    ManualCloudScheduler jobs;
    SessionContainer sessions;
    sessions.Initialize(kArchive, jobs);
    sessions.StartSession("{\"sid\":1}", kBlockEvents, 300);
    auto queueAll = [&] {
        for (const core::string& text : texts)
        {
            EventRecord* event = EventRecord::Create(text, 0);
            sessions.QueueEvent(event);
            event->Release();
        }
    };
    double measured = 0.0, baseline = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        queueAll();
        measured += Seconds(start);
        state.PauseTiming();
        jobs.RunAll();
        const auto plainStart = std::chrono::steady_clock::now();
        std::vector<core::string> plain;
        for (const core::string& text : texts)
            plain.push_back(text);
        benchmark::DoNotOptimize(plain.data());
        baseline += Seconds(plainStart);
        state.ResumeTiming();
    }
    state.counters["speedup"] = baseline / measured;
    sessions.Shutdown();
    DeleteFileOrDirectory(kArchive);
    GetFileSystem().ReleaseMemoryFileSystem();
}
BENCHMARK(BM_QueueTenThousandEvents)->Unit(benchmark::kMillisecond);

static void BM_SaveABlockOfThreeHundredEvents(benchmark::State& state)
{
    if (!IsFileSystemCreated())
        CreateFileSystem();
    const core::string root = CreateTemporaryCacheDirectory("/tmp/vorna-cloud-benchmark-", 10);
    const std::vector<core::string>& texts = EventTexts();
    DataBlock block;
    block.m_Root = root;
    block.m_Header = "{\"sid\":1}";
    for (int i = 0; i < kBlockEvents; ++i)
    {
        EventRecord* event = EventRecord::Create(texts[size_t(i)], 0);
        block.Append(event);
        event->Release();
    }
    const core::string plainFolder = root + "/plain";
    const core::string plainEvents = plainFolder + "/e", plainHeader = plainFolder + "/s";
    auto plainSave = [&] {
        core::string lines;
        for (int i = 0; i < kBlockEvents; ++i)
        {
            lines += texts[size_t(i)];
            lines += "\n";
        }
        bool written = CreateDirectoryAtPath(plainFolder.c_str()) && WriteBytesToFile(lines.data(), lines.size(), plainEvents.c_str()) &&
                       WriteBytesToFile(block.m_Header.data(), block.m_Header.size(), plainHeader.c_str());
        written = written && SetFileFlags(plainEvents.c_str(), kExcludedFromBackupFlags, kExcludedFromBackupFlags);
        written = written && SetFileFlags(plainHeader.c_str(), kExcludedFromBackupFlags, kExcludedFromBackupFlags);
        return written;
    };
    double measured = 0.0, baseline = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(block.Save());
        measured += Seconds(start);
        state.PauseTiming();
        const auto plainStart = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(plainSave());
        baseline += Seconds(plainStart);
        state.ResumeTiming();
    }
    state.counters["speedup"] = baseline / measured;
    block.DeleteFolder(block.m_Folder);
    DeleteFileOrDirectory(root.c_str());
}
BENCHMARK(BM_SaveABlockOfThreeHundredEvents)->Unit(benchmark::kMicrosecond);

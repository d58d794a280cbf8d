#include "Tests/Fuzz/FuzzHarness.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/LiveHeapForTests.h"

namespace
{
std::atomic<int32_t> s_ErrorRecords{0};

void CountErrors(const char*, const char*, LogType type, bool)
{
    if (type == kLogTypeError || type == kLogTypeAssert || type == kLogTypeException)
        ++s_ErrorRecords;
}

// Millions of inputs log millions of records: the console would be most of the run's time.
bool QuietConsole(int, const char*, va_list) { return false; }

} // namespace

void FailFuzzInvariant(const char* what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

void InitializeFuzzEngine()
{
    Thread::InitMainThreadID();
    InitializeThreadTempAllocator();
    RunInitCleanupPairs();
    RegisterLogMessageCallback(&CountErrors);
    if (std::getenv("VORNA_FUZZ_VERBOSE") == nullptr)
        SetPrintConsoleHook(&QuietConsole);
}

int32_t CountFuzzErrorRecords()
{
    return s_ErrorRecords;
}

int RunFuzzRead(const uint8_t* data, size_t size, FuzzRead read)
{
    s_ErrorRecords = 0;
    std::string first;
    const bool firstRead = read(data, size, first);
    if (!firstRead && s_ErrorRecords == 0)
        FailFuzzInvariant("a failed read logged no error");

    const LiveHeap before = ReadLiveHeap();
    std::string second;
    const bool secondRead = read(data, size, second);
    const LiveHeap after = ReadLiveHeap();
    if (secondRead != firstRead)
        FailFuzzInvariant("the same input read once and failed once");
    if (second != first)
    {
        // Where the two results part, to tell what differed.
        const size_t at = size_t(std::mismatch(first.begin(), first.end(), second.begin(), second.end()).first - first.begin());
        std::fprintf(stderr, "results of %zu and %zu bytes differ from byte %zu:\n", first.size(), second.size(), at);
        for (const std::string* result : {&first, &second})
        {
            for (size_t i = at > 16 ? at - 16 : 0; i < std::min(result->size(), at + 32); ++i)
                std::fprintf(stderr, "%02x", uint8_t((*result)[i]));
            std::fprintf(stderr, "\n");
        }
        FailFuzzInvariant("the same input read into two different results");
    }
    // Fewer allocations or bytes is an allocator giving back what it kept (the temporary
    // allocator's blocks; the managed heap's cached small blocks, which a string takes and then
    // frees to the memory manager), not something the read made. As many allocations holding
    // more bytes can be a table the engine keeps reaching its next size (the object map after
    // enough reads); that read is repeated, and only a repeat that grows again counts.
    LiveHeap start = before;
    LiveHeap end = after;
    if (end.allocations == start.allocations && end.bytes > start.bytes)
    {
        start = end;
        std::string third;
        read(data, size, third);
        end = ReadLiveHeap();
    }
    if (end.allocations > start.allocations || end.bytes > start.bytes)
    {
        std::fprintf(stderr, "live allocations %lld -> %lld, bytes %llu -> %llu\n", static_cast<long long>(start.allocations),
                     static_cast<long long>(end.allocations), static_cast<unsigned long long>(start.bytes),
                     static_cast<unsigned long long>(end.bytes));
        FailFuzzInvariant("the read left memory behind");
    }
    return 0;
}

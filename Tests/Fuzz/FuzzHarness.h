// The half every fuzz target shares. A target is one read: the engine's own entry point on a
// buffer, called as the engine calls it on a file's bytes, that answers whether the input read
// and, when it did, a digest of what it made. VORNA_FUZZ_READ(read) turns it into libFuzzer's
// entry points, which bring the engine's threads, memory manager and init/clean-up registry up
// once, keep the console quiet, and then check every input beyond "no crash":
//  - it is read twice, with the same answer and the same digest both times;
//  - a read that fails logs an error record through the engine's log the first time;
//  - the second read leaves the memory manager with no more live allocations and no more bytes
//    than it found (the first may set up what lasts, as a first use does);
// and abort otherwise. Crashes, sanitizer reports and hangs (libFuzzer's -timeout) fail by
// themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

using FuzzRead = bool (*)(const uint8_t* data, size_t size, std::string& digest);

void InitializeFuzzEngine();
int RunFuzzRead(const uint8_t* data, size_t size, FuzzRead read);
// Reports what a target found broken, and aborts (the input becomes a finding).
[[noreturn]] void FailFuzzInvariant(const char* what);
// Error records logged since the current input's first read began.
int32_t CountFuzzErrorRecords();

// Appends a value's bytes to a digest.
template <typename T>
void AppendToDigest(std::string& digest, const T& value)
{
    digest.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

#define VORNA_FUZZ_READ(read)                                                                                            \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                                                                   \
    {                                                                                                                    \
        InitializeFuzzEngine();                                                                                          \
        return 0;                                                                                                        \
    }                                                                                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return RunFuzzRead(data, size, read); }

// A sound opened from memory (SoundFuzzing.h).
#include "Platform/FMOD/FMODSoundReader.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/SoundFuzzing.h"

namespace
{
// The opener is a plain function pointer with no context argument, so Read leaves the input here
// for Open. The pointer is borrowed: the bytes must stay alive until ReadFuzzedSound returns.
const uint8_t* s_Data = nullptr;
size_t s_Size = 0;

FMOD::Result Open(uint32_t mode, FMOD::SoundContents& contents)
{
    static FMOD::System system;
    FMOD::SoundOpenRequest request;
    request.mode = mode | FMOD::kModeOpenMemory;
    // Each open gets its own reader, because ReadFuzzedSound may open the same bytes twice.
    request.reader = VORNA_NEW(FMOD::SoundReader, kMemFMOD)();
    request.reader->OpenMemory(s_Data, 0, uint32_t(s_Size));
    return FMOD::OpenSoundContents(&system, request, &contents);
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    s_Data = data;
    s_Size = size;
    return ReadFuzzedSound(&Open, digest);
}
} // namespace

VORNA_FUZZ_READ(Read)

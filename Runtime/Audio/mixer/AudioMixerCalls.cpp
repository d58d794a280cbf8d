/*
 * Reports failed sound-layer calls, finds names in packed buffers and allocates zeroed arrays.
 */
#include "Runtime/Audio/mixer/AudioMixerCalls.h"

#include <cstring>

#include "Runtime/Utilities/Logging.h"

FMOD::Result PrintFailedMixerCall(FMOD::Result result, const char* sourcePath, int line)
{
    const char* fromRoot = std::strstr(sourcePath, "Runtime/");
    PrintConsole("FMOD error in %s line %d: code=%s (%d)\n", fromRoot ? fromRoot : sourcePath, line, FMOD::GetErrorText(result), result);
    return result;
}

const char* FindNameInBuffer(const char* buffer, uint32_t size, uint32_t index)
{
    if (!buffer)
        return nullptr;
    uint32_t at = 0;
    // For the names "AB" and "C" in 5 bytes, index 1 lands on offset 3, and index 2 reaches offset
    // 5 and gives null.
    for (uint32_t i = 0; i < index && at < size; ++i)
    {
        while (at < size && buffer[at] != 0)
            ++at;
        ++at;
    }
    if (at >= size || !std::memchr(buffer + at, 0, size - at))
        return nullptr;
    return buffer + at;
}

void* AllocateMixerArray(Kinetra::memory::Allocator& allocator, size_t count, size_t size, size_t alignment)
{
    // Null also stands for an empty array, so only with a nonzero count does it mean a failed
    // allocation.
    if (count == 0)
        return nullptr;
    void* memory = allocator.Allocate(count * size, alignment);
    if (memory)
        std::memset(memory, 0, count * size);
    return memory;
}

/*
 * Hashes a type's signature text, without its terminating zero, into a tag.
 */
#include "Runtime/Audio/sound/SoundUserData.h"

#include <cstring>

#include <zlib.h>

uint32_t SoundUserDataGeneric::ComputeTag(const char* text)
{
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(text), uInt(std::strlen(text))));
}

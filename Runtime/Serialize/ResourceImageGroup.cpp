/*
 * Loads a file whole into one 16-byte aligned block that the image owns and frees. An empty or
 * over-4-GiB file, a failed allocation and a failed read all end alike: null data and size 0.
 */
#include "Runtime/Serialize/ResourceImageGroup.h"

#include "Runtime/Files/FileOperations.h"
#include "Runtime/Memory/Allocation.h"

ResourceFileImage::ResourceFileImage(const char* path)
{
    const uint64_t size = GetFileSizeOfPath(path);
    if (size == 0 || size > 0xFFFFFFFFu)
        return;
    m_Data = static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(kMemResource, size, 16));
    if (m_Data == nullptr)
        return;
    m_Size = uint32_t(size);
    if (!ReadFromFileAt(path, m_Data, 0, size))
    {
        VORNA_FREE(kMemResource, m_Data);
        m_Data = nullptr;
        m_Size = 0;
    }
}

ResourceFileImage::~ResourceFileImage()
{
    if (m_Data != nullptr)
        VORNA_FREE(kMemResource, m_Data);
}

/*
 * Loads and saves a four-byte-per-texel image as nested chunks, and owns the texel memory through
 * the kit's allocator. Read walks the headers in file order and stops at the first mismatch; it
 * allocates through Create only once the announced sizes agree. Create and Read both start with
 * Release, so a failed call leaves the object empty rather than holding its former image.
 */
#include "Platform/GIKit/GeoRGBXTexture.h"

#include <cstring>

#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/GeoStream.h"

namespace Geo
{
namespace
{
constexpr char kForm[4] = {'F', 'O', 'R', 'M'};
constexpr char kFormType[4] = {'R', 'T', 'E', 'X'};
constexpr char kVers[4] = {'V', 'E', 'R', 'S'};
constexpr char kBody[4] = {'B', 'O', 'D', 'Y'};
constexpr uint32_t kBodyHeader = 16;

// Fails on a short read or another identifier; size is set only when the identifier matches.
bool ReadChunkHeader(IGeoStream& stream, const char (&expected)[4], uint32_t& size)
{
    char id[4];
    return stream.Read(id, 1, 4) == 4 && std::memcmp(id, expected, 4) == 0 && stream.ReadValue(size);
}

void WriteChunkHeader(IGeoStream& stream, const char (&id)[4], uint32_t size)
{
    stream.Write(id, 1, 4);
    stream.WriteValue(size);
}
} // namespace

bool GeoRGBXTexture::Create(int32_t width, int32_t height)
{
    Release();
    // The product is taken in 64 bits so it cannot wrap. The cap of 2^28 texels keeps the texel
    // bytes within 2^30, which the 32-bit sizes in Write rely on.
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > (1ull << 28))
        return false;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    m_Texels = static_cast<uint8_t*>(GEO_ALIGNED_MALLOC(bytes, 16, "GeoRGBXTexture"));
    if (m_Texels == nullptr)
        return false;
    std::memset(m_Texels, 0, bytes);
    m_Width = width;
    m_Height = height;
    return true;
}

bool GeoRGBXTexture::Read(IGeoStream& stream, int32_t version)
{
    Release();
    uint32_t formSize = 0, versSize = 0, storedVersion = 0, bodySize = 0;
    char formType[4];
    if (!ReadChunkHeader(stream, kForm, formSize) || stream.Read(formType, 1, 4) != 4 || std::memcmp(formType, kFormType, 4) != 0)
        return false;
    if (!ReadChunkHeader(stream, kVers, versSize) || versSize != 4 || !stream.ReadValue(storedVersion))
        return false;
    if (version != -1 && storedVersion != uint32_t(version))
        return false;
    // A body shorter than its own 16-byte header is refused here, so the subtractions of
    // kBodyHeader below cannot wrap.
    if (!ReadChunkHeader(stream, kBody, bodySize) || bodySize < kBodyHeader)
        return false;
    int32_t width = 0, height = 0;
    uint32_t value0 = 0, value1 = 0;
    if (!stream.ReadValue(width) || !stream.ReadValue(height) || !stream.ReadValue(value0) || !stream.ReadValue(value1))
        return false;
    // The body holds exactly the texels it announces, and they are all there.
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) * 4 != uint64_t(bodySize) - kBodyHeader ||
        !StreamHasBytes(stream, int64_t(bodySize) - kBodyHeader) || !Create(width, height))
        return false;
    if (stream.Read(m_Texels, 4, size_t(width) * size_t(height)) != size_t(width) * size_t(height) || !stream.IsOk())
    {
        Release();
        return false;
    }
    // Stored last, because Create calls Release, which zeroes both values.
    m_Value0 = value0;
    m_Value1 = value1;
    return true;
}

bool GeoRGBXTexture::Write(IGeoStream& stream) const
{
    const uint32_t texelBytes = uint32_t(m_Width) * uint32_t(m_Height) * 4;
    const uint32_t bodySize = kBodyHeader + texelBytes;
    // The FORM size covers the form type (4), the VERS header (8) and version (4), the BODY header
    // (8) and the body. A 2 x 2 image has 16 texel bytes, so a body of 32 and a FORM size of 56.
    WriteChunkHeader(stream, kForm, 4 + 8 + 4 + 8 + bodySize);
    stream.Write(kFormType, 1, 4);
    WriteChunkHeader(stream, kVers, 4);
    stream.WriteValue(uint32_t(kVersion));
    WriteChunkHeader(stream, kBody, bodySize);
    stream.WriteValue(m_Width);
    stream.WriteValue(m_Height);
    stream.WriteValue(m_Value0);
    stream.WriteValue(m_Value1);
    // An empty image has no texel memory and is written as a header-only body, which Read refuses
    // because its width and height are 0.
    if (texelBytes != 0)
        stream.Write(m_Texels, 4, size_t(m_Width) * size_t(m_Height));
    return stream.IsOk();
}

void GeoRGBXTexture::Release()
{
    // Freeing null does nothing, so Release may run repeatedly or on an object that never held an
    // image.
    GEO_ALIGNED_FREE(m_Texels, "GeoRGBXTexture");
    m_Texels = nullptr;
    m_Width = m_Height = 0;
    m_Value0 = m_Value1 = 0;
}
} // namespace Geo

// An image of four bytes per texel in the kit's chunked file: a "FORM" chunk of form type "RTEX"
// holding a "VERS" chunk (one u32, the version) and a "BODY" chunk (width, height, the two further
// values, then the texels, rows from the top). Each chunk is a four-byte identifier, a u32 size
// and that many bytes of content.
#pragma once

#include <cstdint>

namespace Geo
{
class IGeoStream;

class GeoRGBXTexture
{
public:
    enum : uint32_t
    {
        kVersion = 1,
    };

    GeoRGBXTexture() = default;
    ~GeoRGBXTexture() { Release(); }
    GeoRGBXTexture(const GeoRGBXTexture&) = delete;
    GeoRGBXTexture& operator=(const GeoRGBXTexture&) = delete;

    // width x height texels, zero; false when the memory cannot be had or the size is not positive.
    bool Create(int32_t width, int32_t height);
    // Any version with -1, else only that one. False (nothing held) for a damaged file.
    bool Read(IGeoStream& stream, int32_t version);
    bool Write(IGeoStream& stream) const;
    void Release();

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    uint8_t* GetTexels() { return m_Texels; }
    const uint8_t* GetTexels() const { return m_Texels; }
    uint32_t m_Value0 = 0;
    uint32_t m_Value1 = 0;

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    uint8_t* m_Texels = nullptr;
};
} // namespace Geo

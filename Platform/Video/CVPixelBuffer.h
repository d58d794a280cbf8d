// A frame's pixels in memory: 32-bit BGRA rows of a width and height, with the graphics API it
// was made compatible with (a hint the texture caches read).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CVPixelBuffer
{
public:
    enum Compatibility { kCompatibleWithGLES = 1, kCompatibleWithMetal = 2 };

    // Null for an empty or too large size (above 8192 on a side).
    static std::shared_ptr<CVPixelBuffer> Create(uint32_t width, uint32_t height, uint32_t compatibility = 0);

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    size_t GetBytesPerRow() const { return size_t(m_Width) * 4; }
    uint8_t* GetBaseAddress() { return m_Pixels.data(); }
    const uint8_t* GetBaseAddress() const { return m_Pixels.data(); }
    uint32_t GetCompatibility() const { return m_Compatibility; }

    static constexpr uint32_t kMaxSide = 8192;

private:
    CVPixelBuffer() = default;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_Compatibility = 0;
    std::vector<uint8_t> m_Pixels;
};

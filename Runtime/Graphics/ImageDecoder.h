// PNG and JPEG decoding over a pull-style input: the decoder asks its read function for bytes as
// it needs them. Errors inside the libraries come back through their jump handlers: the decoder
// is then marked failed with width and height 0 and its library objects released, and callers
// take their fallback. Library messages go to the engine's log.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/EngineString.h"

// Delivers up to count bytes into destination and answers how many it delivered.
using ImageDecoderReadFunction = size_t (*)(void* stream, void* destination, size_t count);

class ImageDecoder
{
public:
    ImageDecoder() = default;
    virtual ~ImageDecoder() = default;
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Stores the input and reads the header.
    virtual void SetInput(void* stream, ImageDecoderReadFunction read);
    virtual void ReadHeader() = 0;
    // Width x height pixels of the format into rows rowBytes apart; flip bit 0 writes the first
    // decoded row to the last row. Nothing after a failure; a refused format fails.
    virtual void ReadPixels(uint8_t* pixels, size_t rowBytes, uint32_t flip, TextureFormat format) = 0;

    // A memory range as the input (the range must outlive the decoder); no bytes fail at once.
    void InitFromMemory(const uint8_t* bytes, size_t length);

    bool HasFailed() const { return m_Failed; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    // The library's message of the last failure.
    const core::string& GetErrorText() const { return m_ErrorText; }

    // For the library callbacks.
    size_t Read(void* destination, size_t count) { return m_Read != nullptr ? m_Read(m_Stream, destination, count) : 0; }
    void RecordError(const char* text);

protected:
    void MarkFailed();

    bool m_Failed = false;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    void* m_Stream = nullptr;
    ImageDecoderReadFunction m_Read = nullptr;
    core::string m_ErrorText;

private:
    struct MemoryRange
    {
        const uint8_t* position;
        size_t remaining;
    };
    static size_t ReadFromMemory(void* stream, void* destination, size_t count);
    MemoryRange m_Memory = {nullptr, 0};
};

// libpng beneath; formats RGBA32, ARGB32 and BGRA32.
class PngDecoder : public ImageDecoder
{
public:
    PngDecoder() = default;
    ~PngDecoder() override;

    void ReadHeader() override;
    void ReadPixels(uint8_t* pixels, size_t rowBytes, uint32_t flip, TextureFormat format) override;
    // Strict (the library's checks) unless cleared: then CRC errors are accepted silently.
    void SetStrictChecksums(bool strict) { m_StrictChecksums = strict; }

private:
    void ReleaseLibraryObjects();

    void* m_PngRead = nullptr;
    void* m_PngInfo = nullptr;
    bool m_StrictChecksums = true;
};

// libjpeg-turbo beneath; formats RGB24, RGBA32, ARGB32, BGR24 and BGRA32.
class JpegDecoder : public ImageDecoder
{
public:
    JpegDecoder() = default;
    ~JpegDecoder() override;

    void ReadHeader() override;
    void ReadPixels(uint8_t* pixels, size_t rowBytes, uint32_t flip, TextureFormat format) override;

    struct State;

private:
    void ReleaseLibraryObjects();

    State* m_State = nullptr;
};

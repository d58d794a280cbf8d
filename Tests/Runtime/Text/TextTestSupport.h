// What the text tests share: the classes brought up once, a device that mirrors the font
// texture's region updates in memory, a fixture that installs it and makes dynamic fonts, and
// a capture of the engine's log.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextGeneratorSeam.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/ProducedObjectsForTests.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

class Texture2D;

// The classes the text tests use (core, graphics, shaders, meshes, transforms, cameras and
// renderers, fonts, text meshes and GUI elements), registered but not started.
void InvokeTextClassRegistrations();

class FontTestDevice : public RecordingGfxDevice
{
public:
    struct Mirror
    {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> bytes;
    };
    std::map<TextureID, Mirror> textures;
    int32_t regionUpdates = 0;
    int32_t fullUploads = 0;
    // A region that reaches outside its texture (never expected).
    int32_t outsideWrites = 0;

    void CreateTexture2DWithData(TextureID texture, const void* data, uint32_t size, int32_t width, int32_t height,
                                 GfxTextureFormat format, int32_t mipCount, GfxTextureUploadFlags flags) override;
    void UpdateTextureRegion2D(TextureID texture, int32_t mip, int32_t x, int32_t y, int32_t width, int32_t height,
                               const void* data, uint32_t size, GfxTextureFormat format) override;
};

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& Messages() const { return m_Messages; }
    int32_t Count(const std::string& text) const;

private:
    static void OnLog(const char* message, const char*, LogType, bool);
    static bool OnConsole(int, const char*, va_list);
    std::vector<std::string> m_Messages;
};

class FontTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    template<class T>
    T* NewObject()
    {
        return ProduceObjectForTests<T>(m_Objects);
    }
    // A dynamic font with a fresh texture, not yet awake.
    Font* NewDynamicFont(int32_t fontSize = 16);
    Texture2D* FontTexture(const Font& font) const;
    const FontTestDevice::Mirror& DeviceTexture(const Font& font);
    // Sets m_Font to a 16-pixel dynamic font with a fresh texture whose codes not given glyphs
    // otherwise get hand-made 8 x 10 ones: ascent 12, descent -4 (one line of size S is S high),
    // line spacing 18.
    void MakeHandMadeFont();

    Font* m_Font = nullptr;
    FontTestDevice m_Device;
    GfxDevice* m_Previous = nullptr;
    TextGeneratorSeam m_PreviousSeam;
    std::vector<Object*> m_Objects;
};

// A font test on a 200 x 100 screen with a 16-pixel dynamic font of hand-made 8 x 10 glyphs:
// ascent 12, descent -4, line spacing 18, one pixel a unit. TearDown takes the screen down.
class ScreenFontTest : public FontTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// UTF-16 units of an ASCII text.
std::vector<uint16_t> Utf16(const char* text);

// Hand-made glyphs below GetCharacterBitmap: each code gets the box set here (blank when not
// set), coverage 255 inside, advance width + 1.
struct HandMadeGlyph
{
    int32_t width;
    int32_t rows;
};
void SetHandMadeGlyphs(const std::map<int32_t, HandMadeGlyph>& glyphs);
// Every code not in the table gets this box (0 x 0 for none).
void SetHandMadeDefaultGlyph(HandMadeGlyph glyph);
int32_t HandMadeRasterCount();

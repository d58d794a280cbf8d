#include "Tests/DrawingClassesForTests.h"
#include "TextTestSupport.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Text/GUILayer.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/Text/GUITexture.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Text/TextGeneratorSeam.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/ScreenForTests.h"

namespace texttestsupport
{
std::map<int32_t, HandMadeGlyph> s_Glyphs;
HandMadeGlyph s_DefaultGlyph = {0, 0};
// The bitmap handed to the font points into this buffer, so its bytes hold until the next
// rasterization refills it.
std::vector<uint8_t> s_Coverage;
// TearDown leaves this count alone, so a test should compare two readings, not expect it to start
// at zero.
int32_t s_RasterCount = 0;
LogCapture* s_Capture = nullptr;

// Returns false for a box without area, whose bytes stay null, though the metrics are filled in
// and the call is counted either way.
bool RasterizeHandMade(Font&, int32_t code, int32_t, float, int32_t, TextRenderingPrivate::GlyphBitmap& bitmap)
{
    ++s_RasterCount;
    auto found = s_Glyphs.find(code);
    const HandMadeGlyph glyph = found != s_Glyphs.end() ? found->second : s_DefaultGlyph;
    bitmap.width = glyph.width;
    bitmap.rows = glyph.rows;
    bitmap.pitch = glyph.width;
    s_Coverage.assign(size_t(glyph.width) * size_t(glyph.rows), 255);
    bitmap.bytes = s_Coverage.empty() ? nullptr : s_Coverage.data();
    // An 8 x 10 box gives (0, 10, 8, -10) with an advance of 9: the rectangle starts at its top
    // edge and its height runs downwards.
    bitmap.vert = Rectf(0.0f, float(glyph.rows), float(glyph.width), -float(glyph.rows));
    bitmap.advance = float(glyph.width + 1);
    return bitmap.bytes != nullptr;
}
}

void InvokeTextClassRegistrations()
{
    RegisterDrawingClassesForTests();
    Font::StaticRegisterClassID();
    TextMesh::StaticRegisterClassID();
    GUILayer::StaticRegisterClassID();
    GUIText::StaticRegisterClassID();
    GUITexture::StaticRegisterClassID();
}

void FontTestDevice::CreateTexture2DWithData(TextureID texture, const void* data, uint32_t size, int32_t width, int32_t height,
                                             GfxTextureFormat, int32_t, GfxTextureUploadFlags)
{
    ++fullUploads;
    Mirror& mirror = textures[texture];
    mirror.width = width;
    mirror.height = height;
    // Zeroed first, one byte a texel, so texels stay 0 when data is null or shorter than width x
    // height.
    mirror.bytes.assign(size_t(width) * size_t(height), 0);
    if (data != nullptr)
        std::memcpy(mirror.bytes.data(), data, std::min<size_t>(size, mirror.bytes.size()));
}

void FontTestDevice::UpdateTextureRegion2D(TextureID texture, int32_t, int32_t x, int32_t y, int32_t width, int32_t height,
                                           const void* data, uint32_t, GfxTextureFormat)
{
    ++regionUpdates;
    Mirror& mirror = textures[texture];
    // A texture that was never uploaded gets a fresh 0 x 0 mirror above, so a region with any area
    // counts as outside. The early return keeps the copy below within the mirror's bytes.
    if (x < 0 || y < 0 || x + width > mirror.width || y + height > mirror.height)
    {
        ++outsideWrites;
        return;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // Source rows are packed at the region's width while mirror rows are a whole texture width
    // apart, so each row is copied by itself.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(mirror.bytes.data() + size_t(y + row) * size_t(mirror.width) + size_t(x), bytes + size_t(row) * size_t(width),
                    size_t(width));
}

LogCapture::LogCapture()
{
    // Set before the callback is registered so that no message finds it null. There is one pointer
    // for all captures, so two must not be alive at once: the later takes over the messages and
    // either destructor clears it.
    texttestsupport::s_Capture = this;
    RegisterLogMessageCallback(&OnLog);
    SetPrintConsoleHook(&OnConsole);
}

LogCapture::~LogCapture()
{
    SetPrintConsoleHook(nullptr);
    UnregisterLogMessageCallback(&OnLog);
    texttestsupport::s_Capture = nullptr;
}

int32_t LogCapture::Count(const std::string& text) const
{
    int32_t count = 0;
    for (const std::string& message : m_Messages)
        count += message == text ? 1 : 0;
    return count;
}

void LogCapture::OnLog(const char* message, const char*, LogType, bool)
{
    if (texttestsupport::s_Capture != nullptr)
        texttestsupport::s_Capture->m_Messages.push_back(message);
}

bool LogCapture::OnConsole(int, const char*, va_list)
{
    return false;
}

void FontTest::SetUp()
{
    m_Previous = CurrentGfxDeviceUnchecked();
    m_PreviousSeam = GetTextGeneratorSeam();
    InstallGfxDevice(&m_Device);
    DeviceCapabilities& caps = m_Device.MutableCaps();
    caps.npotSupport = 2;
    caps.maxTextureSize = 4096;
    caps.textureFormatSupported[kTexFormatAlpha8] = true;
    ClearLogMessageOnce();
}

void FontTest::TearDown()
{
    // Goes from the back of the list while the test device is still installed; the earlier device
    // returns in the last step.
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        DestroySingleObject(*object);
    m_Objects.clear();
    SetGlyphRasterizerHook(nullptr);
    SetTextGeneratorSeam(m_PreviousSeam);
    texttestsupport::s_Glyphs.clear();
    texttestsupport::s_DefaultGlyph = {0, 0};
    InstallGfxDevice(m_Previous);
}

namespace
{
// The screen class takes the addresses of these two as template arguments, so they must have
// static storage, not be locals.
constexpr int32_t kScreenFontScreenWidth = 200;
constexpr int32_t kScreenFontScreenHeight = 100;
}

void ScreenFontTest::SetUp()
{
    FontTest::SetUp();
    SetScreenManagerFactory(&ScreenForTests<&kScreenFontScreenWidth, &kScreenFontScreenHeight>::Make);
    CreateScreenManager();
    // A failed ASSERT leaves just the function it stands in; this wrapper stops SetUp as well,
    // before m_Font is used.
    ASSERT_NO_FATAL_FAILURE(MakeHandMadeFont());
    m_Font->m_PixelScale = 1.0f;
}

void FontTest::MakeHandMadeFont()
{
    SetHandMadeDefaultGlyph({8, 10});
    m_Font = NewDynamicFont(16);
    ASSERT_TRUE(m_Font->ResetCachedTexture());
    m_Font->m_Ascent = 12.0f;
    m_Font->m_Descent = -4.0f;
    m_Font->m_LineSpacing = 18.0f;
}

void ScreenFontTest::TearDown()
{
    DestroyScreenManager();
    SetScreenManagerFactory(nullptr);
    FontTest::TearDown();
}

Font* FontTest::NewDynamicFont(int32_t fontSize)
{
    // The texture comes first because the font refers to it by instance ID.
    Texture2D* texture = NewObject<Texture2D>();
    Font* font = NewObject<Font>();
    font->m_ConvertCase = Font::kDynamicConvertCase;
    font->m_FontSize = fontSize;
    font->m_Texture = PPtr<Texture>(texture->GetInstanceID());
    return font;
}

Texture2D* FontTest::FontTexture(const Font& font) const
{
    return PPtr<Texture2D>(font.m_Texture.GetInstanceID()).Get();
}

// Looks up with operator[], so a texture that was never uploaded comes back as an empty 0 x 0
// mirror, not as an error.
const FontTestDevice::Mirror& FontTest::DeviceTexture(const Font& font)
{
    return m_Device.textures[FontTexture(font)->GetTextureID()];
}

std::vector<uint16_t> Utf16(const char* text)
{
    std::vector<uint16_t> units;
    // The step through uint8_t stops sign extension where char is signed: byte 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (const char* c = text; *c != 0; ++c)
        units.push_back(uint16_t(uint8_t(*c)));
    return units;
}

// Replaces the whole table, so glyphs from an earlier call are gone unless given again.
void SetHandMadeGlyphs(const std::map<int32_t, HandMadeGlyph>& glyphs)
{
    texttestsupport::s_Glyphs = glyphs;
    SetGlyphRasterizerHook(&texttestsupport::RasterizeHandMade);
}

void SetHandMadeDefaultGlyph(HandMadeGlyph glyph)
{
    texttestsupport::s_DefaultGlyph = glyph;
    SetGlyphRasterizerHook(&texttestsupport::RasterizeHandMade);
}

int32_t HandMadeRasterCount()
{
    return texttestsupport::s_RasterCount;
}

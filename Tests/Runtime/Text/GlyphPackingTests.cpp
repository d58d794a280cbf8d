// The dynamic glyph cache with hand-made bitmaps: placement, uv rectangles, what enters the
// texture, growth and rebuild with one notification, and the maximum-size failure.
#include <gtest/gtest.h>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Text/TextFormatStack.h"
#include "Runtime/Text/TextGeneratorSeam.h"
#include "TextTestSupport.h"

namespace
{
int32_t s_Flushes = 0;
int32_t s_MeshRebuilds = 0;

class GlyphPacking : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        s_Flushes = 0;
        s_MeshRebuilds = 0;
        TextGeneratorSeam seam;
        seam.flushGeneratorCache = [] { ++s_Flushes; };
        seam.applyAllTextMeshes = [] { ++s_MeshRebuilds; };
        SetTextGeneratorSeam(seam);
    }

    // A dynamic font of size 16 whose texture is ready (256 x 256, cells of 128).
    Font* ReadyFont()
    {
        Font* font = NewDynamicFont(16);
        EXPECT_TRUE(font->ResetCachedTexture());
        return font;
    }

    // The codes first .. first + count - 1 requested as one text.
    static bool Request(Font& font, int32_t first, int32_t count, int32_t size = 0)
    {
        std::vector<uint16_t> text;
        for (int32_t i = 0; i < count; ++i)
            text.push_back(uint16_t(first + i));
        return font.CacheFontForText(text.data(), int32_t(text.size()), size, 0, nullptr, 1.0f);
    }

    static void SetBoxes(int32_t first, int32_t count, HandMadeGlyph glyph, std::map<int32_t, HandMadeGlyph>& glyphs)
    {
        for (int32_t i = 0; i < count; ++i)
            glyphs[first + i] = glyph;
    }

    // Fills the 256 x 256 texture exactly: 64 glyphs of 30 x 30 (boxes of 32 in cells of 128).
    static void FillTexture(Font& font, std::map<int32_t, HandMadeGlyph>& glyphs)
    {
        SetBoxes(100, 64, {30, 30}, glyphs);
        SetHandMadeGlyphs(glyphs);
        ASSERT_TRUE(Request(font, 100, 64));
        ASSERT_EQ(64u, font.GetCharacterRects().size());
        ASSERT_EQ(256u, font.GetTextureHeight());
    }
};

TEST_F(GlyphPacking, APaddedGlyphTakesItsBoxWithTheUvOfThatBoxAndItsBitmapInside)
{
    SetHandMadeGlyphs({{'A', {10, 12}}});
    Font* font = ReadyFont();
    const std::vector<uint16_t> text = Utf16("A");
    ASSERT_TRUE(font->CacheFontForText(text.data(), 1, 0, 0, nullptr, 1.0f));

    Rectf vert, uv;
    bool flipped = true;
    ASSERT_TRUE(font->GetCharacterRenderInfo('A', 0, 0, 1.0f, vert, uv, flipped));
    EXPECT_FALSE(flipped);
    EXPECT_EQ(Rectf(0.0f, 14.0f / 256.0f, 12.0f / 256.0f, -14.0f / 256.0f), uv);
    // The padded box around the pen: one texel on each side.
    EXPECT_EQ(Rectf(-1.0f, 13.0f, 12.0f, -14.0f), vert);
    EXPECT_EQ(11.0f, font->GetCharacterAdvance('A', 16, 0, 1.0f));

    const FontTestDevice::Mirror& texture = DeviceTexture(*font);
    ASSERT_EQ(256, texture.width);
    for (int32_t y = 0; y < 14; ++y)
        for (int32_t x = 0; x < 12; ++x)
        {
            const bool inside = x >= 1 && x <= 10 && y >= 1 && y <= 12;
            EXPECT_EQ(inside ? 255 : 0, texture.bytes[size_t(y) * 256 + size_t(x)]) << x << ", " << y;
        }
    EXPECT_EQ(0, m_Device.outsideWrites);
}

TEST_F(GlyphPacking, SizesAndCodesAreNormalisedAndControlCharactersNeverEnterTheTexture)
{
    SetHandMadeDefaultGlyph({4, 6});
    Font* font = ReadyFont();
    const std::vector<uint16_t> text = {'A', '\t', '\n', 0, 31, ' '};
    ASSERT_TRUE(font->CacheFontForText(text.data(), int32_t(text.size()), 0, 0, nullptr, 1.0f));
    // 'A' under the font size, the space as a blank box; nothing for codes 0-31.
    ASSERT_EQ(2u, font->GetCharacterRects().size());
    EXPECT_TRUE(font->HasCharacterInTexture('A', 16, 0, 1.0f));
    EXPECT_FALSE(font->HasCharacterInTexture('\t', 16, 0, 1.0f));
    const int32_t rastered = HandMadeRasterCount();

    // Asking again at the size written out adds nothing and tells nobody.
    const std::vector<uint16_t> again = Utf16("A");
    ASSERT_TRUE(font->CacheFontForText(again.data(), 1, 16, 0, nullptr, 1.0f));
    EXPECT_EQ(rastered, HandMadeRasterCount());
    EXPECT_EQ(0, s_Flushes);

    // 600 is cached and found as 500.
    ASSERT_TRUE(font->CacheFontForText(again.data(), 1, 600, 0, nullptr, 1.0f));
    EXPECT_TRUE(font->HasCharacterInTexture('A', 500, 0, 1.0f));
    EXPECT_TRUE(font->HasCharacterInTexture('A', 600, 0, 1.0f));
    EXPECT_EQ(500, font->GetCharacterRects().back().size);
    // A dynamic font has every printable character, drawable or not.
    EXPECT_TRUE(font->HasCharacter(0x4E00, 0, 0));
    EXPECT_FALSE(font->HasCharacter(31, 0, 0));
}

TEST_F(GlyphPacking, AWideGlyphIsStoredReflectedWithItsUvOverTheTurnedBox)
{
    SetHandMadeGlyphs({{'W', {12, 5}}});
    Font* font = ReadyFont();
    const std::vector<uint16_t> text = Utf16("W");
    ASSERT_TRUE(font->CacheFontForText(text.data(), 1, 0, 0, nullptr, 1.0f));
    Rectf vert, uv;
    bool flipped = false;
    ASSERT_TRUE(font->GetCharacterRenderInfo('W', 0, 0, 1.0f, vert, uv, flipped));
    EXPECT_TRUE(flipped);
    EXPECT_EQ(Rectf(0.0f, 14.0f / 256.0f, 7.0f / 256.0f, -14.0f / 256.0f), uv);
    EXPECT_EQ(Rectf(-1.0f, 6.0f, 14.0f, -7.0f), vert);
    const FontTestDevice::Mirror& texture = DeviceTexture(*font);
    // 5 wide and 12 high at (1, 1).
    EXPECT_EQ(255, texture.bytes[1 * 256 + 5]);
    EXPECT_EQ(0, texture.bytes[1 * 256 + 6]);
    EXPECT_EQ(255, texture.bytes[12 * 256 + 1]);
    EXPECT_EQ(0, texture.bytes[13 * 256 + 1]);
}

TEST_F(GlyphPacking, GlyphsFollowEachOtherWithSpacingAndNeverOverlap)
{
    SetHandMadeDefaultGlyph({6, 8});
    Font* font = ReadyFont();
    font->m_CharacterSpacing = 2;
    ASSERT_TRUE(Request(*font, 'a', 26));
    const auto& rects = font->GetCharacterRects();
    ASSERT_EQ(26u, rects.size());
    // Boxes of 10 x 12 texels (6 + 2 + 2 by 8 + 2 + 2); their uv boxes span 8 x 10.
    for (size_t i = 0; i < rects.size(); ++i)
    {
        EXPECT_FLOAT_EQ(8.0f / 256.0f, rects[i].uv.width);
        for (size_t j = 0; j < i; ++j)
        {
            const Rectf a(rects[i].uv.x, rects[i].uv.y + rects[i].uv.height, rects[i].uv.width, -rects[i].uv.height);
            const Rectf b(rects[j].uv.x, rects[j].uv.y + rects[j].uv.height, rects[j].uv.width, -rects[j].uv.height);
            EXPECT_FALSE(a.Intersects(b)) << i << " overlaps " << j;
        }
    }
}

TEST_F(GlyphPacking, AFullTextureGrowsHeightFirstKeepsThisFramesGlyphsAndNotifiesOnce)
{
    std::map<int32_t, HandMadeGlyph> glyphs;
    Font* font = ReadyFont();
    FillTexture(*font, glyphs);
    EXPECT_EQ(0, s_Flushes);

    // Twenty glyphs of a quarter cell each: the area estimate asks for 256 x 512, which still
    // runs full, so the next pass grows to 512 x 512.
    SetBoxes(300, 20, {62, 62}, glyphs);
    SetHandMadeGlyphs(glyphs);
    ASSERT_TRUE(Request(*font, 300, 20));
    EXPECT_EQ(512u, font->GetTextureWidth());
    EXPECT_EQ(512u, font->GetTextureHeight());
    EXPECT_EQ(512, FontTexture(*font)->GetDataWidth());
    EXPECT_EQ(84u, font->GetCharacterRects().size());
    for (int32_t code : {100, 163, 300, 319})
        EXPECT_TRUE(font->HasCharacterInTexture(code, 0, 0, 1.0f)) << code;
    EXPECT_EQ(1, s_Flushes);
    EXPECT_EQ(1, s_MeshRebuilds);
    EXPECT_EQ(0, m_Device.outsideWrites);
}

TEST_F(GlyphPacking, GrowthAloneIsHeightFirstAndWidensTheCells)
{
    Font* font = NewDynamicFont(16);
    font->GrowTexture(0);
    EXPECT_EQ(256u, font->GetTextureWidth());
    EXPECT_EQ(512u, font->GetTextureHeight());
    EXPECT_EQ(1u, font->GetPackingCellSize());
    font->GrowTexture(40);
    EXPECT_EQ(512u, font->GetTextureWidth());
    EXPECT_EQ(256u, font->GetPackingCellSize());
    font->GrowTexture(1000);
    EXPECT_EQ(1024u, font->GetTextureHeight());
    EXPECT_EQ(512u, font->GetPackingCellSize());
}

TEST_F(GlyphPacking, OverflowAtTheMaximumLogsAndLaterGlyphsStayInsideTheRealTexture)
{
    m_Device.MutableCaps().maxTextureSize = 512;
    std::map<int32_t, HandMadeGlyph> glyphs;
    Font* font = ReadyFont();
    font->SetName("Packed");
    FillTexture(*font, glyphs);
    SetBoxes(1000, 181, {30, 30}, glyphs);
    SetHandMadeGlyphs(glyphs);
    {
        LogCapture log;
        EXPECT_FALSE(Request(*font, 1000, 180));
        EXPECT_EQ(1, log.Count("Failed to update dynamic font (Packed) texture; all the needed characters do not fit onto a "
                               "single texture (max size 512). Try using less text or a smaller font size."));
    }
    // The recorded size is the maximum; the texture and its glyphs are as they were.
    EXPECT_EQ(512u, font->GetTextureWidth());
    EXPECT_EQ(512u, font->GetTextureHeight());
    EXPECT_EQ(256, FontTexture(*font)->GetDataWidth());
    EXPECT_EQ(64u, font->GetCharacterRects().size());
    EXPECT_EQ(0, s_Flushes);

    // Another glyph finds no room in the real texture instead of landing outside it or on
    // the glyphs already there.
    const std::vector<uint8_t> before = DeviceTexture(*font).bytes;
    {
        LogCapture log;
        EXPECT_FALSE(Request(*font, 1180, 1));
    }
    EXPECT_EQ(0, m_Device.outsideWrites);
    EXPECT_EQ(before, DeviceTexture(*font).bytes);
    for (const CharacterInfo& info : font->GetCharacterRects())
    {
        EXPECT_LE(info.uv.x + info.uv.width, 1.0f);
        EXPECT_LE(info.uv.y, 1.0f);
    }

    // A successful reset at an allowed size makes the texture the recorded size again.
    EXPECT_TRUE(font->ResetCachedTexture());
    EXPECT_EQ(512, FontTexture(*font)->GetDataWidth());
    ASSERT_TRUE(Request(*font, 1180, 1));
}

TEST_F(GlyphPacking, TheCpuImagePathWritesTheImageAndSendsItOncePerRequest)
{
    m_Device.MutableCaps().usesCPUTextureUpdates = true;
    SetHandMadeDefaultGlyph({3, 4});
    Font* font = ReadyFont();
    EXPECT_TRUE(FontTexture(*font)->IsReadable());
    const int32_t uploads = m_Device.fullUploads;
    const int32_t regions = m_Device.regionUpdates;
    ASSERT_TRUE(Request(*font, 'a', 5));
    EXPECT_EQ(uploads + 1, m_Device.fullUploads);
    EXPECT_EQ(regions, m_Device.regionUpdates);
    EXPECT_EQ(255, DeviceTexture(*font).bytes[1 * 256 + 1]);
    m_Device.MutableCaps().usesCPUTextureUpdates = false;
}

TEST_F(GlyphPacking, FormatChangesSkipTheirTagsAndSetSizeAndStyle)
{
    SetHandMadeDefaultGlyph({4, 4});
    Font* font = ReadyFont();
    // "a<b>b</b>" with the bold tag at 1 (3 characters) and its end at 5 (4 characters).
    const std::vector<uint16_t> text = Utf16("a<b>b</b>");
    std::vector<FormatChange> formats(2);
    formats[0].start = 1;
    formats[0].length = 3;
    formats[0].flags = kFormatBold | kFormatSize;
    formats[0].size = 20;
    formats[1].start = 5;
    formats[1].length = 4;
    formats[1].flags = kFormatClosing;
    ASSERT_TRUE(font->CacheFontForText(text.data(), int32_t(text.size()), 0, 0, &formats, 1.0f));
    ASSERT_EQ(2u, font->GetCharacterRects().size());
    EXPECT_TRUE(font->HasCharacterInTexture('a', 16, 0, 1.0f));
    EXPECT_TRUE(font->HasCharacterInTexture('b', 20, 1, 1.0f));
    EXPECT_FALSE(font->HasCharacterInTexture('<', 16, 0, 1.0f));

    // Asked again with every glyph cached: nothing is added and each glyph is marked used.
    for (const CharacterInfo& info : font->GetCharacterCache())
        const_cast<CharacterInfo&>(info).lastUsedInFrame = -1;
    ASSERT_TRUE(font->CacheFontForText(text.data(), int32_t(text.size()), 0, 0, &formats, 1.0f));
    ASSERT_EQ(2u, font->GetCharacterRects().size());
    for (const CharacterInfo& info : font->GetCharacterCache())
        EXPECT_EQ(GetFontFrameCount(), info.lastUsedInFrame);
    // A tag of a size not yet cached adds its glyph.
    formats[0].size = 22;
    ASSERT_TRUE(font->CacheFontForText(text.data(), int32_t(text.size()), 0, 0, &formats, 1.0f));
    EXPECT_EQ(3u, font->GetCharacterRects().size());
    EXPECT_TRUE(font->HasCharacterInTexture('b', 22, 1, 1.0f));
}

TEST(TextFormatStack, ChangesPushEditedCopiesAndClosingPopsButNeverTheFirst)
{
    TextFormatStack stack(2, -1, 12);
    FormatChange bold;
    bold.flags = kFormatBold | kFormatColor;
    bold.color = ColorRGBA32(1, 2, 3, 4);
    stack.Apply(bold);
    EXPECT_EQ(3, stack.Top().style);
    EXPECT_EQ(12, stack.Top().size);
    EXPECT_NE(-1, stack.Top().color);
    FormatChange close;
    stack.Apply(close);
    stack.Apply(close);
    EXPECT_EQ(1u, stack.Depth());
    EXPECT_EQ(2, stack.Top().style);
    EXPECT_EQ(-1, stack.Top().color);
    EXPECT_EQ(1.0f, stack.Top().quadWidth);
}

TEST_F(GlyphPacking, AStaticFontWarnsOfOverridesAndFindsItsStoredGlyphs)
{
    Font* font = NewObject<Font>();
    font->m_FontSize = 10;
    CharacterInfo stored;
    stored.index = 'x';
    stored.advance = 5.0f;
    font->m_CharacterRects.push_back(stored);
    font->m_CharacterRects.push_back(CharacterInfo());
    font->CacheCharacterRects();
    EXPECT_EQ(5.0f, font->GetCharacterAdvance('x', 0, 0, 1.0f));
    // The record without an index takes its position.
    EXPECT_TRUE(font->HasCharacter(1, 0, 0));
    LogCapture log;
    EXPECT_EQ(0.0f, font->GetCharacterAdvance('x', 0, 1, 1.0f));
    EXPECT_EQ(1, log.Count("Font size and style overrides are only supported for dynamic fonts."));
    const std::vector<uint16_t> text = Utf16("xyz");
    EXPECT_TRUE(font->CacheFontForText(text.data(), 3, 0, 0, nullptr, 1.0f));
}
}

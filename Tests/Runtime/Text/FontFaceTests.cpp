// Faces and rasterising on the installed DejaVu fonts: embedded bytes, the catalogue's
// once-only lookups, name parsing, synthetic styles, blank glyphs, monochrome conversion and
// measuring. Structure is compared, never pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Text/FontFaces.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "TextTestSupport.h"

namespace
{
// Exercises fonts with the real FreeType library on files that must exist at these fixed paths.
// EmbeddedFont loads a file's bytes and wakes the font, which opens faces into its cache under
// family name and style; tests then query that cache or rasterise a character. Fonts made without
// bytes reach the installed faces through FindFontFace or FindFontFaceForNames. Styles are 0 for
// plain, 1 for bold, 2 for italic and 3 for both. The lookup and scan counters belong to no single
// font, so tests compare them before and after a step instead of expecting fixed totals.
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class FontFaces : public FontTest
{
protected:
    // A dynamic font holding the file's bytes, awake (faces open, texture ready).
    Font* EmbeddedFont(const char* path, int32_t size = 16)
    {
        std::ifstream file(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // A missing file ends up as an empty vector. A fatal assertion is not possible here,
        // because those need a function returning void, so the test runs on and this message names
        // the path.
        EXPECT_FALSE(bytes.empty()) << path;
        Font* font = NewDynamicFont(size);
        // Bytes and names must be in place before AwakeFromLoad, which reads both.
        font->m_FontData.assign(bytes.begin(), bytes.end());
        font->m_FontNames = {"Arial"};
        font->AwakeFromLoad(kAwakeFromLoadDefault);
        return font;
    }

    static TextRenderingPrivate::GlyphBitmap Rasterize(Font& font, int32_t code, int32_t style, int32_t size = 32)
    {
        TextRenderingPrivate::GlyphBitmap bitmap;
        font.GetCharacterBitmap(code, size, 1.0f, style, bitmap);
        return bitmap;
    }
};

TEST_F(FontFaces, EmbeddedBytesNameTheFontAndGiveItsMetrics)
{
    ASSERT_NE(nullptr, GetFontFreeTypeLibrary());
    Font* font = EmbeddedFont(kDejaVuSans);
    // The font started with "Arial" alone; loading puts the family name read from the bytes in
    // front of it, which makes two.
    ASSERT_EQ(2u, font->m_FontNames.size());
    EXPECT_EQ("DejaVu Sans", font->m_FontNames[0]);
    FT_Face face = nullptr;
    ASSERT_TRUE(font->GetFaceCache().Find(FontFaceKey{"DejaVu Sans", 0}, face));
    ASSERT_NE(nullptr, face);
    // Ascender and height in font units, scaled to 16 pixels per em.
    EXPECT_FLOAT_EQ(float(face->ascender) * 16.0f / float(face->units_per_EM), font->m_Ascent);
    EXPECT_FLOAT_EQ(float(face->height) * 16.0f / float(face->units_per_EM), font->m_LineSpacing);
    EXPECT_GT(font->m_LineSpacing, font->m_Ascent);
    // No character has been requested yet, so this is the texture as loading leaves it.
    EXPECT_EQ(256, FontTexture(*font)->GetDataWidth());
    EXPECT_EQ(kTexFormatAlpha8, FontTexture(*font)->GetTextureFormat());
}

TEST_F(FontFaces, ABoldOnlyFileServesThePlainStyleToo)
{
    Font* font = EmbeddedFont(kDejaVuSansBold);
    FT_Face bold = nullptr;
    FT_Face plain = nullptr;
    ASSERT_TRUE(font->GetFaceCache().Find(FontFaceKey{"DejaVu Sans", 1}, bold));
    ASSERT_TRUE(font->GetFaceCache().Find(FontFaceKey{"DejaVu Sans", 0}, plain));
    ASSERT_NE(nullptr, plain);
    // The two styles hold separate face objects, although both were opened from the same bytes.
    EXPECT_NE(bold, plain);
    // The face stored as plain still carries the bold flag: the file's own style is kept, and only
    // the key under which it is found differs.
    EXPECT_NE(0, plain->style_flags & FT_STYLE_FLAG_BOLD);
}

TEST_F(FontFaces, StyleWordsInANameResolveToTheInstalledStyledFace)
{
    const struct
    {
        const char* name;
        FT_Long styleFlags;
    } cases[] = {
        {"DejaVu Sans Bold", FT_STYLE_FLAG_BOLD},
        {"DejaVu Sans Bold Italic", FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC},
        {"DejaVu Sans", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new font for each row, so a face cached for one name cannot answer for the next.
        Font* font = NewDynamicFont(16);
        // Style 0 is requested each time, so any bold or italic flag in the result must come from
        // the words in the name.
        FT_Face face = FindFontFaceForNames(*font, {c.name}, 0, 'A');
        ASSERT_NE(nullptr, face);
        EXPECT_STREQ("DejaVu Sans", face->family_name);
        // The mask leaves out FreeType's other style bits, so the comparison covers only bold and
        // italic.
        EXPECT_EQ(c.styleFlags, face->style_flags & (FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC));
    }
}

TEST_F(FontFaces, EachFamilyIsAskedOnceAndEachFileScannedOnce)
{
    Font* first = NewDynamicFont(16);
    Font* second = NewDynamicFont(16);
    const int32_t lookups = GetOSFontLookupCount();
    EXPECT_EQ(nullptr, FindFontFace(*first, FontFaceKey{"No Such Family Vorna", 0}));
    EXPECT_EQ(nullptr, FindFontFace(*second, FontFaceKey{"No Such Family Vorna", 0}));
    EXPECT_EQ(nullptr, FindFontFace(*first, FontFaceKey{"No Such Family Vorna", 0}));
    // Three requests from two fonts may cost one lookup at most. It is an upper bound because a
    // family already looked up in this process costs none.
    EXPECT_LE(GetOSFontLookupCount(), lookups + 1);

    // Both fonts open the installed face; the second finds the catalogue entry.
    EXPECT_NE(nullptr, FindFontFace(*first, FontFaceKey{"DejaVu Sans Mono", 0}));
    // Both counters are taken after the first font has opened the face, so any increase below
    // would come from the second font.
    const int32_t afterFirst = GetOSFontLookupCount();
    const int32_t scans = GetFontFileScanCount();
    EXPECT_NE(nullptr, FindFontFace(*second, FontFaceKey{"DejaVu Sans Mono", 0}));
    EXPECT_EQ(afterFirst, GetOSFontLookupCount());
    EXPECT_EQ(scans, GetFontFileScanCount());
}

TEST_F(FontFaces, SyntheticBoldIsWiderAndSyntheticItalicSheared)
{
    // The bold file of this family is installed and would be found. Storing null for styles 1 to 3
    // marks them as known to be absent, which forces the synthetic path.
    Font* font = EmbeddedFont(kDejaVuSans);
    // No bold or italic face for the family: the plain face is transformed.
    for (int32_t style : {1, 2, 3})
        font->GetFaceCache().Store(FontFaceKey{"DejaVu Sans", style}, nullptr);
    // Large enough that the edge texels barely count.
    const TextRenderingPrivate::GlyphBitmap plain = Rasterize(*font, 'H', 0, 160);
    const TextRenderingPrivate::GlyphBitmap bold = Rasterize(*font, 'H', 1, 160);
    const TextRenderingPrivate::GlyphBitmap italic = Rasterize(*font, 'H', 2, 160);
    // Keeps the tolerance below meaningful: at 80 texels, one texel of rounding shifts the ratio
    // by about 0.0125, well within 0.03.
    ASSERT_GT(plain.width, 80);
    const float ratio = float(bold.width) / float(plain.width);
    // Synthetic bold stretches the glyph sideways by a quarter, so 100 texels become about 125.
    // The advance grows by the same factor and the row count stays the same.
    EXPECT_NEAR(1.25, ratio, 0.03);
    EXPECT_NEAR(1.25 * plain.advance, bold.advance, 1.0);
    EXPECT_EQ(plain.rows, bold.rows);
    // The slant moves the top sideways by a quarter of the height: 120 rows add about 30 texels of
    // width.
    EXPECT_NEAR(float(plain.width) + 0.25f * float(plain.rows), float(italic.width), 2.5f);
    EXPECT_EQ(plain.rows, italic.rows);

    // A real bold face is not widened again.
    Font* real = EmbeddedFont(kDejaVuSansBold);
    const TextRenderingPrivate::GlyphBitmap realBold = Rasterize(*real, 'H', 1);
    const TextRenderingPrivate::GlyphBitmap realPlain = Rasterize(*real, 'H', 0);
    // Both styles use the bold file here, so equal widths show that style 1 added no stretch to a
    // face that is already bold.
    EXPECT_EQ(realPlain.width, realBold.width);
}

TEST_F(FontFaces, ASpaceHasNoBitmapButAnAdvanceAndMonochromeIsTwoLevels)
{
    Font* font = EmbeddedFont(kDejaVuSans);
    const TextRenderingPrivate::GlyphBitmap space = Rasterize(*font, ' ', 0);
    // A missing bitmap is a normal result for a blank glyph, so callers must check bytes before
    // reading; the advance is still valid.
    EXPECT_EQ(nullptr, space.bytes);
    EXPECT_GT(space.advance, 0.0f);

    font->m_FontRenderingMode = 2;
    const TextRenderingPrivate::GlyphBitmap mono = Rasterize(*font, 'g', 0);
    ASSERT_NE(nullptr, mono.bytes);
    // Counts how often each byte value occurs. Rows are stepped by pitch, which may differ from
    // width.
    int32_t levels[256] = {};
    for (int32_t r = 0; r < mono.rows; ++r)
        for (int32_t c = 0; c < mono.width; ++c)
            ++levels[mono.bytes[r * mono.pitch + c]];
    EXPECT_GT(levels[255], 0);
    // Every texel must be 0 or 255: a single grey one would make this sum fall short of width
    // times rows.
    EXPECT_EQ(mono.width * mono.rows, levels[0] + levels[255]);

    // A mode the font does not know is reported once, and the glyph is still drawn.
    font->m_FontRenderingMode = 7;
    LogCapture log;
    EXPECT_NE(nullptr, Rasterize(*font, 'g', 0).bytes);
    EXPECT_EQ(1, log.Count("Unknown font rendering mode."));
}

TEST_F(FontFaces, BytesThatAreNoFontAreReportedAndTheNamesRemain)
{
    Font* font = NewDynamicFont(16);
    font->m_FontData.assign(64, 'z');
    font->m_FontNames = {"DejaVu Sans"};
    LogCapture log;
    font->AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(1, log.Count("Failed to load font from memory"));
    // The installed family still draws.
    EXPECT_NE(nullptr, Rasterize(*font, 'A', 0).bytes);

    Font* nameless = NewDynamicFont(16);
    nameless->AwakeFromLoad(kAwakeFromLoadDefault);
    // The same capture serves both fonts, which works because messages are counted by their text.
    // With neither bytes nor names, the font is given "Arial".
    EXPECT_EQ(1, log.Count("Font does not contain font names!"));
    ASSERT_EQ(1u, nameless->m_FontNames.size());
    EXPECT_EQ("Arial", nameless->m_FontNames[0]);
}

TEST_F(FontFaces, CharacterCountThatFitsMeasuresTheDefaultSizeAndStyle)
{
    Font* font = EmbeddedFont(kDejaVuSans);
    const std::vector<uint16_t> text = Utf16("Hello");
    float widths[5];
    // Size 0 and style 0 stand for the font's own settings, here 16 and plain, so the advances
    // read below at size 16 are already cached.
    font->CacheFontForText(text.data(), 5, 0, 0, nullptr, 1.0f);
    for (int32_t i = 0; i < 5; ++i)
        widths[i] = font->GetCharacterAdvance(text[i], 16, 0, 1.0f);
    EXPECT_EQ(5, font->GetCharacterCountThatFits(text.data(), 5, 16, 0, 1000.0f));
    // Exactly the first two fit; the third makes the sum exceed.
    EXPECT_EQ(2, font->GetCharacterCountThatFits(text.data(), 5, 16, 0, widths[0] + widths[1]));
    // Half a pixel is narrower than the first glyph, giving 0. That is a real answer, unlike the
    // -1 below for a glyph that is not cached.
    EXPECT_EQ(0, font->GetCharacterCountThatFits(text.data(), 5, 16, 0, 0.5f));
    // At another size nothing was cached: the first missing glyph ends it.
    EXPECT_EQ(-1, font->GetCharacterCountThatFits(text.data(), 5, 24, 0, 1000.0f));
    // Caching goes by size and style together, so the measurement below has to repeat both 24 and
    // 1.
    font->CacheFontForText(text.data(), 5, 24, 1, nullptr, 1.0f);
    EXPECT_EQ(5, font->GetCharacterCountThatFits(text.data(), 5, 24, 1, 1000.0f));
}

TEST_F(FontFaces, TheFallbackListEndsWithTheLastResort)
{
    const std::vector<core::string>& names = GetFallbackFontNames();
    // Fatal, because names[8] is read below and would run past the end of a shorter list.
    ASSERT_GE(names.size(), 10u);
    EXPECT_EQ("Arial", names.front());
    EXPECT_EQ("Nirmala UI", names[8]);
    EXPECT_EQ("LastResort", names.back());
}
}

namespace
{
TEST_F(FontFaces, AFallbackFontsOpenFacesAreUsedWithoutAskingTheSystem)
{
    Font* fallback = EmbeddedFont(kDejaVuSans);
    Font* font = NewDynamicFont(16);
    font->m_FallbackFonts.push_back(PPtr<Font>(fallback->GetInstanceID()));
    FT_Face expected = nullptr;
    ASSERT_TRUE(fallback->GetFaceCache().Find(FontFaceKey{"DejaVu Sans", 0}, expected));
    const int32_t lookups = GetOSFontLookupCount();
    // The very same face object is expected: the fallback's open face is shared, not opened a
    // second time.
    EXPECT_EQ(expected, FindFontFace(*font, FontFaceKey{"DejaVu Sans", 0}));
    EXPECT_EQ(lookups, GetOSFontLookupCount());
    // A key the fallback font never opened is not looked up for it: the system answers.
    FT_Face none = nullptr;
    // False means that no entry exists for the key, which differs from an entry holding null.
    EXPECT_FALSE(fallback->GetFaceCache().Find(FontFaceKey{"DejaVu Serif", 0}, none));
    EXPECT_NE(nullptr, FindFontFace(*font, FontFaceKey{"DejaVu Serif", 0}));
    // The search only reads the fallback font's cache, so the face found by the system does not
    // appear in it afterwards.
    EXPECT_FALSE(fallback->GetFaceCache().Find(FontFaceKey{"DejaVu Serif", 0}, none));
}
}

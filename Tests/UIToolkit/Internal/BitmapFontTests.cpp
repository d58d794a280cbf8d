// Bitmap font data: defaults, the lazy lookup with creation, trimming, kerning pairs, and stored
// data that cannot be a glyph reported and left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "Tests/Runtime/Shaders/LogCapture.h"
#include "UIToolkit/Internal/BitmapFont.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"

TEST(BitmapFont, ANewFontIsEmptyAndTheLookupCreatesGlyphsOnRequest)
{
    Managed::Ref<BitmapFont> font = Managed::New<BitmapFont>();
    EXPECT_EQ(16, font->glyphSize);
    EXPECT_FALSE(font->IsValid());
    EXPECT_EQ(0, font->GlyphCount());
    EXPECT_EQ(nullptr, font->GetGlyphOnly(65).Get());

    BitmapGlyph* a = font->FindGlyph(65, true);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(65, a->index);
    EXPECT_EQ(a, font->FindGlyph(65, true));
    EXPECT_EQ(1, font->GlyphCount());
    // Enough glyphs to grow the lookup several times; each stays found.
    for (int32_t code = 1000; code < 1100; ++code)
        font->FindGlyph(code, true)->advance = code;
    for (int32_t code = 1000; code < 1100; ++code)
        ASSERT_EQ(code, font->FindGlyph(code, false)->advance);
    EXPECT_EQ(a, font->FindGlyph(65, false));

    // A later stored glyph with the same code wins once the lookup is rebuilt.
    Managed::Ref<BitmapGlyph> twin = Managed::New<BitmapGlyph>();
    twin->index = 65;
    font->glyphs->Add(twin);
    EXPECT_EQ(a, font->FindGlyph(65, false));
    font->lookup = nullptr;
    EXPECT_EQ(twin.Get(), font->FindGlyph(65, false));

    font->Clear();
    EXPECT_FALSE(font->IsValid());
    EXPECT_EQ(nullptr, font->FindGlyph(65, false));
}

TEST(BitmapFont, TrimmingCutsTheRectangleAndMovesTheOffsets)
{
    struct Case
    {
        int32_t x, y, w, h;
        int32_t xMin, yMin, xMax, yMax;
        int32_t ex, ey, ew, eh, eox, eoy;
    };
    const Case cases[] = {
        {10, 0, 20, 8, 12, 0, 25, 100, 12, 0, 13, 8, 2, 0},   // left and right
        {0, 5, 4, 10, 0, 7, 100, 12, 0, 7, 4, 5, 0, 2},       // top and bottom
        {3, 3, 4, 4, 0, 0, 100, 100, 3, 3, 4, 4, 0, 0},       // inside: unchanged
        // Stored rectangles far outside the bounds, as the bitmap font fuzz target found them
        // (their right edge once overflowed): the cut is exact, and held at the 32-bit ends.
        {335544320, 0, 2029912066, 8, 2, 2, 120, 60, 335544320, 2, -335544200, 6, 0, 2},
        {INT32_MIN, 0, INT32_MAX, 1, INT32_MAX, 0, INT32_MAX, 1, INT32_MAX, 0, INT32_MIN, 1, INT32_MAX, 0},
    };
    for (const Case& c : cases)
    {
        Managed::Ref<BitmapGlyph> glyph = Managed::New<BitmapGlyph>();
        glyph->x = c.x;
        glyph->y = c.y;
        glyph->width = c.w;
        glyph->height = c.h;
        glyph->Trim(c.xMin, c.yMin, c.xMax, c.yMax);
        EXPECT_EQ(c.ex, glyph->x);
        EXPECT_EQ(c.ey, glyph->y);
        EXPECT_EQ(c.ew, glyph->width);
        EXPECT_EQ(c.eh, glyph->height);
        EXPECT_EQ(c.eox, glyph->offsetX);
        EXPECT_EQ(c.eoy, glyph->offsetY);
    }
    // The font trims every glyph; an empty font does nothing.
    Managed::Ref<BitmapFont> font = Managed::New<BitmapFont>();
    font->Trim(0, 0, 1, 1);
    BitmapGlyph* g = font->FindGlyph(1, true);
    g->width = 10;
    g->height = 10;
    font->Trim(0, 0, 6, 100);
    EXPECT_EQ(6, g->width);
}

TEST(BitmapFont, KerningKeepsOnePairPerPreviousCharacter)
{
    Managed::Ref<BitmapGlyph> glyph = Managed::New<BitmapGlyph>();
    EXPECT_EQ(0, glyph->GetKerning(65));
    EXPECT_EQ(nullptr, glyph->kerning.Get());
    glyph->SetKerning(0, 7);
    glyph->SetKerning(65, -2);
    glyph->SetKerning(66, 3);
    glyph->SetKerning(65, -4);
    EXPECT_EQ(6, glyph->kerning->GetCount());
    EXPECT_EQ(0, glyph->GetKerning(0)); // no previous character, no kerning
    EXPECT_EQ(-4, glyph->GetKerning(65));
    EXPECT_EQ(3, glyph->GetKerning(66));
    EXPECT_EQ(0, glyph->GetKerning(67));
}

TEST(BitmapFont, StoredEntriesThatCannotBeGlyphsAreReportedAndLeftOut)
{
    Managed::Ref<BitmapFont> font = Managed::New<BitmapFont>();
    Managed::Ref<BitmapGlyph> good = Managed::New<BitmapGlyph>();
    good->index = 'a';
    Managed::Ref<BitmapGlyph> negative = Managed::New<BitmapGlyph>();
    negative->index = 'b';
    negative->width = -3;
    Managed::Ref<BitmapGlyph> odd = Managed::New<BitmapGlyph>();
    odd->index = 'c';
    odd->kerning = Managed::New<BitmapGlyph::KerningList>();
    odd->kerning->Add(65);
    font->glyphs->Add(good);
    font->glyphs->Add(nullptr);
    font->glyphs->Add(negative);
    font->glyphs->Add(odd);

    LogCapture log;
    EXPECT_EQ(good.Get(), font->FindGlyph('a', false));
    EXPECT_EQ(nullptr, font->FindGlyph('b', false));
    EXPECT_EQ(nullptr, font->FindGlyph('c', false));
    const std::string prefix = XeloToolkitTexts::kBadGlyphData;
    const auto reported = std::count_if(log.messages.begin(), log.messages.end(),
                                        [&](const std::string& m) { return m.rfind(prefix, 0) == 0; });
    EXPECT_EQ(3, reported);
    EXPECT_NE(log.messages.end(), std::find(log.messages.begin(), log.messages.end(), prefix + "1: missing entry"));

    // A list replaced after the lookup was built answers none for positions it no longer has.
    font->glyphs = Managed::New<BitmapFont::GlyphList>();
    EXPECT_EQ(nullptr, font->FindGlyph('a', false));
    // An odd kerning list is read pair by pair without reading past its end.
    EXPECT_EQ(0, odd->GetKerning(65));
}

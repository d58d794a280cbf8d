// The text engine over the bitmap font made in code: settings and metrics, glyph lookup with
// kerning and the thin space, measuring and fitting, wrapping (line limits, break points,
// over-long words, East Asian text, ellipsis, colours carried over lines), printing (quads,
// texture coordinates, colours, gradients, packed channels, styles, symbols) and the four
// alignments, then character positions, hit tests and caret geometry. Expected values are
// worked out from the font's fixed metrics in each case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/UIToolkit/UI/XeloTextTestFont.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"

using VornaEngine::Color;
using VornaEngine::Color32;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace
{
class XeloTextLayout : public XeloTextScene
{
protected:
    void SetUp() override
    {
        XeloTextScene::SetUp();
        m_Font = MakeBitmapFont();
        UseFont(m_Font.Get());
    }

    // Prints into the scratch geometry, returning the number of positions.
    int32_t Print(const char16_t* text)
    {
        m_Geometry.Clear();
        XeloText::PrintGlyphs(Str(text).Get(), m_Geometry.verts.Get(), m_Geometry.uvs.Get(), m_Geometry.cols.Get());
        return m_Geometry.Count();
    }
    std::vector<float> Xs()
    {
        std::vector<float> xs;
        for (int32_t i = 0; i < m_Geometry.Count(); ++i)
            xs.push_back(m_Geometry.V(i).x);
        return xs;
    }
    std::u16string Wrap(const char16_t* text, bool& fits, bool preserveLength = false, bool carryColors = false, bool ellipsis = false)
    {
        Managed::Ref<System::String> wrapped;
        fits = XeloText::WrapToWidth(Str(text).Get(), wrapped, preserveLength, carryColors, ellipsis);
        return Units(wrapped.Get());
    }

    Managed::Ref<UIFont> m_Font;
    SpriteGeometry m_Geometry;
};

void ExpectVertex(const Vector3& v, float x, float y, const char* what)
{
    EXPECT_FLOAT_EQ(x, v.x) << what;
    EXPECT_FLOAT_EQ(y, v.y) << what;
    EXPECT_EQ(0.0f, v.z) << what;
}

std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 128 ? char(c) : '?';
    return out;
}
}

TEST_F(XeloTextLayout, DefaultsAndDerivedMetrics)
{
    XeloText::ResetSettings();
    const XeloText::Settings& s = XeloText::settings;
    EXPECT_EQ(16, s.fontSize);
    EXPECT_EQ(1.0f, s.fontScale);
    EXPECT_EQ(1.0f, s.densityFactor);
    EXPECT_EQ(XeloText::Left, s.alignment);
    EXPECT_EQ(1.0f, s.tint.r + s.tint.g + s.tint.b + s.tint.a - 3.0f);
    EXPECT_EQ(1000000, s.boxWidth);
    EXPECT_EQ(1000000, s.wrapHeight);
    EXPECT_EQ(0, s.maxLines);
    EXPECT_EQ(XeloText::None, s.symbolStyle);

    XeloText::settings.bitmapFont = m_Font;
    XeloText::settings.fontSize = 21;
    XeloText::settings.densityFactor = 2.0f;
    XeloText::settings.spacingX = 1.5f;
    XeloText::settings.spacingY = 3.0f;
    XeloText::settings.fontScale = 2.0f;
    XeloText::RefreshMetrics(true);
    EXPECT_EQ(10, s.renderSize); // 10.5 rounds to the even 10
    EXPECT_FLOAT_EQ(3.0f, s.renderSpacingX);
    EXPECT_FLOAT_EQ(48.0f, s.renderLineHeight);
    EXPECT_FALSE(s.symbolsActive);
    XeloText::settings.encoding = true;
    XeloText::settings.symbolStyle = XeloText::Normal;
    XeloText::RefreshMetrics(false);
    EXPECT_TRUE(s.symbolsActive);
}

TEST_F(XeloTextLayout, GlyphLookupAppliesKerningTheThinSpaceAndTheScale)
{
    XeloText::GlyphQuad* g = XeloText::LookupGlyph('b', 'a');
    ASSERT_NE(nullptr, g);
    EXPECT_FLOAT_EQ(-1.0f, g->corner0.x); // offset 1, kerning −2
    EXPECT_FLOAT_EQ(-12.0f, g->corner0.y);
    EXPECT_FLOAT_EQ(7.0f, g->corner1.x);
    EXPECT_FLOAT_EQ(-2.0f, g->corner1.y);
    EXPECT_FLOAT_EQ(10.0f, g->uv0.x);
    EXPECT_FLOAT_EQ(10.0f, g->uv0.y);
    EXPECT_FLOAT_EQ(18.0f, g->uv2.x);
    EXPECT_FLOAT_EQ(0.0f, g->uv2.y);
    EXPECT_FLOAT_EQ(8.0f, g->advance);
    EXPECT_FLOAT_EQ(10.0f, XeloText::LookupGlyph('b', 0)->advance);
    EXPECT_FLOAT_EQ(8.0f, XeloText::GlyphAdvance('b', 'a'));
    EXPECT_EQ(4, XeloText::LookupGlyph('p', 0)->channel);

    // A thin space is the space glyph at half its advance (5 >> 1), with or without a previous.
    EXPECT_FLOAT_EQ(2.0f, XeloText::LookupGlyph(0x2009, 0)->advance);
    EXPECT_FLOAT_EQ(2.0f, XeloText::LookupGlyph(0x2009, 'a')->advance);
    EXPECT_FLOAT_EQ(2.0f, XeloText::GlyphAdvance(0x2009, 'a'));
    EXPECT_EQ(nullptr, XeloText::LookupGlyph('z', 0));
    EXPECT_EQ(0.0f, XeloText::GlyphAdvance('z', 0));

    XeloText::settings.fontScale = 1.5f;
    g = XeloText::LookupGlyph('b', 'a');
    EXPECT_FLOAT_EQ(-1.5f, g->corner0.x); // not rounded
    EXPECT_FLOAT_EQ(-18.0f, g->corner0.y);
    EXPECT_FLOAT_EQ(12.0f, g->advance);
    EXPECT_FLOAT_EQ(10.0f, g->uv0.y); // texture pixels are not scaled

    // Without a font nothing is found.
    XeloText::settings.bitmapFont = nullptr;
    EXPECT_EQ(nullptr, XeloText::LookupGlyph('a', 0));
    EXPECT_EQ(0.0f, XeloText::GlyphAdvance('a', 0));
}

TEST_F(XeloTextLayout, MeasuringAndFittingTheTail)
{
    struct Case
    {
        const char16_t* text;
        int32_t wrapWidth;
        float spacing;
        bool encoding;
        float width;
        float height;
    };
    const Case cases[] = {
        {u"", 1000000, 0.0f, false, 0.0f, 0.0f},
        {u"\n", 1000000, 0.0f, false, 0.0f, 32.0f},
        {u"zz", 1000000, 0.0f, false, 0.0f, 16.0f},           // no glyphs
        {u"ab", 1000000, 0.0f, false, 18.0f, 16.0f},          // 10 + (10 − 2)
        {u"ab", 1000000, 1.0f, false, 19.0f, 16.0f},          // steps 11 + 9, the last spacing excluded
        {u"aaa", 25, 0.0f, false, 20.0f, 32.0f},              // the third "a" opens line two
        {u"aaa", 25, 2.0f, false, 22.0f, 32.0f},              // 12 + 12, trailing spacing excluded
        // The previous character stays across a newline: the first "b" is kerned after "a".
        {u"a\nbb", 1000000, 0.0f, false, 18.0f, 32.0f},
        {u"a[FF0000]a[-]", 1000000, 0.0f, true, 20.0f, 16.0f},
        // Without markup the symbols are text: only "-" of them has a glyph.
        {u"a[FF0000]a[-]", 1000000, 0.0f, false, 30.0f, 16.0f},
        {u"a:)", 1000000, 0.0f, true, 26.0f, 16.0f},          // the emoticon's advance 16
    };
    for (const Case& c : cases)
    {
        XeloText::settings.wrapWidth = c.wrapWidth;
        XeloText::settings.spacingX = c.spacing;
        XeloText::settings.encoding = c.encoding;
        XeloText::settings.symbolStyle = XeloText::Normal;
        XeloText::RefreshMetrics(true);
        const Vector2 size = XeloText::MeasureText(Str(c.text).Get());
        EXPECT_FLOAT_EQ(c.width, size.x) << Narrow(c.text) << " in " << c.wrapWidth;
        EXPECT_FLOAT_EQ(c.height, size.y) << Narrow(c.text) << " in " << c.wrapWidth;
    }

    XeloText::settings.spacingX = 0.0f;
    XeloText::settings.encoding = true;
    XeloText::RefreshMetrics(true);
    XeloText::settings.wrapWidth = 25;
    // 25 − 10 − 10 − 10 < 0 stops at index 1 with a deficit: the tail starts at 2.
    EXPECT_EQ(2, XeloText::FitFromEnd(Str(u"aaaa").Get()));
    EXPECT_EQ(u"aa", Units(XeloText::TailThatFits(Str(u"aaaa").Get()).Get()));
    EXPECT_EQ(0, XeloText::FitFromEnd(Str(u"aa").Get()));
    // The symbol is one entry of 16 and one of 0: 20 − 0 − 16 − 10 < 0 at index 0.
    XeloText::settings.wrapWidth = 20;
    EXPECT_EQ(1, XeloText::FitFromEnd(Str(u"a:)").Get()));
    XeloText::settings.wrapWidth = 16;
    EXPECT_EQ(1, XeloText::FitFromEnd(Str(u"a:)").Get()));
    XeloText::settings.wrapWidth = 0;
    EXPECT_EQ(0, XeloText::FitFromEnd(Str(u"aaaa").Get()));
}

TEST_F(XeloTextLayout, WrappingBreaksAtSpacesWithinTheLineLimit)
{
    struct Case
    {
        const char16_t* text;
        int32_t wrapWidth;
        int32_t wrapHeight;
        int32_t maxLines;
        bool preserveLength;
        bool ellipsis;
        const char16_t* wrapped;
        bool fits;
    };
    const Case cases[] = {
        // "aaa b" is 45 wide and fits 50, "aaa bb" 55 does not: the space becomes the break.
        {u"aaa bbb", 50, 1000000, 0, false, false, u"aaa\nbbb", true},
        {u"aaa bbb", 50, 1000000, 0, true, false, u"aaa\nbbb", true},
        // One word wider than the line is split where it overflows.
        {u"aaaaaa", 25, 1000000, 0, false, false, u"aa\naa\naa", false},
        {u"aaaaaa", 25, 1000000, 0, true, false, u"aaaaaa", false},
        // East Asian text breaks anywhere and still fits.
        {u"\u4E00\u4E00\u4E00\u4E00\u4E00", 25, 1000000, 0, false, false, u"\u4E00\u4E00\n\u4E00\u4E00\n\u4E00", true},
        // Line height 16 in height 40: floor(2.5 + 0.01) = 2 lines; the third is cut.
        {u"aa aa aa", 25, 40, 0, false, false, u"aa\naa", false},
        {u"aa aa aa", 25, 40, 0, true, false, u"aa\naa", false},
        // The ellipsis replaces what does not fit, trailing spaces dropped before it.
        {u"aa aa aa", 35, 1000000, 1, false, true, u"aa...", false},
        {u"aaa", 35, 1000000, 1, false, true, u"aaa", true},
        // A newline on the last allowed line ends the text there.
        {u"aa\nbb", 100, 1000000, 1, false, false, u"aa", true},
        {u"aa\nbb", 100, 1000000, 0, false, false, u"aa\nbb", true},
        // An empty text wraps to a single space and fits.
        {u"", 100, 1000000, 0, false, false, u" ", true},
        // A region lower than one line gives nothing.
        {u"aa", 100, 10, 0, false, false, u"", false},
        {u"aa", 0, 100, 0, false, false, u"", false},
    };
    for (const Case& c : cases)
    {
        XeloText::settings.wrapWidth = c.wrapWidth;
        XeloText::settings.wrapHeight = c.wrapHeight;
        XeloText::settings.maxLines = c.maxLines;
        XeloText::RefreshMetrics(true);
        bool fits = false;
        const std::u16string wrapped = Wrap(c.text, fits, c.preserveLength, false, c.ellipsis);
        EXPECT_EQ(Narrow(c.wrapped), Narrow(wrapped)) << Narrow(c.text) << " in " << c.wrapWidth;
        EXPECT_EQ(std::u16string(c.wrapped), wrapped) << Narrow(c.text);
        EXPECT_EQ(c.fits, fits) << Narrow(c.text) << " in " << c.wrapWidth;
    }
    // The line limit in the region's own example: height 40 at line height 20 gives 2 lines.
    XeloText::settings.fontSize = 20;
    XeloText::settings.wrapWidth = 25;
    XeloText::settings.wrapHeight = 40;
    XeloText::settings.maxLines = 0;
    XeloText::RefreshMetrics(true);
    bool fits = true;
    EXPECT_EQ(u"aa\naa", Wrap(u"aa aa aa", fits));
    EXPECT_FALSE(fits);
}

TEST_F(XeloTextLayout, ColourWrappingReopensThePushedColoursOnEveryLine)
{
    XeloText::settings.encoding = true;
    XeloText::settings.symbolStyle = XeloText::Normal;
    XeloText::settings.wrapWidth = 25;
    XeloText::RefreshMetrics(true);
    bool fits = false;
    EXPECT_EQ(u"[FFFFFF][FF0000]aa[-][-]\n[FFFFFF][FF0000]aa[-]", Wrap(u"[FF0000]aa aa", fits, false, true));
    EXPECT_TRUE(fits);
    EXPECT_EQ(0, XeloText::ColorStack().size);
    // Without carrying, the symbols stay where they were.
    EXPECT_EQ(u"[FF0000]aa\naa", Wrap(u"[FF0000]aa aa", fits));
}

TEST_F(XeloTextLayout, PrintedQuadsTextureCoordinatesAndColours)
{
    ASSERT_EQ(8, Print(u"ab"));
    // "a": pen 0, offset (1, 2), 8 × 10; "b" at pen 10 moved 2 left by kerning.
    ExpectVertex(m_Geometry.V(0), 1, -12, "a bottom left");
    ExpectVertex(m_Geometry.V(1), 1, -2, "a top left");
    ExpectVertex(m_Geometry.V(2), 9, -2, "a top right");
    ExpectVertex(m_Geometry.V(3), 9, -12, "a bottom right");
    ExpectVertex(m_Geometry.V(4), 9, -12, "b bottom left");
    ExpectVertex(m_Geometry.V(6), 17, -2, "b top right");
    // The font's rectangle is (0, 0.5, 0.5, 0.5) of the atlas; a texture pixel is 0.5 / 128.
    const float px = 0.5f / 128.0f;
    EXPECT_FLOAT_EQ(0.0f, m_Geometry.U(0).x);
    EXPECT_FLOAT_EQ(1.0f - 10.0f * px, m_Geometry.U(0).y);
    EXPECT_FLOAT_EQ(0.0f, m_Geometry.U(1).x);
    EXPECT_FLOAT_EQ(1.0f, m_Geometry.U(1).y);
    EXPECT_FLOAT_EQ(8.0f * px, m_Geometry.U(2).x);
    EXPECT_FLOAT_EQ(1.0f, m_Geometry.U(2).y);
    EXPECT_FLOAT_EQ(8.0f * px, m_Geometry.U(3).x);
    EXPECT_FLOAT_EQ(1.0f - 10.0f * px, m_Geometry.U(3).y);
    EXPECT_FLOAT_EQ(10.0f * px, m_Geometry.U(4).x);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(255, m_Geometry.C(i).r + m_Geometry.C(i).g + m_Geometry.C(i).b - 510);

    // A plain space moves the pen only; a line that overflows moves down by the line height.
    EXPECT_EQ(8, Print(u"a a"));
    ExpectVertex(m_Geometry.V(4), 16, -12, "after the space");
    XeloText::settings.wrapWidth = 25;
    EXPECT_EQ(12, Print(u"aaa"));
    ExpectVertex(m_Geometry.V(8), 1, -28, "the third a on line two");
    // A first glyph wider than the region prints nothing at all.
    XeloText::settings.wrapWidth = 5;
    EXPECT_EQ(0, Print(u"aaa"));
    EXPECT_EQ(0, XeloText::ColorStack().size);
    XeloText::settings.wrapWidth = 1000000;

    // Markup colours with the tint and the alpha symbol; ignore-colour keeps the colour as given.
    XeloText::settings.encoding = true;
    XeloText::settings.tint = Color{1.0f, 1.0f, 1.0f, 0.5f};
    XeloText::RefreshMetrics(true);
    ASSERT_EQ(8, Print(u"[FF0000]a[00FF00][80]a"));
    const Color32 red = m_Geometry.C(0);
    EXPECT_EQ(255, red.r);
    EXPECT_EQ(0, red.g);
    EXPECT_EQ(127, red.a); // the tint's 0.5
    const Color32 green = m_Geometry.C(4);
    EXPECT_EQ(255, green.g);
    EXPECT_EQ(Color32::FromColor(Color{0, 0, 0, 0.5f * 128.0f / 255.0f}).a, green.a);
    EXPECT_EQ(0, XeloText::ColorStack().size);
    ASSERT_EQ(4, Print(u"[c][FF0000]a"));
    EXPECT_EQ(127, m_Geometry.C(0).a);

    // A glyph of the red channel of a packed font: red 0.49 × 1 + 0.51, the others 0.49.
    XeloText::settings.tint = Color{1.0f, 1.0f, 1.0f, 1.0f};
    ASSERT_EQ(4, Print(u"p"));
    EXPECT_EQ(255, m_Geometry.C(0).r);
    EXPECT_EQ(124, m_Geometry.C(0).g);
    EXPECT_EQ(124, m_Geometry.C(0).b);
    EXPECT_EQ(124, m_Geometry.C(0).a);

    // The gradient runs over the size reference 16: "a" spans y −12 to −2, so t = 0.25 and 0.875.
    XeloText::settings.gradient = true;
    XeloText::settings.gradientBottom = Color{0.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_EQ(4, Print(u"a"));
    EXPECT_EQ(63, m_Geometry.C(0).r);
    EXPECT_EQ(223, m_Geometry.C(1).r);
    EXPECT_EQ(223, m_Geometry.C(2).r);
    EXPECT_EQ(63, m_Geometry.C(3).r);

    // Missing texture-coordinate and colour lists only skip those outputs.
    m_Geometry.Clear();
    XeloText::PrintGlyphs(Str(u"ab").Get(), m_Geometry.verts.Get(), nullptr, nullptr);
    EXPECT_EQ(8, m_Geometry.verts->size);
    EXPECT_EQ(0, m_Geometry.uvs->size);
}

TEST_F(XeloTextLayout, StylesSymbolsAndLines)
{
    XeloText::settings.encoding = true;
    XeloText::settings.symbolStyle = XeloText::Normal;
    XeloText::RefreshMetrics(true);

    // Bold: four copies at the fixed offsets.
    ASSERT_EQ(16, Print(u"[b]a"));
    EXPECT_EQ(16, m_Geometry.uvs->size);
    EXPECT_EQ(16, m_Geometry.cols->size);
    ExpectVertex(m_Geometry.V(0), 0.75f, -12.0f, "copy 1");
    ExpectVertex(m_Geometry.V(4), 1.25f, -12.0f, "copy 2");
    ExpectVertex(m_Geometry.V(8), 1.0f, -12.25f, "copy 3");
    ExpectVertex(m_Geometry.V(12), 1.0f, -11.75f, "copy 4");
    // Bold underline: 16 more positions over the pen step.
    ASSERT_EQ(32, Print(u"[b][u]a"));
    ExpectVertex(m_Geometry.V(16), -0.25f, -12.0f, "underline copy 1");
    ExpectVertex(m_Geometry.V(18), 9.75f, -2.0f, "underline copy 1 top right");

    // Italic: slant 16 × 0.1 × 10 / 16 = 1, the top edge right and the bottom edge left.
    ASSERT_EQ(4, Print(u"[i]a"));
    ExpectVertex(m_Geometry.V(0), 0, -12, "italic bottom left");
    ExpectVertex(m_Geometry.V(1), 2, -2, "italic top left");
    ExpectVertex(m_Geometry.V(2), 10, -2, "italic top right");
    ExpectVertex(m_Geometry.V(3), 8, -12, "italic bottom right");

    // Subscript: 75 %, lowered by 0.4 × 16; its step is 7.5. Superscript raised by 0.05 × 16.
    ASSERT_EQ(8, Print(u"[sub]a[/sub]a"));
    ExpectVertex(m_Geometry.V(0), 0.75f, -9.0f - 6.4f, "sub bottom left");
    ExpectVertex(m_Geometry.V(2), 6.75f, -1.5f - 6.4f, "sub top right");
    ExpectVertex(m_Geometry.V(4), 8.5f, -12.0f, "after the sub");
    ASSERT_EQ(4, Print(u"[sup]a"));
    ExpectVertex(m_Geometry.V(0), 0.75f, -9.0f + 0.8f, "sup bottom left");

    // Strike-through takes the middle column of "-" (x 50 .. 58 → 54).
    ASSERT_EQ(8, Print(u"[s]a"));
    const float px = 0.5f / 128.0f;
    EXPECT_FLOAT_EQ(54.0f * px, m_Geometry.U(4).x);
    EXPECT_FLOAT_EQ(54.0f * px, m_Geometry.U(6).x);
    ExpectVertex(m_Geometry.V(4), 0, -12, "strike bottom left");
    ExpectVertex(m_Geometry.V(6), 10, -2, "strike top right");
    // An underlined space has its own quad and the line; a plain one has neither.
    ASSERT_EQ(8, Print(u"[u] "));
    ExpectVertex(m_Geometry.V(0), 1, -12, "the space's own quad");
    ExpectVertex(m_Geometry.V(6), 5, -2, "the line over its advance");
    EXPECT_EQ(0, Print(u" "));

    // The emoticon: the sprite (128, 0, 16, 16) at the pen, white with the current alpha.
    ASSERT_EQ(12, Print(u"a:)a"));
    ExpectVertex(m_Geometry.V(4), 10, -16, "smile bottom left");
    ExpectVertex(m_Geometry.V(6), 26, 0, "smile top right");
    ExpectVertex(m_Geometry.V(8), 27, -12, "the a after it");
    EXPECT_FLOAT_EQ(0.5f, m_Geometry.U(4).x);
    EXPECT_FLOAT_EQ(1.0f - 16.0f / 256.0f, m_Geometry.U(4).y);
    EXPECT_FLOAT_EQ(1.0f, m_Geometry.U(5).y);
    ASSERT_EQ(8, Print(u"[FF0000]:)a"));
    EXPECT_EQ(255, m_Geometry.C(0).g);
    XeloText::settings.symbolStyle = XeloText::Colored;
    ASSERT_EQ(8, Print(u"[FF0000]:)a"));
    EXPECT_EQ(0, m_Geometry.C(0).g);
}

TEST_F(XeloTextLayout, LinesAreAlignedInTheBox)
{
    XeloText::settings.boxWidth = 100;
    // "ab" is printed 18 wide: centre pad 41, right pad 82.
    XeloText::settings.alignment = XeloText::Center;
    Print(u"ab");
    EXPECT_FLOAT_EQ(42.0f, m_Geometry.V(0).x);
    XeloText::settings.alignment = XeloText::Right;
    Print(u"ab");
    EXPECT_FLOAT_EQ(83.0f, m_Geometry.V(0).x);
    Print(u"ab\na");
    EXPECT_FLOAT_EQ(83.0f, m_Geometry.V(0).x);
    EXPECT_FLOAT_EQ(91.0f, m_Geometry.V(8).x); // the second line is 10 wide
    XeloText::settings.alignment = XeloText::Justified;
    Print(u"ab");
    EXPECT_FLOAT_EQ(1.0f, m_Geometry.V(0).x); // below 65 % of the box

    // The parity rule: 100 against 51 gives 24.5 + 0.5 × the font scale; 50 gives 25.
    struct Case
    {
        float printed;
        float scale;
        float pad;
    };
    const Case centre[] = {{51, 1, 25.0f}, {51, 2, 25.5f}, {50, 1, 25.0f}, {101, 1, 0.0f}};
    XeloText::settings.alignment = XeloText::Center;
    for (const Case& c : centre)
    {
        XeloText::settings.fontScale = c.scale;
        m_Geometry.Clear();
        m_Geometry.verts->Add(Vector3{0, 0, 0});
        XeloText::AlignLine(m_Geometry.verts.Get(), 0, c.printed, 1);
        EXPECT_FLOAT_EQ(c.pad, m_Geometry.V(0).x) << c.printed << " at scale " << c.scale;
    }
    XeloText::settings.fontScale = 1.0f;

    // Justified: three 20-wide quads at 0, 30, 60 (printed 80) spread over 100, each keeping its
    // width: [0, 20], [40, 60], [80, 100].
    XeloText::settings.alignment = XeloText::Justified;
    m_Geometry.Clear();
    for (float left : {0.0f, 30.0f, 60.0f})
    {
        m_Geometry.verts->Add(Vector3{left, 0, 0});
        m_Geometry.verts->Add(Vector3{left, 1, 0});
        m_Geometry.verts->Add(Vector3{left + 20, 1, 0});
        m_Geometry.verts->Add(Vector3{left + 20, 0, 0});
    }
    XeloText::AlignLine(m_Geometry.verts.Get(), 0, 80.0f, 4);
    EXPECT_EQ((std::vector<float>{0, 0, 20, 20, 40, 40, 60, 60, 80, 80, 100, 100}), Xs());
    // Within a pixel of the box on each side nothing moves.
    XeloText::AlignLine(m_Geometry.verts.Get(), 0, 99.0f, 4);
    EXPECT_EQ((std::vector<float>{0, 0, 20, 20, 40, 40, 60, 60, 80, 80, 100, 100}), Xs());
}

TEST_F(XeloTextLayout, CharacterPositionsBoxesAndHits)
{
    Managed::Ref<GrowList<Vector3>> positions = Managed::New<GrowList<Vector3>>();
    Managed::Ref<GrowList<int32_t>> indices = Managed::New<GrowList<int32_t>>();
    // Advances 10 and 10: boundaries x 0, 10 (indices 0, 1) and 10, 20 (indices 1, 2), at mid-line.
    XeloText::PrintCharacterPositions(Str(u"aa").Get(), positions.Get(), indices.Get());
    ASSERT_EQ(4, positions->size);
    const float expected[4][2] = {{0, 0}, {10, 1}, {10, 1}, {20, 2}};
    for (int32_t i = 0; i < 4; ++i)
    {
        ExpectVertex((*positions)[i], expected[i][0], -8.0f, "boundary");
        EXPECT_EQ(int32_t(expected[i][1]), (*indices)[i]);
    }

    // Two lines: a point between them picks the nearer line, then the nearer boundary.
    positions->Clear();
    indices->Clear();
    XeloText::PrintCharacterPositions(Str(u"aa\naa").Get(), positions.Get(), indices.Get());
    EXPECT_EQ(4, XeloText::NearestCharacterIndex(positions.Get(), indices.Get(), 12.0f, -17.0f));
    EXPECT_EQ(1, XeloText::NearestCharacterIndex(positions.Get(), indices.Get(), 12.0f, -15.0f));
    EXPECT_EQ(5, XeloText::NearestCharacterIndex(positions.Get(), indices.Get(), 99.0f, -99.0f));

    positions->Clear();
    indices->Clear();
    XeloText::PrintCharacterBoxes(Str(u"aa").Get(), positions.Get(), indices.Get());
    ASSERT_EQ(4, positions->size);
    ExpectVertex((*positions)[2], 10, -16, "second box low");
    ExpectVertex((*positions)[3], 20, 0, "second box high");
    EXPECT_EQ(1, XeloText::CharacterIndexInBoxes(positions.Get(), indices.Get(), 15.0f, -5.0f));
    EXPECT_EQ(0, XeloText::CharacterIndexInBoxes(positions.Get(), indices.Get(), 25.0f, -5.0f));

    // An overflowing character is read again on the next line.
    XeloText::settings.wrapWidth = 25;
    positions->Clear();
    indices->Clear();
    XeloText::PrintCharacterBoxes(Str(u"aaa").Get(), positions.Get(), indices.Get());
    ASSERT_EQ(6, positions->size);
    ExpectVertex((*positions)[4], 0, -32, "third box low");
    EXPECT_EQ(2, XeloText::CharacterIndexInBoxes(positions.Get(), indices.Get(), 5.0f, -20.0f));

    // An overflowing boundary moves to the next line, its left boundary staying at the end of the
    // line before.
    positions->Clear();
    indices->Clear();
    XeloText::PrintCharacterPositions(Str(u"aaa").Get(), positions.Get(), indices.Get());
    ASSERT_EQ(6, positions->size);
    const float wrapped[6][3] = {{0, -8, 0}, {10, -8, 1}, {10, -8, 1}, {20, -8, 2}, {20, -8, 2}, {10, -24, 3}};
    for (int32_t i = 0; i < 6; ++i)
    {
        ExpectVertex((*positions)[i], wrapped[i][0], wrapped[i][1], "wrapped boundary");
        EXPECT_EQ(int32_t(wrapped[i][2]), (*indices)[i]);
    }
}

TEST_F(XeloTextLayout, CaretAndSelectionGeometry)
{
    Managed::Ref<GrowList<Vector3>> caret = Managed::New<GrowList<Vector3>>();
    Managed::Ref<GrowList<Vector3>> highlight = Managed::New<GrowList<Vector3>>();
    // Caret only: a 2-unit quad at x 10 over the line's height.
    XeloText::BuildCaretGeometry(Str(u"aa").Get(), 1, 1, caret.Get(), highlight.Get());
    ASSERT_EQ(4, caret->size);
    ExpectVertex((*caret)[0], 9, -16, "caret bottom left");
    ExpectVertex((*caret)[2], 11, 0, "caret top right");
    EXPECT_EQ(0, highlight->size);

    // The whole text selected: one run from 0 to 20, the caret at the end.
    caret->Clear();
    XeloText::BuildCaretGeometry(Str(u"aa").Get(), 0, 2, caret.Get(), highlight.Get());
    ExpectVertex((*caret)[0], 19, -16, "caret at the end");
    ASSERT_EQ(4, highlight->size);
    ExpectVertex((*highlight)[0], 0, -16, "run bottom left");
    ExpectVertex((*highlight)[1], 0, 0, "run top left");
    ExpectVertex((*highlight)[2], 20, 0, "run top right");
    ExpectVertex((*highlight)[3], 20, -16, "run bottom right");

    // A selected line end and a selection ending at the end of the text get 2-unit boxes.
    caret->Clear();
    highlight->Clear();
    XeloText::BuildCaretGeometry(Str(u"a\n").Get(), 1, 2, caret.Get(), highlight.Get());
    ASSERT_EQ(8, highlight->size);
    ExpectVertex((*highlight)[0], 10, -16, "line end box");
    ExpectVertex((*highlight)[2], 12, 0, "line end box top right");
    ExpectVertex((*highlight)[4], 0, -32, "end box");
    ExpectVertex((*highlight)[6], 2, -16, "end box top right");
    ExpectVertex((*caret)[0], -1, -32, "caret on the empty last line");

    // An emoticon moves the caret once by its advance; its later characters add nothing.
    XeloText::settings.encoding = true;
    XeloText::settings.symbolStyle = XeloText::Normal;
    XeloText::RefreshMetrics(true);
    const std::pair<int32_t, float> ends[] = {{1, 10.0f}, {2, 26.0f}, {3, 26.0f}, {4, 36.0f}};
    for (const auto& [end, x] : ends)
    {
        caret->Clear();
        XeloText::BuildCaretGeometry(Str(u"a:)b").Get(), end, end, caret.Get(), nullptr);
        ASSERT_EQ(4, caret->size);
        EXPECT_FLOAT_EQ(x - 1.0f, (*caret)[0].x) << "caret at " << end;
    }
    // Centred text moves the caret with its line.
    XeloText::settings.alignment = XeloText::Center;
    XeloText::settings.boxWidth = 100;
    caret->Clear();
    XeloText::BuildCaretGeometry(Str(u"aa").Get(), 0, 0, caret.Get(), nullptr);
    EXPECT_FLOAT_EQ(39.0f, (*caret)[0].x);
}

TEST_F(XeloTextLayout, AFontWithoutTextureSizeIsReportedAndPrintsNothing)
{
    m_Font->fontData->textureWidth = 0;
    LogCapture log;
    EXPECT_EQ(0, Print(u"ab"));
    EXPECT_EQ(1, std::count(log.messages.begin(), log.messages.end(), std::string(XeloToolkitTexts::kBadFontTextureSize)));
    EXPECT_EQ(0, XeloText::ColorStack().size);
}

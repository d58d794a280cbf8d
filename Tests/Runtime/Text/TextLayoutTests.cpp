// The layout run over hand-made glyphs (each advances its width + 1): markup and validation,
// tabs, kerning, wrapping, alignment, the height limit and the character cap.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>

#include "Runtime/Text/RichTextParser.h"
#include "Runtime/Text/TextLayout.h"
#include "TextTestSupport.h"

namespace
{
// Each test feeds a short string through Layout or LayoutUnits, which size the shared vertex
// buffer, build a fresh TextLayout, call Prepare and then Run, and keep the result. The checks
// then read the layout's cursor positions, lines, index lists and rectangle, and the quads in the
// buffer, where character i owns vertices 4i to 4i+3. Glyph widths are fixed in SetUp, so expected
// values are plain sums of advances. Both the buffer and the layout are replaced by the next call,
// so values needed later are copied out first.
class TextLayoutTest : public FontTest
{
protected:
    void SetUp() override
    {
        // Each pair is width and rows, so the space is 3 wide with no rows and draws nothing,
        // while "a" is 9 wide and 10 high.
        FontTest::SetUp();
        // Space advances 4; "a" 10; "b" 16; everything else 9.
        SetHandMadeGlyphs({{' ', {3, 0}}, {'a', {9, 10}}, {'b', {15, 10}}});
        // A fatal failure inside a helper only returns from that helper. The macro makes it end
        // SetUp too, and the test body is then skipped.
        ASSERT_NO_FATAL_FAILURE(MakeHandMadeFont());
    }

    // Lays the text out into m_Vertices (room for all of it) and keeps the layout.
    TextLayout& Layout(const char* text, const TextLayoutSettings& settings, bool* fits = nullptr)
    {
        std::vector<uint16_t> units = Utf16(text);
        return LayoutUnits(units, settings, fits);
    }

    // Takes raw UTF-16 units so a test can build text of any length. The returned reference is
    // valid until the next call, which destroys the layout behind it.
    TextLayout& LayoutUnits(const std::vector<uint16_t>& units, const TextLayoutSettings& settings, bool* fits = nullptr)
    {
        // Four vertices per character, plus four for the line break the layout adds at the end.
        // Empty text therefore still needs room for one quad.
        m_Vertices.resize(units.size() * 4 + 4);
        m_Layout = std::make_unique<TextLayout>(units.data(), int32_t(units.size()), *m_Font, settings, m_Vertices);
        m_Layout->Prepare();
        const bool result = m_Layout->Run();
        if (fits != nullptr)
            *fits = result;
        return *m_Layout;
    }

    // A width of 0 sets no wrapping limit, and 1000 is far above the 18 units a line takes, so
    // neither limit applies unless a test sets it.
    static TextLayoutSettings Plain()
    {
        TextLayoutSettings settings;
        settings.extents = Vector2f(0.0f, 1000.0f);
        return settings;
    }

    static TextLayoutSettings Rich()
    {
        TextLayoutSettings settings = Plain();
        settings.richText = true;
        return settings;
    }

    // Declared before m_Layout so that it is destroyed after the layout that was given it.
    dynamic_array<UIVertex> m_Vertices{kMemFont};
    std::unique_ptr<TextLayout> m_Layout;
};

// The implicit break alone accounts for the single quad, cursor position and line. The line is 18
// high, but the rectangle of a last line counts only 16.
TEST_F(TextLayoutTest, EmptyTextIsOneLineFromTheImplicitBreak)
{
    bool fits = false;
    TextLayout& layout = Layout("", Plain(), &fits);
    EXPECT_TRUE(fits);
    EXPECT_EQ(4, layout.GetVertexCount());
    ASSERT_EQ(1u, layout.GetCursorPositions().size());
    ASSERT_EQ(1u, layout.GetLines().size());
    EXPECT_EQ(0, layout.GetLines()[0].startCharIdx);
    EXPECT_EQ(18, layout.GetLines()[0].height);
    const Rectf rect = layout.GetRect();
    EXPECT_FLOAT_EQ(0.0f, rect.y);
    EXPECT_FLOAT_EQ(16.0f, rect.height);
}

TEST_F(TextLayoutTest, TabsMoveToTheNextStopStrictlyRight)
{
    // afterTab is the cursor x of the character after the tab. "a" ends at 10 and moves on to 16;
    // "b" ends exactly on the stop at 16 and must go to 32. Without a positive tab size the result
    // is 10 + 4 = 14.
    struct Case
    {
        const char* text;
        int32_t tabSize;
        float afterTab;
    };
    // Tab size 4 x space advance 4 = stops every 16; size 0 advances one space.
    const Case cases[] = {{"a\tx", 4, 16.0f}, {"b\tx", 4, 32.0f}, {"\tx", 4, 16.0f}, {"a\tx", 0, 14.0f}, {"a\tx", -3, 14.0f}};
    for (const Case& c : cases)
    {
        TextLayoutSettings settings = Plain();
        settings.tabSize = c.tabSize;
        TextLayout& layout = Layout(c.text, settings);
        // The last character is the one after the tab. The texts are ASCII, so the byte count is
        // also the count of UTF-16 units.
        const int32_t afterIndex = int32_t(strlen(c.text)) - 1;
        EXPECT_FLOAT_EQ(c.afterTab, layout.GetCursorPositions()[size_t(afterIndex)].x) << c.text << " tab size " << c.tabSize;
    }
}

// Validation is all or nothing: one bad tag turns the whole text back into literal characters,
// with no format changes. "<b><i>a</b></i>" then draws all 15 characters. "<color = red>a</color>"
// has 22, but its two spaces draw nothing, which leaves 20.
TEST_F(TextLayoutTest, MarkupValidationKeepsOrDropsEveryTag)
{
    struct Case
    {
        const char* text;
        size_t changes;
        // Characters that draw triangles.
        size_t glyphs;
    };
    const Case cases[] = {
        {"<b>a</b>", 2, 1},
        {"<b><i>a</i></b>", 4, 1},
        {"<b><i>a</b></i>", 0, 15},  // crossed
        {"<b>a</b><x>", 0, 11},      // an x tag switches markup off
        {"<b>a", 0, 4},              // left open
        {"<color = red>a</color>", 0, 20},
        {"<B>a</B>", 2, 1},
        {"<unknown>a", 0, 10},
        {"</quad>", 0, 7},
    };
    for (const Case& c : cases)
    {
        TextLayout& layout = Layout(c.text, Rich());
        EXPECT_EQ(c.changes, layout.GetFormatChanges().size()) << c.text;
        // Each drawn glyph adds two triangles, so six indices.
        EXPECT_EQ(c.glyphs * 6, layout.GetIndices(0).size()) << c.text;
    }
}

TEST_F(TextLayoutTest, TagCharactersAreDegenerateAndTheCharacterTakesTheFormat)
{
    TextLayout& layout = Layout("<b>a</b>", Rich());
    // Index 3 is left out because it is the "a"; the others are the characters of the two tags.
    for (size_t i : {0u, 1u, 2u, 4u, 5u, 6u, 7u})
    {
        EXPECT_FLOAT_EQ(0.0f, layout.GetAdvances()[i]) << i;
        // Vertices 0 and 2 of a quad are opposite corners, so equal positions mean a quad without
        // area.
        EXPECT_EQ(m_Vertices[i * 4].position, m_Vertices[i * 4 + 2].position) << i;
    }
    EXPECT_FLOAT_EQ(10.0f, layout.GetAdvances()[3]);
    const std::vector<uint16_t>& indices = layout.GetIndices(0);
    // Character 3 owns vertices 12 to 15. Tag characters keep their vertices but add no indices,
    // so the numbering still follows the character index.
    EXPECT_EQ((std::vector<uint16_t>{13, 14, 12, 14, 15, 12}), indices);
}

TEST_F(TextLayoutTest, ColourValues)
{
    // glyph is the index of the "a", which equals the length of the opening tag. Eight hex digits
    // include alpha (80 is 128), six leave it at 255, and an unknown name leaves the glyph white.
    struct Case
    {
        const char* text;
        size_t glyph;
        ColorRGBA32 color;
    };
    const Case cases[] = {
        {"<color=#ff000080>a</color>", 17, ColorRGBA32(255, 0, 0, 128)},
        {"<color=\"#00ff00\">a</color>", 17, ColorRGBA32(0, 255, 0, 255)},
        {"<color=nothing>a</color>", 15, ColorRGBA32(255, 255, 255, 255)},
    };
    for (const Case& c : cases)
    {
        Layout(c.text, Rich());
        const ColorRGBA32 color = m_Vertices[c.glyph * 4].color;
        EXPECT_EQ(c.color.r, color.r) << c.text;
        EXPECT_EQ(c.color.g, color.g) << c.text;
        EXPECT_EQ(c.color.b, color.b) << c.text;
        EXPECT_EQ(c.color.a, color.a) << c.text;
    }
}

// The quad measures size x width by size x height: 20 x 2 = 40 wide and 20 x 1 = 20 high. The
// tag's first character carries the quad and its advance, and one tag yields two format changes,
// its start and its end.
TEST_F(TextLayoutTest, QuadOfMaterialOneClosesItself)
{
    TextLayout& layout = Layout("<quad material=1 size=20 width=2 height=1>a", Rich());
    EXPECT_EQ(2, layout.GetMaterialCount());
    ASSERT_EQ(2u, layout.GetFormatChanges().size());
    EXPECT_EQ(6u, layout.GetIndices(1).size());
    EXPECT_EQ(6u, layout.GetIndices(0).size());
    EXPECT_FLOAT_EQ(40.0f, layout.GetAdvances()[0]);
    EXPECT_FLOAT_EQ(40.0f, m_Vertices[1].position.x - m_Vertices[0].position.x);
    EXPECT_FLOAT_EQ(20.0f, m_Vertices[3].position.y - m_Vertices[0].position.y);
    // uv: top-left takes (x, y + height) of the quad's rectangle.
    EXPECT_FLOAT_EQ(1.0f, m_Vertices[0].uv0.y);
    // The glyph after the tag starts after the quad.
    const size_t glyph = strlen("<quad material=1 size=20 width=2 height=1>");
    EXPECT_FLOAT_EQ(40.0f, layout.GetCursorPositions()[glyph].x);
}

// The tag pair stays valid markup, so only the "a" is drawn, and it goes to the list of material
// 0.
TEST_F(TextLayoutTest, MaterialNineWarnsAndUsesZero)
{
    LogCapture log;
    TextLayout& layout = Layout("<material=9>a</material>", Rich());
    EXPECT_EQ(1, log.Count("Only 8 materials are allowed per TextMesh."));
    EXPECT_EQ(1, layout.GetMaterialCount());
    EXPECT_EQ(6u, layout.GetIndices(0).size());
}

TEST_F(TextLayoutTest, TooLongTextIsCut)
{
    LogCapture log;
    // One unit over the cap of 16382. With the implicit break that gives 16383 quads, or 65532
    // vertices, which 16-bit indices can still address.
    std::vector<uint16_t> units(16383, uint16_t('c'));
    TextLayout& layout = LayoutUnits(units, Plain());
    EXPECT_EQ(1, log.Count("String too long for TextMeshGenerator. Cutting off characters."));
    EXPECT_EQ(16382, layout.GetCharacterCount());
    EXPECT_EQ(4 * 16383, layout.GetVertexCount());
}

TEST_F(TextLayoutTest, KerningSkipsTheFirstCharacterAndCrossesSpaces)
{
    // Unkerned quad edges first (the glyph box carries the font's padding).
    Layout("AV", Plain());
    // Copied out because the next Layout call overwrites m_Vertices.
    const float first = m_Vertices[0].position.x;
    const float second = m_Vertices[4].position.x;
    Layout("A V", Plain());
    const float afterSpace = m_Vertices[8].position.x;
    TextLayoutSettings big = Plain();
    big.size = 32;
    Layout("AV", big);
    const float bigSecond = m_Vertices[4].position.x;

    m_Font->m_KerningValues[{uint16_t('A'), uint16_t('V')}] = -2.0f;
    // This pair would move the first "A" by 5 if the layout looked up kerning where no character
    // precedes it.
    m_Font->m_KerningValues[{uint16_t(0xFFFF), uint16_t('A')}] = 5.0f;
    Layout("AV", Plain());
    EXPECT_FLOAT_EQ(first, m_Vertices[0].position.x);
    EXPECT_FLOAT_EQ(second - 2.0f, m_Vertices[4].position.x);
    Layout("A V", Plain());
    // "V" is character 2 here, so its quad starts at vertex 8. It is kerned against the "A" before
    // the space.
    EXPECT_FLOAT_EQ(afterSpace - 2.0f, m_Vertices[8].position.x);
    // At twice the font size the amount doubles.
    Layout("AV", big);
    EXPECT_FLOAT_EQ(bigSecond - 4.0f, m_Vertices[4].position.x);
}

TEST_F(TextLayoutTest, WrappingBreaksWordsOrAtSpaces)
{
    TextLayoutSettings narrow = Plain();
    // Two "a" end at 20 and a third would reach 30, so the word is split before character 2.
    // Splitting a word counts as not fitting.
    narrow.extents.x = 25.0f;
    bool fits = true;
    TextLayout& broken = Layout("aaaa", narrow, &fits);
    EXPECT_FALSE(fits);
    ASSERT_EQ(2u, broken.GetLines().size());
    EXPECT_EQ(2, broken.GetLines()[1].startCharIdx);
    EXPECT_EQ(Vector2f(0.0f, 18.0f), broken.GetCursorPositions()[2]);

    TextLayoutSettings settings = Plain();
    // "aa " takes 24 and one more "a" reaches 34, but the second ends at 44, past 35. The whole
    // word moves down, which still counts as fitting.
    settings.extents.x = 35.0f;
    TextLayout& atSpace = Layout("aa aa", settings, &fits);
    EXPECT_TRUE(fits);
    ASSERT_EQ(2u, atSpace.GetLines().size());
    EXPECT_EQ(Vector2f(0.0f, 18.0f), atSpace.GetCursorPositions()[3]);
    // The space counts in the widest line.
    EXPECT_FLOAT_EQ(24.0f, atSpace.GetRect().width);

    // Right alignment ignores the space before the carried word.
    settings.alignment = 2;
    Layout("aa aa", settings);
    // The first line is moved left by its 20 units of letters; with the space it would be 24.
    EXPECT_FLOAT_EQ(-20.0f, m_Layout->GetCursorPositions()[0].x);
}

TEST_F(TextLayoutTest, AlignmentAndRect)
{
    struct Case
    {
        int32_t alignment;
        float firstX;
        float rectX;
        float rectWidth;
    };
    // "aa" is 20 wide, so centring moves it by 10 and right alignment by 20. The value 3 leaves
    // the cursor at 0 and gives a rectangle without width.
    const Case cases[] = {{0, 0.0f, 0.0f, 20.0f}, {1, -10.0f, -10.0f, 20.0f}, {2, -20.0f, -20.0f, 20.0f}, {3, 0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        TextLayoutSettings settings = Plain();
        settings.alignment = c.alignment;
        TextLayout& layout = Layout("aa", settings);
        EXPECT_FLOAT_EQ(c.firstX, layout.GetCursorPositions()[0].x) << c.alignment;
        EXPECT_FLOAT_EQ(c.rectX, layout.GetRect().x) << c.alignment;
        EXPECT_FLOAT_EQ(c.rectWidth, layout.GetRect().width) << c.alignment;
    }
}

TEST_F(TextLayoutTest, FirstLinePastTheMaximumHeightIsCut)
{
    TextLayoutSettings settings = Plain();
    // Less than one line's height, so not even the first line is kept and only the implicit
    // break's quad remains. With no line to place it, the rectangle's y is FLT_MAX and is no
    // usable position.
    settings.extents.y = 5.0f;
    bool fits = true;
    TextLayout& layout = Layout("aa", settings, &fits);
    EXPECT_FALSE(fits);
    EXPECT_TRUE(layout.GetCursorPositions().empty());
    EXPECT_TRUE(layout.GetLines().empty());
    EXPECT_EQ(4, layout.GetVertexCount());
    EXPECT_FLOAT_EQ(FLT_MAX, layout.GetRect().y);

    // Keeps the lines past the limit, yet Run still reports that the text did not fit.
    settings.keepOverflow = true;
    TextLayout& kept = Layout("aa\naa", settings, &fits);
    EXPECT_FALSE(fits);
    EXPECT_EQ(2u, kept.GetLines().size());
}

TEST_F(TextLayoutTest, LinesStackByTheirSpacing)
{
    TextLayout& layout = Layout("a\na", Plain());
    ASSERT_EQ(2u, layout.GetLines().size());
    EXPECT_FLOAT_EQ(0.0f, layout.GetLines()[0].topY);
    EXPECT_FLOAT_EQ(18.0f, layout.GetLines()[1].topY);
    // The glyph's top sits at baseline - rows - the font's padding of 1.
    EXPECT_FLOAT_EQ(12.0f - 10.0f - 1.0f, m_Vertices[0].position.y);
    // Earlier lines add their full 18, the last one only 16.
    EXPECT_FLOAT_EQ(16.0f + 18.0f, layout.GetRect().height);
}

// The glyph is 9 wide, so its quad runs from -0.5 to 9.5, half a unit more on each side.
TEST_F(TextLayoutTest, NoPaddingGrowsQuadsByHalfAPixel)
{
    m_Font->m_CharacterPadding = 0;
    Layout("a", Plain());
    EXPECT_FLOAT_EQ(-0.5f, m_Vertices[0].position.x);
    EXPECT_FLOAT_EQ(9.5f, m_Vertices[1].position.x);
}
}

// The script text generator over hand-made glyphs: best fit's search, the extents rules, the
// pivot frame and a missing font.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Text/NativeTextGenerator.h"
#include "TextTestSupport.h"

namespace
{
// Each test gets its own font and generator. The generator is kept from one Populate call to the
// next within a test, so a later call also shows that nothing of the earlier result lingers.
class NativeTextGeneratorTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        // A fatal failure inside the helper ends only the helper. This wrapper makes it end SetUp
        // too, and the test body is then not run without a font.
        ASSERT_NO_FATAL_FAILURE(MakeHandMadeFont());
    }

    void Populate(const char* text, const TextGenerationParameters& parameters, Font* font)
    {
        // The length is in bytes and leaves out the terminator; the tests pass plain ASCII, where
        // bytes and characters agree.
        m_Generator.Populate(text, int32_t(strlen(text)), font, parameters);
    }

    NativeTextGenerator m_Generator;
};

TEST_F(NativeTextGeneratorTest, BestFitFindsTheLargestSizeThatFits)
{
    // 25 high: a line fits at 25 (19 + 6 after snapping) but not at 26 (20 + 6).
    for (int32_t requested : {10, 16, 30, 40})
    {
        TextGenerationParameters parameters;
        parameters.bestFit = true;
        parameters.bestFitMinSize = 10;
        parameters.bestFitMaxSize = 40;
        // Below, at and above the answer: the search must end at 25 whatever size was asked for.
        parameters.fontSize = requested;
        parameters.extents = Vector2f(200.0f, 25.0f);
        Populate("aaa", parameters, m_Font);
        EXPECT_TRUE(m_Generator.IsValid());
        EXPECT_EQ(25, m_Generator.GetFontSizeUsed()) << requested;
    }
    // Both overflows: best fit is off and the requested size is used.
    TextGenerationParameters overflow;
    overflow.bestFit = true;
    overflow.bestFitMinSize = 10;
    overflow.bestFitMaxSize = 40;
    overflow.fontSize = 33;
    // Size 33 does not fit a height of 25, so getting 33 back shows that no search took place.
    overflow.horizontalOverflow = 1;
    overflow.verticalOverflow = 1;
    overflow.extents = Vector2f(200.0f, 25.0f);
    Populate("aaa", overflow, m_Font);
    EXPECT_EQ(33, m_Generator.GetFontSizeUsed());
}

// Only sizes up to 25 fit this height, so the whole range 30 to 40 is too tall. The size stops at
// 30 and no line is laid out. The 4 vertices are the one closing quad that follows the characters:
// (0 + 1) x 4.
TEST_F(NativeTextGeneratorTest, BestFitBelowTheMinimumCutsAtTheMinimum)
{
    TextGenerationParameters parameters;
    parameters.bestFit = true;
    parameters.bestFitMinSize = 30;
    parameters.bestFitMaxSize = 40;
    parameters.fontSize = 35;
    parameters.extents = Vector2f(200.0f, 25.0f);
    Populate("aaa", parameters, m_Font);
    EXPECT_EQ(30, m_Generator.GetFontSizeUsed());
    EXPECT_TRUE(m_Generator.GetLines().empty());
    EXPECT_EQ(4, m_Generator.GetVertexCount());
}

TEST_F(NativeTextGeneratorTest, ExtentsFollowOverflowAndUpdateBounds)
{
    struct Case
    {
        int32_t horizontalOverflow;
        int32_t verticalOverflow;
        bool updateBounds;
        Vector2f extents;
    };
    // "aaa" at 16: 27 wide, 16 high.
    const Case cases[] = {
        {0, 0, true, Vector2f(100.0001f, 50.0001f)},
        {1, 0, true, Vector2f(27.0f, 50.0001f)},
        {1, 1, false, Vector2f(100.0001f, 50.0001f)},
        {1, 1, true, Vector2f(27.0f, 16.0f)},
        {0, 1, true, Vector2f(100.0001f, 16.0f)},
    };
    // An axis takes the measured text size only when its overflow is 1 and updateBounds is set;
    // otherwise it keeps the requested extent plus 0.0001. That margin is wider than the few float
    // steps EXPECT_FLOAT_EQ forgives at 100 or 50, so it is really checked.
    for (const Case& c : cases)
    {
        TextGenerationParameters parameters;
        parameters.fontSize = 16;
        parameters.horizontalOverflow = c.horizontalOverflow;
        parameters.verticalOverflow = c.verticalOverflow;
        parameters.updateBounds = c.updateBounds;
        parameters.extents = Vector2f(100.0f, 50.0f);
        Populate("aaa", parameters, m_Font);
        // The three flags print as one group of digits, so a failure in the second row ends in
        // 101.
        EXPECT_FLOAT_EQ(c.extents.x, m_Generator.GetExtents().x) << c.horizontalOverflow << c.verticalOverflow << c.updateBounds;
        EXPECT_FLOAT_EQ(c.extents.y, m_Generator.GetExtents().y) << c.horizontalOverflow << c.verticalOverflow << c.updateBounds;
    }
}

TEST_F(NativeTextGeneratorTest, UpperLeftWithPivotTopLeftRunsDownFromTheOrigin)
{
    TextGenerationParameters parameters;
    parameters.fontSize = 16;
    parameters.anchor = 0;
    parameters.pivot = Vector2f(0.0f, 1.0f);
    parameters.extents = Vector2f(100.0f, 100.0f);
    Populate("a\na", parameters, m_Font);
    // Three characters, the newline included, and one closing entry.
    ASSERT_EQ(4u, m_Generator.GetCharacters().size());
    EXPECT_EQ(Vector2f(0.0f, 0.0f), m_Generator.GetCharacters()[0].cursorPos);
    EXPECT_FLOAT_EQ(9.0f, m_Generator.GetCharacters()[0].charWidth);
    ASSERT_EQ(2u, m_Generator.GetLines().size());
    EXPECT_FLOAT_EQ(0.0f, m_Generator.GetLines()[0].topY);
    // One line step at size 16 is 18 units, and y falls as the text runs down.
    EXPECT_FLOAT_EQ(-18.0f, m_Generator.GetLines()[1].topY);
    // Glyph quads lie below the origin, top above bottom.
    const dynamic_array<UIVertex>& vertices = m_Generator.GetVertices();
    EXPECT_LT(vertices[0].position.y, 0.0f);
    EXPECT_GT(vertices[0].position.y, vertices[3].position.y);
    EXPECT_EQ(size_t(m_Generator.GetVertexCount()), vertices.size());
}

// The offset's y counts downwards while the pivot's y counts upwards. With anchor 4 the 20 high
// block is centred on the pivot, so its top is 10 above it: -10. With anchor 8 and the pivot at
// the bottom, the top is 20 above: -20. Anchor 9 lies outside the nine positions and lands at the
// top left, a full 60 above. The block's width of 30 plays no part in x: anchor 8 gives 100, not
// 70.
TEST_F(NativeTextGeneratorTest, PivotOffsetByAnchor)
{
    struct Case
    {
        int32_t anchor;
        Vector2f pivot;
        Vector3f offset;
    };
    // Extents 100 x 60, block at y 0 height 20.
    const Case cases[] = {
        {0, Vector2f(0.0f, 1.0f), Vector3f(0.0f, 0.0f, 0.0f)},
        {4, Vector2f(0.5f, 0.5f), Vector3f(0.0f, -10.0f, 0.0f)},
        {8, Vector2f(0.0f, 0.0f), Vector3f(100.0f, -20.0f, 0.0f)},
        {9, Vector2f(0.0f, 0.0f), Vector3f(0.0f, -60.0f, 0.0f)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.offset, ComputeTextPivotOffset(Vector2f(100.0f, 60.0f), Rectf(0.0f, 0.0f, 30.0f, 20.0f), c.anchor, c.pivot))
            << c.anchor;
}

TEST_F(NativeTextGeneratorTest, NullFontLeavesTheOutputsAndIsInvalid)
{
    TextGenerationParameters parameters;
    parameters.fontSize = 16;
    parameters.extents = Vector2f(100.0f, 100.0f);
    Populate("aa", parameters, m_Font);
    const size_t characters = m_Generator.GetCharacters().size();
    // The second text is longer, so a generation that went ahead would give 5 characters instead
    // of the 3 already there.
    Populate("aaaa", parameters, nullptr);
    EXPECT_FALSE(m_Generator.IsValid());
    EXPECT_EQ(characters, m_Generator.GetCharacters().size());
}
}

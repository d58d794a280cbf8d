// The generator cache over hand-made glyphs: hits, misses on any key change, ageing after five
// unused frames, the mesh it builds and the cursor queries at the text's edges.
#include <gtest/gtest.h>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Utilities/UTF16String.h"
#include "TextTestSupport.h"

namespace
{
// The tests ask the static generator cache for a generator by request and frame number, and
// compare the returned pointers and the entry count to tell a hit from a new build. Other tests
// use the returned generator's mesh and cursor queries. The cache outlives a single test, so the
// fixture flushes it on both sides.
class TextMeshGeneratorTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeHandMadeFont());
        TextMeshGeneratorCache::Flush();
    }
    void TearDown() override
    {
        // Flushed before the base class tears down, so no generator built with this test's font is
        // left for the next test to find.
        TextMeshGeneratorCache::Flush();
        FontTest::TearDown();
    }

    // The request stores the address of the text, not a copy. Callers keep the string in a local
    // variable that outlives the request; a temporary would leave the pointer dangling.
    TextGeneratorRequest Request(const UTF16String& text) const
    {
        TextGeneratorRequest request;
        request.text = &text;
        request.font = m_Font;
        request.anchor = 0;
        request.alignment = 0;
        request.tabSize = 4.0f;
        return request;
    }

};

// The second string is a separate object with equal content, so texts are compared by value. The
// request with anchor 9 and alignment 2 also finds the generator made with 0 and 0. Only the red
// request adds an entry, hence a count of 2.
TEST_F(TextMeshGeneratorTest, EqualKeysHitAndAColourChangeMisses)
{
    UTF16String text("abc");
    UTF16String same("abc");
    TextMeshGenerator* first = TextMeshGeneratorCache::Get(Request(text), 1);
    EXPECT_EQ(first, TextMeshGeneratorCache::Get(Request(same), 1));
    TextGeneratorRequest anyAnchor = Request(same);
    anyAnchor.anchor = 9;
    anyAnchor.alignment = 2;
    EXPECT_EQ(first, TextMeshGeneratorCache::Get(anyAnchor, 1));
    TextGeneratorRequest red = Request(text);
    red.color = ColorRGBA32(255, 0, 0, 255);
    EXPECT_NE(first, TextMeshGeneratorCache::Get(red, 1));
    EXPECT_EQ(2u, TextMeshGeneratorCache::Count());
}

// Idle is requested at frame 10 only. At frame 15 its age is 5 and it stays; at frame 16 the age
// is 6 and it goes. Kept is requested again before each clean-up, which renews its age.
TEST_F(TextMeshGeneratorTest, UnusedForMoreThanFiveFramesIsDropped)
{
    UTF16String kept("kept");
    UTF16String idle("idle");
    TextMeshGeneratorCache::Get(Request(idle), 10);
    for (int32_t frame = 10; frame <= 16; ++frame)
    {
        TextMeshGeneratorCache::Get(Request(kept), frame);
        TextMeshGeneratorCache::Cleanup(frame);
        EXPECT_EQ(frame - 10 > 5 ? 1u : 2u, TextMeshGeneratorCache::Count()) << frame;
    }
}

// Texts of one length that differ stay apart, the empty text has its own generator, and once an
// aged generator before them is dropped the others are still the ones found.
TEST_F(TextMeshGeneratorTest, TextsOfOneLengthStayApartAndTheRestAreFoundAfterADrop)
{
    UTF16String idle("zzz"), abc("abc"), abd("abd"), empty("");
    // Last used at frame 1, so the clean-up at frame 10 sees an age of 9 and drops this one alone.
    // The pointer is only compared before that.
    TextMeshGenerator* aged = TextMeshGeneratorCache::Get(Request(idle), 1);
    TextMeshGenerator* first = TextMeshGeneratorCache::Get(Request(abc), 10);
    TextMeshGenerator* second = TextMeshGeneratorCache::Get(Request(abd), 10);
    TextMeshGenerator* none = TextMeshGeneratorCache::Get(Request(empty), 10);
    EXPECT_NE(first, second);
    EXPECT_NE(aged, first);
    EXPECT_NE(none, first);
    EXPECT_EQ(4u, TextMeshGeneratorCache::Count());
    TextMeshGeneratorCache::Cleanup(10);
    EXPECT_EQ(3u, TextMeshGeneratorCache::Count());
    UTF16String abdAgain("abd"), abcAgain("abc"), emptyAgain("");
    EXPECT_EQ(second, TextMeshGeneratorCache::Get(Request(abdAgain), 11));
    EXPECT_EQ(first, TextMeshGeneratorCache::Get(Request(abcAgain), 11));
    EXPECT_EQ(none, TextMeshGeneratorCache::Get(Request(emptyAgain), 11));
    // Still 3, so the lookups with fresh strings were hits and built nothing.
    EXPECT_EQ(3u, TextMeshGeneratorCache::Count());
}

// The letters go to sub-mesh 0 and the quad to sub-mesh 1, which holds just its six indices.
TEST_F(TextMeshGeneratorTest, BuildsAMeshPerMaterial)
{
    UTF16String text("<quad material=1>ab");
    TextGeneratorRequest request = Request(text);
    request.richText = true;
    TextMeshGenerator* generator = TextMeshGeneratorCache::Get(request, 1);
    ASSERT_NE(nullptr, generator->GetMesh());
    EXPECT_EQ(2u, generator->GetMesh()->GetSubMeshCount());
    dynamic_array<int32_t> triangles(kMemTempAlloc);
    generator->GetMesh()->GetTriangles(triangles, 1);
    EXPECT_EQ(6u, triangles.size());
}

// Characters advance 9 and lines are 18 apart. Index -3 is clamped to the start, the rectangle's
// corner, and 99 to the end, after "cd": 100 + 2 x 9 and 50 + 18.
TEST_F(TextMeshGeneratorTest, CursorEdges)
{
    UTF16String text("ab\ncd");
    TextMeshGenerator* generator = TextMeshGeneratorCache::Get(Request(text), 1);
    const Rectf rect(100.0f, 50.0f, 200.0f, 100.0f);
    EXPECT_EQ(Vector2f(100.0f, 50.0f), generator->GetCursorPosition(rect, -3));
    EXPECT_EQ(Vector2f(118.0f, 68.0f), generator->GetCursorPosition(rect, 99));
    // Left of the second line: its first character; right of the first: its last position.
    EXPECT_EQ(3, generator->GetCursorIndexAtPosition(rect, Vector2f(0.0f, 75.0f)));
    // A y of 55 is 5 below the top, so in the first line. An x far to the right gives index 2, the
    // position before the line break, not the start of the next line.
    EXPECT_EQ(2, generator->GetCursorIndexAtPosition(rect, Vector2f(500.0f, 55.0f)));
    EXPECT_EQ(1, generator->GetCursorIndexAtPosition(rect, Vector2f(110.0f, 55.0f)));
}

TEST_F(TextMeshGeneratorTest, WithoutAnyFontTheGeneratorIsEmptyWithOneError)
{
    // The test engine has no built-in resources.
    ASSERT_EQ(nullptr, GetBuiltinDefaultFont());
    LogCapture log;
    UTF16String text("ab");
    TextGeneratorRequest request = Request(text);
    request.font = nullptr;
    TextMeshGenerator* generator = TextMeshGeneratorCache::Get(request, 1);
    TextGeneratorRequest other = Request(text);
    other.font = nullptr;
    // Another colour makes this a miss, so a second generator is built without a font. The error
    // is still logged only once.
    other.color = ColorRGBA32(0, 0, 0, 255);
    TextMeshGeneratorCache::Get(other, 1);
    EXPECT_EQ(nullptr, generator->GetMesh());
    EXPECT_EQ(Vector2f(0.0f, 0.0f), generator->GetCursorPosition(Rectf(0.0f, 0.0f, 10.0f, 10.0f), 5));
    EXPECT_EQ(1, log.Count("The built-in font is missing; text without a font draws nothing."));
}
}

// The canvas drawing fixture in the player on GLES (64 x 64): the swatch scripts fill their
// elements at Start with the default canvas material, so the frames show an overlay swatch in
// its exact colour, the order-5 overlay over the order -3 one, a camera-space swatch drawn
// through its camera, and nothing of a swatch under a group of alpha 0.
#include <gtest/gtest.h>

#include <vector>

#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"
#include "Tools/ContentBuilder/Fixtures/CanvasContent.h"

namespace
{
static_assert(kCanvasFixtureScreenSize == litfixture::kScreenSize, "the fixture is laid out for the test screen");

struct Texel
{
    int32_t r, g, b, a;
    bool operator==(const Texel&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Texel& t)
{
    return out << "(" << t.r << ", " << t.g << ", " << t.b << ", " << t.a << ")";
}

Texel Of(const ColorRGBA32& color)
{
    return {color.r, color.g, color.b, color.a};
}

class CanvasFixtureDraw : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, "canvas")) << "the content builder could not build the canvas fixture";
    }
    static void TearDownTestSuite() { s_Suite.Stop(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_Suite.IsRunning());
        // Start has run; the next frames batch and draw.
        ASSERT_TRUE(s_Suite.RunFramesAndRead(3, m_Pixels));
    }
    Texel At(int32_t x, int32_t y) const
    {
        const uint8_t* p = m_Pixels.data() + (size_t(y) * litfixture::kScreenSize + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    static inline litfixture::FixtureSuite s_Suite;
    std::vector<uint8_t> m_Pixels;
};

const Texel kBlack = {0, 0, 0, 255};
}

TEST_F(CanvasFixtureDraw, AnOverlaySwatchReadsBackItsColourExactlyAndEndsAtItsEdge)
{
    const CanvasSwatchPlace& swatch = kCanvasPlainSwatch;
    EXPECT_EQ(At(swatch.x, swatch.y), Of(swatch.color));
    EXPECT_EQ(At(swatch.x - kCanvasSwatchHalfSize + 1, swatch.y + kCanvasSwatchHalfSize - 1), Of(swatch.color));
    EXPECT_EQ(At(swatch.x + kCanvasSwatchHalfSize + 1, swatch.y), kBlack);
}

TEST_F(CanvasFixtureDraw, TheHigherSortingOrderIsOnTop)
{
    // The overlap reads the order-5 canvas; the part only the order -3 canvas covers reads it.
    EXPECT_EQ(At(kCanvasFrontSwatch.x + 2, kCanvasFrontSwatch.y), Of(kCanvasFrontSwatch.color));
    EXPECT_EQ(At(kCanvasBackSwatch.x + kCanvasSwatchHalfSize - 1, kCanvasBackSwatch.y), Of(kCanvasBackSwatch.color));
}

TEST_F(CanvasFixtureDraw, ACameraSpaceSwatchDrawsThroughItsCamera)
{
    EXPECT_EQ(At(kCanvasCameraSwatch.x, kCanvasCameraSwatch.y), Of(kCanvasCameraSwatch.color));
}

TEST_F(CanvasFixtureDraw, GroupAlphaZeroDrawsNothing)
{
    EXPECT_EQ(At(kCanvasHiddenSwatch.x, kCanvasHiddenSwatch.y), kBlack);
}

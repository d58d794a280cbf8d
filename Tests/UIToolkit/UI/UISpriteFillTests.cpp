// The sprite fills as vertex, texture-coordinate and colour tables: simple, sliced, tiled, bars,
// the three sweeps, the sector cut and the advanced part modes, on a 256 × 128 atlas.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ScriptingAPI/Math/Mathf.h"
#include "Tests/UIToolkit/UI/UISpriteTestScene.h"

using VornaEngine::Color;
using VornaEngine::Color32;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace
{
struct XY
{
    float x, y;
};

// Checks one quad of four vertices, listed bottom-left, top-left, top-right, bottom-right, so quad
// 4 covers vertices 16 to 19. It doesn't check how many vertices exist, so a test should assert
// Count first: a short list would otherwise be read past its end. Positions may differ by 1e-4 and
// texture coordinates by 1e-6, but z must be exactly zero.
void ExpectQuad(SpriteGeometry& g, int32_t quad, std::initializer_list<XY> positions, std::initializer_list<XY> coords)
{
    int32_t i = quad * 4;
    for (const XY& p : positions)
    {
        EXPECT_NEAR(p.x, g.V(i).x, 1e-4f) << "vertex " << i;
        EXPECT_NEAR(p.y, g.V(i).y, 1e-4f) << "vertex " << i;
        EXPECT_EQ(0.0f, g.V(i).z);
        ++i;
    }
    // The coordinates sit in a parallel list, so the index goes back to the quad's first vertex.
    i = quad * 4;
    for (const XY& u : coords)
    {
        EXPECT_NEAR(u.x, g.U(i).x, 1e-6f) << "uv " << i;
        EXPECT_NEAR(u.y, g.U(i).y, 1e-6f) << "uv " << i;
        ++i;
    }
}

class UISpriteFillTest : public UISpriteScene
{
protected:
    void SetUp() override
    {
        // Sprite areas count y from the top of the texture, while texture coordinates count v from
        // the bottom. An area at y 32 with height 30 on this 128-pixel texture therefore covers v
        // from 1 - 62/128 up to 1 - 32/128.
        m_Atlas = MakeAtlas(256, 128);
        AddSprite(*m_Atlas, "plain", 0, 0, 32, 32);
        // Insets are given as left, bottom, right, top.
        AddSprite(*m_Atlas, "panel", 32, 0, 32, 32)->SetInsets(8, 8, 8, 8);
        AddSprite(*m_Atlas, "uneven", 64, 0, 32, 32)->SetInsets(4, 2, 10, 6);
        AddSprite(*m_Atlas, "tile", 0, 32, 30, 30);
        AddSprite(*m_Atlas, "frame", 128, 0, 56, 56)->SetInsets(8, 8, 8, 8);
    }

    Managed::Ref<UIAtlas> m_Atlas;
    // Shared by the fills of one test. FillOf empties it first, so a test that needs two results
    // at once has to keep a second SpriteGeometry.
    SpriteGeometry m_G;
};

// "plain" on the 256 × 128 texture: x 0 .. 0.125, y 0.75 .. 1.
constexpr float kPlainU0 = 0.0f, kPlainU1 = 0.125f, kPlainV0 = 0.75f, kPlainV1 = 1.0f;
}

TEST_F(UISpriteFillTest, SimpleDrawsOneQuadOverTheRectangleAndMirrorSwapsOnlyTheTextureRanges)
{
    // The widget is centred on its pivot, so a 100 × 50 size spans -50 to 50 and -25 to 25. The
    // other tests rely on the same numbers.
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "plain", 100, 50);
    FillOf(*sprite, m_G);
    ASSERT_EQ(4, m_G.Count());
    ExpectQuad(m_G, 0, {{-50, -25}, {-50, 25}, {50, 25}, {50, -25}},
               {{kPlainU0, kPlainV0}, {kPlainU0, kPlainV1}, {kPlainU1, kPlainV1}, {kPlainU1, kPlainV0}});
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(255, m_G.C(i).r);

    // The positions stay as they were and only the coordinates trade ends: the bottom-left vertex
    // now reads the top-right of the sprite, (0.125, 1).
    sprite->SetMirror(UISpriteBase::XAndY);
    FillOf(*sprite, m_G);
    ExpectQuad(m_G, 0, {{-50, -25}, {-50, 25}, {50, 25}, {50, -25}},
               {{kPlainU1, kPlainV1}, {kPlainU1, kPlainV0}, {kPlainU0, kPlainV0}, {kPlainU0, kPlainV1}});
}

TEST_F(UISpriteFillTest, SlicedDrawsNineQuadsColumnByColumnAndEightWithAHiddenCentre)
{
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "panel", 100, 50, UISpriteBase::Sliced);
    FillOf(*sprite, m_G);
    ASSERT_EQ(36, m_G.Count());
    // Borders keep their pixel size, so the inner lines lie 8 units inside the widget, at 50 - 8 =
    // 42 and 25 - 8 = 17. The texture cuts are 8 pixels inside the sprite: 40/256 = 0.15625 across
    // and 1 - 24/128 = 0.8125 up.
    const float p[4] = {-50, -42, 42, 50}, q[4] = {-25, -17, 17, 25};
    const float s[4] = {0.125f, 0.15625f, 0.21875f, 0.25f}, t[4] = {0.75f, 0.8125f, 0.9375f, 1.0f};
    // The column is the outer loop, so a quad's index is x * 3 + y and the centre is quad 4.
    // Reordering the fill would break this and each later check that picks a quad by number.
    for (int32_t x = 0, quad = 0; x < 3; ++x)
        for (int32_t y = 0; y < 3; ++y, ++quad)
            ExpectQuad(m_G, quad, {{p[x], q[y]}, {p[x], q[y + 1]}, {p[x + 1], q[y + 1]}, {p[x + 1], q[y]}},
                       {{s[x], t[y]}, {s[x], t[y + 1]}, {s[x + 1], t[y + 1]}, {s[x + 1], t[y]}});

    // A hidden centre is left out, not emitted empty, so the quads after it move down by one.
    sprite->centerType = UISpriteBase::Hidden;
    FillOf(*sprite, m_G);
    ASSERT_EQ(32, m_G.Count());
    // The fifth quad is now the top of the middle column.
    ExpectQuad(m_G, 4, {{p[1], q[2]}, {p[1], q[3]}, {p[2], q[3]}, {p[2], q[2]}},
               {{s[1], t[2]}, {s[1], t[3]}, {s[2], t[3]}, {s[2], t[2]}});
}

TEST_F(UISpriteFillTest, SlicedWithoutBordersIsTheSimpleQuadAndMirroringSwapsTheBorderWidths)
{
    Managed::Ref<UISprite> plain = MakeSprite(m_Atlas.Get(), "plain", 100, 50, UISpriteBase::Sliced);
    FillOf(*plain, m_G);
    EXPECT_EQ(4, m_G.Count());

    // Borders left 4, bottom 2, right 10, top 6: mirrored in x, the left column is 10 wide.
    Managed::Ref<UISprite> uneven = MakeSprite(m_Atlas.Get(), "uneven", 100, 50, UISpriteBase::Sliced);
    uneven->SetMirror(UISpriteBase::XOnly);
    FillOf(*uneven, m_G);
    ASSERT_EQ(36, m_G.Count());
    // The sprite spans x 64 to 96. Mirrored, the left side of the widget starts at the sprite's
    // right edge, 96, and its column ends 10 pixels further in, at 86. The bottom border is not
    // mirrored and stays 2 pixels, so v ends at 0.75 + 2/128 = 0.765625.
    const float s0 = 96.0f / 256, s1 = 86.0f / 256;
    ExpectQuad(m_G, 0, {{-50, -25}, {-50, -23}, {-40, -23}, {-40, -25}}, {{s0, 0.75f}, {s0, 0.765625f}, {s1, 0.765625f}, {s1, 0.75f}});
    // Quad 6 opens the right column, which now has the 4-pixel border: 50 - 4 = 46.
    EXPECT_NEAR(46.0f, m_G.V(4 * 6).x, 1e-4f);
}

TEST_F(UISpriteFillTest, GradientTintsTheBottomStripTheTopStripAndBlendsTheMiddleOne)
{
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "panel", 100, 50, UISpriteBase::Sliced);
    sprite->SetGradientEnabled(true);
    FillOf(*sprite, m_G);
    ASSERT_EQ(36, m_G.Count());
    const uint8_t bottom = 178, top = 255; // 0.7 × 255 truncated, and white
    // One row for each strip, from the bottom up, with corners in vertex order. The middle strip
    // has the bottom colour on its first and last corners and the top colour on the two between,
    // so the blend is left to interpolation across the quad. The colour depends on the strip
    // alone, not on the column.
    const uint8_t expected[3][4] = {{bottom, bottom, bottom, bottom}, {bottom, top, top, bottom}, {top, top, top, top}};
    for (int32_t x = 0, quad = 0; x < 3; ++x)
        for (int32_t y = 0; y < 3; ++y, ++quad)
            for (int32_t k = 0; k < 4; ++k)
                EXPECT_EQ(expected[y][k], m_G.C(quad * 4 + k).g) << "quad " << quad << " corner " << k;
}

TEST_F(UISpriteFillTest, TiledRepeatsThirtyPixelTilesAndCutsTheLastToTenPixels)
{
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "tile", 100, 30, UISpriteBase::Tiled);
    FillOf(*sprite, m_G);
    ASSERT_EQ(16, m_G.Count());
    // The tile is 30 pixels square at y 32, so it ends 62 pixels below the top of the texture. A
    // width of 100 holds three whole tiles and leaves 10, and the height of 30 is exactly one row.
    const float a0 = 0.0f, a1 = 30.0f / 256, b0 = 1.0f - 62.0f / 128, b1 = 0.75f;
    const float x[4] = {-50, -20, 10, 40};
    for (int32_t i = 0; i < 3; ++i)
        ExpectQuad(m_G, i, {{x[i], -15}, {x[i], 15}, {x[i] + 30, 15}, {x[i] + 30, -15}}, {{a0, b0}, {a0, b1}, {a1, b1}, {a1, b0}});
    // The cut tile shows 10 of its 30 pixels, so its u range is cut to a third as well. Leaving u
    // whole would squeeze the image into the narrow quad.
    const float third = a0 + (a1 - a0) / 3.0f;
    ExpectQuad(m_G, 3, {{40, -15}, {40, 15}, {50, 15}, {50, -15}}, {{a0, b0}, {a0, b1}, {third, b1}, {third, b0}});
}

TEST_F(UISpriteFillTest, TilesBelowTwoPixelsDrawNothing)
{
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "tile", 100, 30, UISpriteBase::Tiled);
    // Calls Fill directly to choose the tile size through the inner rectangle. That rectangle is
    // in texture coordinates, so 1.9/256 is a tile 1.9 pixels wide. Either side below two pixels
    // is enough to draw nothing, which also keeps the number of quads bounded as a tile shrinks
    // towards zero.
    const VornaEngine::Rect outer{0.0f, 0.0f, 0.25f, 0.25f};
    sprite->Fill(m_G.verts.Get(), m_G.uvs.Get(), m_G.cols.Get(), outer, VornaEngine::Rect{0.0f, 0.0f, 1.9f / 256, 0.25f});
    EXPECT_EQ(0, m_G.Count());
    sprite->Fill(m_G.verts.Get(), m_G.uvs.Get(), m_G.cols.Get(), outer, VornaEngine::Rect{0.0f, 0.0f, 0.25f, 1.9f / 128});
    EXPECT_EQ(0, m_G.Count());
    // Tiles of 50 × 15 pixels fit the 100 × 30 widget as two columns by two rows, four vertices
    // each.
    sprite->Fill(m_G.verts.Get(), m_G.uvs.Get(), m_G.cols.Get(), outer, VornaEngine::Rect{0.0f, 0.0f, 50.0f / 256, 15.0f / 128});
    EXPECT_EQ(4 * 2 * 2, m_G.Count());
}

TEST_F(UISpriteFillTest, BarsKeepOneEdgeOfTheRectangleAndOfTheTextureRange)
{
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "plain", 100, 50, UISpriteBase::Filled);
    sprite->SetFillDirection(UISpriteBase::HorizontalBar);
    sprite->SetFillFraction(0.25f);
    FillOf(*sprite, m_G);
    ASSERT_EQ(4, m_G.Count());
    // A quarter of the width is 25, so the bar runs from -50 to -25 and u stops at 0.125 * 0.25.
    // Position and texture are cut by the same share, so the image is cropped and not squeezed.
    const float quarter = kPlainU1 * 0.25f;
    ExpectQuad(m_G, 0, {{-50, -25}, {-50, 25}, {-25, 25}, {-25, -25}},
               {{0, kPlainV0}, {0, kPlainV1}, {quarter, kPlainV1}, {quarter, kPlainV0}});
    // Reversed, the bar holds on to the right edge and the right end of the texture range: it
    // starts at 50 - 25 = 25.
    sprite->SetFillReversed(true);
    FillOf(*sprite, m_G);
    ExpectQuad(m_G, 0, {{25, -25}, {25, 25}, {50, 25}, {50, -25}},
               {{kPlainU1 - quarter, kPlainV0}, {kPlainU1 - quarter, kPlainV1}, {kPlainU1, kPlainV1}, {kPlainU1, kPlainV0}});

    // The same widget is used again, so the reversal has to be undone before the vertical case,
    // which is expected to grow from the bottom.
    sprite->SetFillReversed(false);
    sprite->SetFillDirection(UISpriteBase::VerticalBar);
    sprite->SetFillFraction(0.5f);
    FillOf(*sprite, m_G);
    ExpectQuad(m_G, 0, {{-50, -25}, {-50, 0}, {50, 0}, {50, -25}},
               {{0, kPlainV0}, {0, 0.875f}, {kPlainU1, 0.875f}, {kPlainU1, kPlainV0}});
}

TEST_F(UISpriteFillTest, FillFractionIsClampedAndBelowAThousandthDrawsNothing)
{
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "plain", 100, 50, UISpriteBase::Filled);
    // The setter clamps to 0 to 1, so a fill never sees a fraction outside that range. No fill
    // direction is set here, so the widget's default is the one tested.
    sprite->SetFillFraction(1.5f);
    EXPECT_EQ(1.0f, sprite->GetFillFraction());
    sprite->SetFillFraction(-1.0f);
    EXPECT_EQ(0.0f, sprite->GetFillFraction());
    FillOf(*sprite, m_G);
    EXPECT_EQ(0, m_G.Count());
    // A whole radial fill takes the plain path.
    sprite->SetFillFraction(1.0f);
    FillOf(*sprite, m_G);
    ASSERT_EQ(4, m_G.Count());
    ExpectQuad(m_G, 0, {{-50, -25}, {-50, 25}, {50, 25}, {50, -25}},
               {{kPlainU0, kPlainV0}, {kPlainU0, kPlainV1}, {kPlainU1, kPlainV1}, {kPlainU1, kPlainV0}});
}

TEST_F(UISpriteFillTest, Sweep360EmitsWholeQuartersAndCutsTheOneTheSweepEndsIn)
{
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "plain", 100, 50, UISpriteBase::Filled);
    // The direction is again the default. The rectangle is split at its centre into quarters, each
    // a share of the whole: 0.5 * 4 = 2, so two are whole and the other two emit nothing.
    sprite->SetFillFraction(0.5f);
    FillOf(*sprite, m_G);
    ASSERT_EQ(8, m_G.Count());
    const float um = kPlainU1 * 0.5f, vm = 0.875f;
    ExpectQuad(m_G, 0, {{-50, -25}, {-50, 0}, {0, 0}, {0, -25}}, {{0, kPlainV0}, {0, vm}, {um, vm}, {um, kPlainV0}});
    ExpectQuad(m_G, 1, {{-50, 0}, {-50, 25}, {0, 25}, {0, 0}}, {{0, vm}, {0, kPlainV1}, {um, kPlainV1}, {um, vm}});

    // 0.6 * 4 = 2.4, so two quarters stay whole and a third is cut at 0.4. It still takes four
    // vertices, which makes twelve.
    sprite->SetFillFraction(0.6f);
    FillOf(*sprite, m_G);
    ASSERT_EQ(12, m_G.Count());
    // The third piece is the bottom-right quarter at a share of 0.4, swept from the centre.
    bool moved = false;
    // The quarter as it would be if uncut. The loop only asks that some corner lies more than a
    // thousandth away from it, without fixing where the cut falls. Vertex 8 is the first of the
    // third quad.
    const XY whole[4] = {{0, -25}, {0, 0}, {50, 0}, {50, -25}};
    for (int32_t k = 0; k < 4; ++k)
        moved |= std::fabs(m_G.V(8 + k).x - whole[k].x) > 1e-3f || std::fabs(m_G.V(8 + k).y - whole[k].y) > 1e-3f;
    EXPECT_TRUE(moved);
}

TEST_F(UISpriteFillTest, Sweep180FillsTheLeftHalfFirstAndCutsTheRightOneAtHalfItsShare)
{
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "plain", 100, 50, UISpriteBase::Filled);
    sprite->SetFillDirection(UISpriteBase::Sweep180);
    // Each half takes up to half of the fraction: 0.75 * 2 = 1.5 fills the left half and leaves a
    // share of 0.5 for the right one, which is 45 degrees of its quarter turn.
    sprite->SetFillFraction(0.75f);
    FillOf(*sprite, m_G);
    ASSERT_EQ(8, m_G.Count());
    ExpectQuad(m_G, 0, {{-50, -25}, {-50, 25}, {0, 25}, {0, -25}},
               {{0, kPlainV0}, {0, kPlainV1}, {kPlainU1 * 0.5f, kPlainV1}, {kPlainU1 * 0.5f, kPlainV0}});
    // At 45 degrees around the bottom of the centre line the right half becomes the triangle above
    // its diagonal: the bottom-right corner rises to the top.
    EXPECT_NEAR(0.0f, m_G.V(4).x, 1e-3f);
    EXPECT_NEAR(-25.0f, m_G.V(4).y, 1e-3f);
    EXPECT_NEAR(50.0f, m_G.V(7).x, 1e-3f);
    EXPECT_NEAR(25.0f, m_G.V(7).y, 1e-3f);

    // 0.25 * 2 = 0.5 cuts the left half and leaves the right one with nothing, so only one quad
    // remains, starting at the left edge.
    sprite->SetFillFraction(0.25f);
    FillOf(*sprite, m_G);
    EXPECT_EQ(4, m_G.Count());
    EXPECT_NEAR(-50.0f, m_G.V(0).x, 1e-3f);
}

TEST_F(UISpriteFillTest, Sweep90JustBelowWholeIsWholeForwardButStillCutReversed)
{
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "plain", 100, 50, UISpriteBase::Filled);
    sprite->SetFillDirection(UISpriteBase::Sweep90);
    // Within a thousandth of whole, a forward sweep skips the cut and gives the exact rectangle.
    sprite->SetFillFraction(0.9995f);
    FillOf(*sprite, m_G);
    ASSERT_EQ(4, m_G.Count());
    ExpectQuad(m_G, 0, {{-50, -25}, {-50, 25}, {50, 25}, {50, -25}},
               {{kPlainU0, kPlainV0}, {kPlainU0, kPlainV1}, {kPlainU1, kPlainV1}, {kPlainU1, kPlainV0}});
    // Reversed, there is no such shortcut. The missing 0.0005 of 90 degrees lifts the bottom-right
    // corner by about 50 * 0.0008 = 0.04, so it lies just above -25.
    sprite->SetFillReversed(true);
    FillOf(*sprite, m_G);
    ASSERT_EQ(4, m_G.Count());
    EXPECT_GT(m_G.V(3).y, -25.0f);
    EXPECT_LT(m_G.V(3).y, -24.9f);
}

// CutToSector is static and changes both corner arrays in place, so it is tested without a widget.
// Its result tells whether anything is left to draw, and a caller has to check that before using
// the corners.
TEST(UISpriteSectorTest, CutToSectorMovesTheCornersOfAUnitSquareOntoTheSweptSector)
{
    struct Case
    {
        // Share of the quarter turn, so 0.25 stands for 22.5 degrees.
        float fill;
        bool invert;
        // Index of the corner the sweep turns around, in vertex order. Each case here uses 0, the
        // bottom-left one.
        int32_t corner;
        bool drawn;
        XY corners[4];
    };
    // The angle is π/8, or 22.5 degrees. Its tangent, about 0.414, is where a ray from the corner
    // meets the far side of the unit square.
    const float tan22 = std::tan(0.3926991f);
    const Case cases[] = {
        {0.0005f, false, 0, false, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {1.0f, false, 0, true, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        // Half a quarter sweep from corner 0: the triangle below the diagonal.
        {0.5f, false, 0, true, {{0, 0}, {1, 1}, {1, 1}, {1, 0}}},
        // A quarter of it: the edge from corner 0 rises at 22.5 degrees.
        {0.25f, false, 0, true, {{0, 0}, {1, tan22}, {1, tan22}, {1, 0}}},
        // Inverted from corner 0: the sweep turns from the top edge.
        {0.25f, true, 0, true, {{0, 0}, {0, 1}, {tan22, 1}, {tan22, 1}}},
    };
    for (const Case& c : cases)
    {
        Managed::Ref<System::Array> xy = System::Array::NewOf<Vector2>(4);
        Managed::Ref<System::Array> uv = System::Array::NewOf<Vector2>(4);
        const XY square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int32_t i = 0; i < 4; ++i)
        {
            xy->At<Vector2>(i) = Vector2{square[i].x, square[i].y};
            // The texture corners are half the size of the positions, so a cut that wrote position
            // values into them would show up.
            uv->At<Vector2>(i) = Vector2{square[i].x * 0.5f, square[i].y * 0.5f};
        }
        EXPECT_EQ(c.drawn, UISpriteBase::CutToSector(xy.Get(), uv.Get(), c.fill, c.invert, c.corner)) << c.fill;
        // Below a thousandth the function returns false, and the corners of such a case are not
        // compared.
        if (!c.drawn)
            continue;
        for (int32_t i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(c.corners[i].x, xy->At<Vector2>(i).x, 1e-5f) << c.fill << " corner " << i;
            EXPECT_NEAR(c.corners[i].y, xy->At<Vector2>(i).y, 1e-5f) << c.fill << " corner " << i;
            // The texture corners move the same way, so the image is not distorted.
            EXPECT_NEAR(c.corners[i].x * 0.5f, uv->At<Vector2>(i).x, 1e-5f);
            EXPECT_NEAR(c.corners[i].y * 0.5f, uv->At<Vector2>(i).y, 1e-5f);
        }
    }
}

TEST_F(UISpriteFillTest, AdvancedWithEverythingStretchedEqualsTheSlicedFill)
{
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "panel", 100, 50, UISpriteBase::Sliced);
    FillOf(*sprite, m_G);
    // FillOf empties the lists it is given, so the sliced result in m_G survives only because the
    // second fill has its own lists.
    SpriteGeometry advanced;
    sprite->SetSpriteType(UISpriteBase::Advanced);
    FillOf(*sprite, advanced);
    ASSERT_EQ(36, advanced.Count());
    for (int32_t i = 0; i < 36; ++i)
    {
        // Compared exactly, not within a tolerance: both modes have to arrive at the same floats,
        // so a change to the arithmetic of one needs the same change in the other.
        EXPECT_EQ(m_G.V(i).x, advanced.V(i).x);
        EXPECT_EQ(m_G.V(i).y, advanced.V(i).y);
        EXPECT_EQ(m_G.U(i).x, advanced.U(i).x);
        EXPECT_EQ(m_G.U(i).y, advanced.U(i).y);
    }
}

TEST_F(UISpriteFillTest, AdvancedDrawsACornerWhenEitherNeighbouringStripIsVisible)
{
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "panel", 100, 50, UISpriteBase::Advanced);
    sprite->leftEdgeType = UISpriteBase::Hidden;
    sprite->bottomEdgeType = UISpriteBase::Hidden;
    FillOf(*sprite, m_G);
    // Centre, top and right strips, and three corners: not the bottom-left one.
    ASSERT_EQ(6 * 4, m_G.Count());
    bool bottomLeft = false, topLeft = false;
    for (int32_t quad = 0; quad < 6; ++quad)
    {
        // The first vertex of a quad is its bottom-left corner. The bottom-left piece would start
        // at (-50, -25) and the top-left one at 25 - 8 = 17. The top-left corner is drawn because
        // the top strip is visible, although the left one is hidden.
        bottomLeft |= m_G.V(quad * 4).x == -50.0f && m_G.V(quad * 4).y == -25.0f;
        topLeft |= m_G.V(quad * 4).x == -50.0f && m_G.V(quad * 4).y == 17.0f;
    }
    EXPECT_FALSE(bottomLeft);
    EXPECT_TRUE(topLeft);
}

TEST_F(UISpriteFillTest, AdvancedTilesACentreOfOneHundredByFiftyWithFortyPixelTilesInSixQuads)
{
    // 8-pixel borders around a 40 × 40 inner part; the widget's centre is 100 × 50.
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "frame", 116, 66, UISpriteBase::Advanced);
    sprite->centerType = UISpriteBase::Repeated;
    // With all four edges hidden no corner has a visible neighbour, so the corners vanish too and
    // only the centre's tiles are counted.
    sprite->leftEdgeType = sprite->rightEdgeType = sprite->bottomEdgeType = sprite->topEdgeType = UISpriteBase::Hidden;
    FillOf(*sprite, m_G);
    ASSERT_EQ(6 * 4, m_G.Count());
    // The inner part of the sprite spans x 136 to 176 and y 8 to 48, with y counted from the top.
    const float s1 = 136.0f / 256, s2 = 176.0f / 256, t1 = 1.0f - 48.0f / 128, t2 = 1.0f - 8.0f / 128;
    ExpectQuad(m_G, 0, {{-50, -25}, {-50, 15}, {-10, 15}, {-10, -25}}, {{s1, t1}, {s1, t2}, {s2, t2}, {s2, t1}});
    // Columns start at -50, -10 and 30, and the last has 20 of its 40 pixels left, so it shows
    // half of the u range.
    const float half = s1 + (s2 - s1) * 0.5f;
    ExpectQuad(m_G, 2, {{30, -25}, {30, 15}, {50, 15}, {50, -25}}, {{s1, t1}, {s1, t2}, {half, t2}, {half, t1}});
    // Tiles go row by row, so quad 5 is the third tile of the second row. That row starts at 15
    // and has 10 of 40 pixels left, a quarter of the v range.
    const float quarterRow = t1 + (t2 - t1) * 0.25f;
    ExpectQuad(m_G, 5, {{30, 15}, {30, 25}, {50, 25}, {50, 15}}, {{s1, t1}, {s1, quarterRow}, {half, quarterRow}, {half, t1}});
}

TEST_F(UISpriteFillTest, TheVertexColourIsPremultipliedFirstThenTakenThroughTheGammaCurveAlphaIncluded)
{
    Managed::Ref<UIAtlas> premultiplied = MakeAtlas(64, 64, kPremultipliedShader);
    AddSprite(*premultiplied, "plain", 0, 0, 32, 32);
    Managed::Ref<UISprite> sprite = MakeSprite(premultiplied.Get(), "plain", 100, 50);
    sprite->SetColor(Color{1.0f, 0.5f, 0.25f, 0.5f});
    ASSERT_EQ(0.5f, sprite->chainAlpha);
    const Color32 gamma = sprite->DrawColor();
    // Colour times alpha, then times 255 with the fraction dropped: 0.5 gives 127, 0.5 * 0.5 gives
    // 63 and 0.25 * 0.5 gives 31. Rounding to nearest would give 128, 64 and 32.
    EXPECT_EQ((Color32{127, 63, 31, 127}).r, gamma.r);
    EXPECT_EQ(63, gamma.g);
    EXPECT_EQ(31, gamma.b);
    EXPECT_EQ(127, gamma.a);

    // The colour space isn't a property of the sprite, so it is put back right after the one call
    // that needs it, before the checks and before later tests could see it.
    UIToolkitUITest::SetLinearColorSpace(true);
    const Color32 linear = sprite->DrawColor();
    UIToolkitUITest::SetLinearColorSpace(false);
    using VornaEngine::Mathf;
    // The curve is applied to the premultiplied value, 1 * 0.5, and not to the red of 1, which
    // would give 255.
    EXPECT_EQ(uint8_t(Mathf::GammaToLinearSpace(0.5f) * 255.0f), linear.r);
    EXPECT_EQ(uint8_t(Mathf::GammaToLinearSpace(0.25f) * 255.0f), linear.g);
    EXPECT_EQ(uint8_t(Mathf::GammaToLinearSpace(0.5f) * 255.0f), linear.a);
    EXPECT_NE(127, linear.a);

    // A plain atlas does not premultiply.
    Managed::Ref<UISprite> plain = MakeSprite(m_Atlas.Get(), "plain", 100, 50);
    plain->SetColor(Color{1.0f, 0.5f, 0.25f, 0.5f});
    EXPECT_EQ(255, plain->DrawColor().r);
}

TEST_F(UISpriteFillTest, SlicedAndAdvancedSpritesAreAtLeastAsLargeAsTheirBordersMadeEven)
{
    AddSprite(*m_Atlas, "seven-eight", 0, 64, 32, 32)->SetInsets(7, 3, 8, 2);
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "seven-eight", 100, 50, UISpriteBase::Sliced);
    // 7 + 8 = 15 is raised to 16, and 3 + 2 = 5 to 6. A simple sprite ignores its borders and
    // falls back to a minimum of 2.
    EXPECT_EQ(16, sprite->GetSmallestWidth());
    EXPECT_EQ(6, sprite->GetSmallestHeight());
    sprite->SetSpriteType(UISpriteBase::Simple);
    EXPECT_EQ(2, sprite->GetSmallestWidth());
}

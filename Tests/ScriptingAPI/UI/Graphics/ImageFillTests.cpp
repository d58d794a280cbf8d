// The image's filled and tiled meshes: fractions below 0.001 and of 1 for every shape, a strip
// from the far edge, the quarter, half and full sweeps, a shape the image does not know; tiles
// cut at the far edge, a border-only sprite spanning the inner region, and tiles so small that
// the mesh stops at what fits.
#include <gtest/gtest.h>

#include <cmath>

#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"
#include "Tests/ScriptingAPI/UI/Graphics/SpriteFixtures.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::UI::FillShape;
using UIImage = VornaEngine::UI::Image;
using VornaEngine::UI::ImageKind;
using VornaEngine::UI::VertexHelper;
using UIFrameworkTests::SpriteShape;
using UIFrameworkTests::TestSprite;

namespace
{
class ImageFillTest : public UIFrameworkScene
{
protected:
    void SetUp() override
    {
        UIFrameworkScene::SetUp();
        m_Image = MakeWith<UIImage>("image", MakeCanvas("canvas")->GetGameObject().Get());
        m_Vertices = VertexHelper::Make();
    }
    void TearDown() override
    {
        m_Vertices->ReleaseStreams();
        if (m_Image != nullptr)
            m_Image->SetSourceSprite(nullptr);
        UIFrameworkScene::TearDown();
    }
    // A fill of the whole 100 x 100 rect, (-50, -50) to (50, 50), in the sprite's full UVs.
    int32_t Fill(FillShape shape, float fraction, int32_t start = 0)
    {
        m_Image->m_ImageKind = ImageKind::Fill;
        m_Image->m_FillShape = shape;
        m_Image->m_FillFraction = fraction;
        m_Image->m_FillStart = start;
        m_Image->OnPopulateMesh(m_Vertices.Get());
        return m_Vertices->GetVertexCount();
    }
    int32_t Tile()
    {
        m_Image->m_ImageKind = ImageKind::Tile;
        m_Image->OnPopulateMesh(m_Vertices.Get());
        return m_Vertices->GetVertexCount();
    }
    Vector3 Position(int32_t i) { return m_Vertices->Positions()[i]; }
    Vector2 Uv(int32_t i) { return m_Vertices->Uv0s()[i]; }

    Managed::Ref<UIImage> m_Image;
    Managed::Ref<VertexHelper> m_Vertices;
};

void ExpectNear(Vector3 actual, Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}
}

TEST_F(ImageFillTest, NoFillDrawsNothingAndAFullOneTheWholeQuadForEveryShape)
{
    TestSprite sprite(SpriteShape{});
    m_Image->SetSourceSprite(sprite.sprite.Get());
    for (const FillShape shape : {FillShape::AcrossX, FillShape::AcrossY, FillShape::QuarterSweep, FillShape::HalfSweep, FillShape::FullSweep})
    {
        EXPECT_EQ(Fill(shape, 0.0009f), 0) << int32_t(shape);
        ASSERT_EQ(Fill(shape, 1.0f), 4) << int32_t(shape);
        EXPECT_EQ(Position(0), (Vector3{-50, -50, 0}));
        EXPECT_EQ(Position(2), (Vector3{50, 50, 0}));
    }
    // A shape the image does not know draws only when full.
    EXPECT_EQ(Fill(FillShape(7), 0.5f), 0);
    EXPECT_EQ(Fill(FillShape(7), 1.0f), 4);
}

TEST_F(ImageFillTest, AStripFromTheRightKeepsTheRightQuarterOfTheImageAndOfItsUVs)
{
    TestSprite sprite(SpriteShape{});
    m_Image->SetSourceSprite(sprite.sprite.Get());
    ASSERT_EQ(Fill(FillShape::AcrossX, 0.25f, 1), 4);
    EXPECT_EQ(Position(0), (Vector3{25, -50, 0}));
    EXPECT_EQ(Position(2), (Vector3{50, 50, 0}));
    EXPECT_EQ(Uv(0), (Vector2{0.75f, 0.0f}));
    EXPECT_EQ(Uv(2), (Vector2{1.0f, 1.0f}));
    ASSERT_EQ(Fill(FillShape::AcrossY, 0.25f, 0), 4);
    EXPECT_EQ(Position(1), (Vector3{-50, -25, 0}));
}

TEST_F(ImageFillTest, SweepsCutTheQuadItsHalvesOrItsQuartersAboutTheirCorners)
{
    TestSprite sprite(SpriteShape{});
    m_Image->SetSourceSprite(sprite.sprite.Get());
    // Half a quarter turn clockwise about the lower left corner: the upper left triangle.
    ASSERT_EQ(Fill(FillShape::QuarterSweep, 0.5f, 0), 4);
    ExpectNear(Position(0), Vector3{-50, -50, 0}, "corner");
    ExpectNear(Position(1), Vector3{-50, 50, 0}, "upper left");
    ExpectNear(Position(2), Vector3{50, 50, 0}, "upper right");
    ExpectNear(Position(3), Vector3{50, 50, 0}, "cut onto the upper right");
    ExpectNear(Vector3{Uv(3).x, Uv(3).y, 0}, Vector3{1, 1, 0}, "UVs cut alike");

    // Half of a half sweep: exactly the left half, the other side adding nothing.
    ASSERT_EQ(Fill(FillShape::HalfSweep, 0.5f, 0), 4);
    EXPECT_EQ(Position(0), (Vector3{-50, -50, 0}));
    EXPECT_EQ(Position(2), (Vector3{0, 50, 0}));

    // A quarter of a full sweep: one quarter; 0.3 adds a fifth of the next quarter's sweep, a
    // wedge from the centre to the left edge.
    ASSERT_EQ(Fill(FillShape::FullSweep, 0.25f, 0), 4);
    EXPECT_EQ(Position(0), (Vector3{-50, -50, 0}));
    EXPECT_EQ(Position(2), (Vector3{0, 0, 0}));
    ASSERT_EQ(Fill(FillShape::FullSweep, 0.3f, 0), 8);
    const float rise = 50.0f * std::tan(0.2f * 1.5707964f);
    ExpectNear(Position(4), Vector3{-50, 0, 0}, "left edge");
    ExpectNear(Position(5), Vector3{-50, rise, 0}, "swept edge");
    ExpectNear(Position(7), Vector3{0, 0, 0}, "centre");
}

TEST_F(ImageFillTest, TilesRepeatTheInnerRegionAndCutTheLastOne)
{
    TestSprite tile(SpriteShape{.width = 40, .height = 100});
    m_Image->SetSourceSprite(tile.sprite.Get());
    // 2.5 tiles across one tile's height.
    ASSERT_EQ(Tile(), 12);
    EXPECT_EQ(Position(4), (Vector3{-10, -50, 0}));
    EXPECT_EQ(Position(10), (Vector3{50, 50, 0}));
    EXPECT_EQ(Uv(10), (Vector2{0.5f, 1.0f}));
    m_Image->m_DrawCenter = false;
    EXPECT_EQ(Tile(), 0);

    // Borders only: one tile spans the inner width (-30 to 30), rows of the border's height.
    TestSprite frame(SpriteShape{.width = 40, .height = 40, .border = {20, 0, 20, 0}});
    m_Image->SetSourceSprite(frame.sprite.Get());
    m_Image->m_DrawCenter = true;
    EXPECT_EQ(Tile(), 4 * (3 + 3 * 2 + 2 + 4));
    EXPECT_EQ(Position(0), (Vector3{-30, -50, 0}));
    EXPECT_EQ(Position(2), (Vector3{30, -10, 0}));
}

TEST_F(ImageFillTest, TilesTooSmallForTheMeshEndWithTheTilesThatFit)
{
    // A million sprite pixels a unit: tiles of 0.004 units, millions of them.
    TestSprite tiny(SpriteShape{.width = 40, .height = 40, .border = {4, 4, 4, 4}, .pixelsPerUnit = 1e8f});
    m_Image->SetSourceSprite(tiny.sprite.Get());
    const int32_t count = Tile();
    EXPECT_LT(count, VertexHelper::kVertexLimit);
    EXPECT_GT(count, VertexHelper::kVertexLimit - 100);
    // The corners are there.
    ExpectNear(Position(count - 2), Vector3{50, 50, 0}, "last corner");
}

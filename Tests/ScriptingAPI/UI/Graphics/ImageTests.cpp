// The image: its setters (clamped fraction, a new fill shape starting again), the swap sprite,
// the obsolete threshold, the load-time repairs; the stretched quad (padding left out, keep
// aspect towards the pivot) and the nine-sliced one (no border, borders too wide, no centre);
// native and layout sizes; the alpha hit test and its unreadable-texture error; and the
// alpha-split material with its alpha texture.
#include <gtest/gtest.h>

#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Graphics/CanvasRebuildRegistry.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"
#include "Tests/ScriptingAPI/UI/Graphics/SpriteFixtures.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;
using VornaEngine::UI::FillShape;
using UIImage = VornaEngine::UI::Image;
using VornaEngine::UI::ImageKind;
using VornaEngine::UI::VertexHelper;
using UIFrameworkTests::SpriteShape;
using UIFrameworkTests::TestSprite;

namespace
{
class ImageTest : public UIFrameworkScene
{
protected:
    void SetUp() override
    {
        UIFrameworkScene::SetUp();
        m_Canvas = MakeCanvas("canvas");
        // A 100 x 100 rect centred on its pivot: (-50, -50) to (50, 50).
        m_Image = MakeWith<UIImage>("image", m_Canvas->GetGameObject().Get());
        m_Vertices = VertexHelper::Make();
    }
    void TearDown() override
    {
        m_Vertices->ReleaseStreams();
        UIFrameworkScene::TearDown();
    }
    // The image's mesh as it would build it now.
    VertexHelper& Build()
    {
        m_Image->OnPopulateMesh(m_Vertices.Get());
        return *m_Vertices;
    }
    Vector3 Position(int32_t i) { return m_Vertices->Positions()[i]; }

    Managed::Ref<VornaEngine::Canvas> m_Canvas;
    Managed::Ref<UIImage> m_Image;
    Managed::Ref<VertexHelper> m_Vertices;
};
}

TEST_F(ImageTest, SettersClampTheFractionRestartANewShapeAndTheObsoleteThresholdMirrorsTheMinimum)
{
    m_Image->SetFillFraction(1.5f);
    EXPECT_EQ(m_Image->GetFillFraction(), 1.0f);
    m_Image->SetFillShape(FillShape::QuarterSweep);
    m_Image->SetFillStart(3);
    m_Image->SetFillShape(FillShape::QuarterSweep);
    EXPECT_EQ(m_Image->GetFillStart(), 3);
    m_Image->SetFillShape(FillShape::HalfSweep);
    EXPECT_EQ(m_Image->GetFillStart(), 0);
    m_Image->SetEventAlphaThreshold(0.25f);
    EXPECT_EQ(m_Image->GetAlphaHitTestMinimumThreshold(), 0.75f);

    TestSprite source(SpriteShape{}), swap(SpriteShape{});
    m_Image->SetSourceSprite(source.sprite.Get());
    EXPECT_EQ(m_Image->GetSwapSprite(), source.sprite.Get());
    m_Image->SetSwapSprite(swap.sprite.Get());
    EXPECT_EQ(m_Image->GetShownSprite(), swap.sprite.Get());
    EXPECT_EQ(m_Image->GetSourceSprite(), source.sprite.Get());
    m_Image->SetSwapSprite(nullptr);
    m_Image->SetSourceSprite(nullptr);
    Frame();
}

TEST_F(ImageTest, ALoadResetsAStartTheShapeDoesNotHaveAndClampsTheFraction)
{
    struct Case
    {
        FillShape shape;
        int32_t start;
        int32_t expected;
    };
    const Case cases[] = {{FillShape::AcrossX, 1, 1}, {FillShape::AcrossY, 2, 0}, {FillShape::QuarterSweep, 3, 3},
                          {FillShape::FullSweep, 4, 0}, {FillShape::HalfSweep, -1, 0}};
    for (const Case& c : cases)
    {
        m_Image->m_FillShape = c.shape;
        m_Image->m_FillStart = c.start;
        m_Image->m_FillFraction = -2.0f;
        m_Image->OnAfterDeserialize();
        EXPECT_EQ(m_Image->m_FillStart, c.expected) << int32_t(c.shape) << " " << c.start;
        EXPECT_EQ(m_Image->m_FillFraction, 0.0f);
    }
}

TEST_F(ImageTest, AStretchedSpriteLeavesItsPaddingOutAndKeepsItsAspectTowardsThePivot)
{
    TestSprite padded(SpriteShape{.padding = {10, 0, 0, 0}});
    m_Image->SetSourceSprite(padded.sprite.Get());
    Build();
    ASSERT_EQ(m_Vertices->GetVertexCount(), 4);
    EXPECT_EQ(Position(0), (Vector3{-40, -50, 0}));
    EXPECT_EQ(Position(2), (Vector3{50, 50, 0}));
    EXPECT_EQ(m_Vertices->Uv0s()[0], (Vector2{0.1f, 0.0f}));

    TestSprite wide(SpriteShape{.width = 200, .height = 100});
    m_Image->SetSourceSprite(wide.sprite.Get());
    m_Image->SetKeepAspect(true);
    Build();
    // 100 x 50, the 50 left over shared out by the pivot: moved up by 25.
    EXPECT_EQ(Position(0), (Vector3{-50, -25, 0}));
    EXPECT_EQ(Position(2), (Vector3{50, 25, 0}));
    // Pivot at the top: the rect hangs below it and the quad keeps to its top.
    m_Image->GetOwnRectTransform()->SetPivot(Vector2{0.5f, 1.0f});
    Build();
    EXPECT_EQ(Position(0).y, -50.0f);
    EXPECT_EQ(Position(1).y, 0.0f);
    m_Image->SetSourceSprite(nullptr);
    Frame();
}

TEST_F(ImageTest, ANineSlicedImageDrawsNineQuadsOrEightWithoutItsCentreAndMeetsBordersTooWide)
{
    m_Image->SetImageKind(ImageKind::NineSlice);
    TestSprite plain(SpriteShape{});
    m_Image->SetSourceSprite(plain.sprite.Get());
    Build();
    // No border: the stretched quad, aspect not kept.
    EXPECT_EQ(m_Vertices->GetVertexCount(), 4);
    EXPECT_EQ(Position(1), (Vector3{-50, 50, 0}));

    TestSprite framed(SpriteShape{.border = {20, 10, 30, 40}});
    m_Image->SetSourceSprite(framed.sprite.Get());
    Build();
    ASSERT_EQ(m_Vertices->GetVertexCount(), 36);
    // The first column's lower quad: the left and bottom borders; its UVs up to the inner edge.
    EXPECT_EQ(Position(2), (Vector3{-30, -40, 0}));
    EXPECT_EQ(m_Vertices->Uv0s()[2], (Vector2{0.2f, 0.1f}));
    // The last quad: the upper right corner.
    EXPECT_EQ(Position(32), (Vector3{20, 10, 0}));
    m_Image->SetDrawCenter(false);
    Build();
    EXPECT_EQ(m_Vertices->GetVertexCount(), 32);

    // 30 + 90 of border over a 60-wide rect: scaled by a half each, meeting at x = -15.
    TestSprite heavy(SpriteShape{.width = 200, .border = {30, 0, 90, 0}});
    m_Image->SetSourceSprite(heavy.sprite.Get());
    m_Image->GetOwnRectTransform()->SetSizeDelta(Vector2{60, 100});
    EXPECT_EQ(UIImage::FitBordersToRect(Vector4{30, 0, 90, 0}, m_Image->GetOwnRectTransform()->GetRect()), (Vector4{15, 0, 45, 0}));
    Build();
    EXPECT_EQ(Position(2).x, -15.0f);
    EXPECT_EQ(Position(16).x, -15.0f);
    EXPECT_EQ(Position(18).x, -15.0f);
    m_Image->SetSourceSprite(nullptr);
    Frame();
}

TEST_F(ImageTest, NativeAndLayoutSizesComeFromTheSpriteInCanvasUnits)
{
    EXPECT_EQ(m_Image->GetIdealWidth(), 0.0f);
    m_Image->FitToNativeSize();
    EXPECT_EQ(m_Image->GetOwnRectTransform()->GetSizeDelta(), (Vector2{100, 100}));
    // 200 pixels a unit over the canvas's 100: two sprite pixels a canvas unit.
    TestSprite sprite(SpriteShape{.width = 80, .height = 40, .border = {4, 6, 8, 10}, .pixelsPerUnit = 200});
    m_Image->SetSourceSprite(sprite.sprite.Get());
    EXPECT_EQ(m_Image->GetSpritePixelScale(), 2.0f);
    EXPECT_EQ(m_Image->GetIdealWidth(), 40.0f);
    EXPECT_EQ(m_Image->GetIdealHeight(), 20.0f);
    m_Image->SetImageKind(ImageKind::NineSlice);
    EXPECT_EQ(m_Image->GetIdealWidth(), 6.0f);
    EXPECT_EQ(m_Image->GetIdealHeight(), 8.0f);
    EXPECT_EQ(m_Image->GetGrowWidth(), -1.0f);
    m_Image->FitToNativeSize();
    EXPECT_EQ(m_Image->GetOwnRectTransform()->GetSizeDelta(), (Vector2{40, 20}));
    m_Image->SetSourceSprite(nullptr);
    Frame();
}

TEST_F(ImageTest, TheAlphaHitTestReadsTheSpriteUnderThePointAndAnUnreadableTextureCountsAsAHit)
{
    // The left half of the sprite is transparent.
    TestSprite sprite(SpriteShape{}, [](int32_t x, int32_t) { return VornaEngine::Color{1, 1, 1, x < 50 ? 0.0f : 1.0f}; });
    m_Image->SetSourceSprite(sprite.sprite.Get());
    Frame();
    const float cx = kScreenWidth / 2.0f, cy = kScreenHeight / 2.0f;
    const Vector2 left{cx - 30, cy}, right{cx + 30, cy};
    EXPECT_TRUE(m_Image->AcceptsRaycastAt(left, nullptr));
    m_Image->SetAlphaHitTestMinimumThreshold(0.5f);
    EXPECT_FALSE(m_Image->AcceptsRaycastAt(left, nullptr));
    EXPECT_TRUE(m_Image->AcceptsRaycastAt(right, nullptr));
    EXPECT_FALSE(m_Image->HitTest(left, nullptr));
    m_Image->SetAlphaHitTestMinimumThreshold(1.5f);
    EXPECT_FALSE(m_Image->AcceptsRaycastAt(right, nullptr));

    // Not readable: a threshold of 0 never reads it; above it the point counts, with an error.
    static_cast<Texture2D*>(sprite.texture->GetCachedPtr())->SetIsReadable(false);
    UIFrameworkLog log;
    m_Image->SetAlphaHitTestMinimumThreshold(0.0f);
    EXPECT_TRUE(m_Image->AcceptsRaycastAt(left, nullptr));
    EXPECT_TRUE(log.lines.empty());
    m_Image->SetAlphaHitTestMinimumThreshold(0.5f);
    EXPECT_TRUE(m_Image->AcceptsRaycastAt(left, nullptr));
    ASSERT_EQ(log.Count("The image's alpha hit test cannot read its sprite's texture ("), 1);
    EXPECT_EQ(log.Count("The point counts as a hit."), 1);
    m_Image->SetSourceSprite(nullptr);
    Frame();
}

TEST_F(ImageTest, AnAlphaSplitSpriteRendersWithTheSplitMaterialAndKeepsItsAlphaTextureUntilTheSpriteGoes)
{
    TestSprite split(SpriteShape{.alphaSplit = true}), plain(SpriteShape{});
    auto& renderer = *static_cast<::UI::CanvasRenderer*>(m_Image->GetOwnCanvasRenderer()->GetCachedPtr());
    const int32_t alphaID = int32_t(static_cast<Texture2D*>(split.alpha->GetCachedPtr())->GetTextureID());
    m_Image->SetSourceSprite(split.sprite.Get());
    Frame();
    EXPECT_EQ(m_Image->GetDrawMaterial().Get(), UIImage::GetAlphaSplitMaterial().Get());
    EXPECT_EQ(UIImage::GetAlphaSplitMaterial().Get(), VornaEngine::Canvas::GetETC1SupportedCanvasMaterial().Get());
    EXPECT_EQ(m_Image->GetDisplayTexture().Get(), split.texture.Get());
    EXPECT_EQ(renderer.GetAlphaTextureID(), alphaID);
    m_Image->SetSourceSprite(plain.sprite.Get());
    Frame();
    EXPECT_EQ(m_Image->GetDrawMaterial().Get(), m_Image->GetFallbackMaterial().Get());
    EXPECT_EQ(renderer.GetAlphaTextureID(), alphaID);
    m_Image->SetSourceSprite(nullptr);
    Frame();
    EXPECT_EQ(renderer.GetAlphaTextureID(), 0);
    EXPECT_EQ(m_Image->GetDisplayTexture().Get(), VornaEngine::Texture2D::GetWhiteTexture().Get());
}

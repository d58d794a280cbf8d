// The texture widget: its drawn rectangle with the odd-size trims, flips and borders, the native
// size, the letterboxing of fixedAspect, the uvRect in the fill, and what a texture, material or
// shader change costs: nothing when equal, the draw call's own swap when the widget is alone in
// it, else leaving the panel and a rebuild.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "Tests/UIToolkit/UI/UISpriteTestScene.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestEnvironment.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UITexture.h"

using VornaEngine::Rect;
using VornaEngine::Vector4;

namespace
{
class UITextureTest : public UISpriteScene
{
protected:
    // The shader is optional because most tests only read sizes, regions or filled buffers; the
    // draw call test passes one, without which the panel would get no geometry.
    Managed::Ref<UITexture> MakeTexture(int32_t textureWidth, int32_t textureHeight, int32_t w, int32_t h,
                                        VornaEngine::Shader* shader = nullptr)
    {
        Managed::Ref<UITexture> widget = MakeObject("texture", ScenePanel().GetGameObject().Get())->AddComponentOfType<UITexture>();
        widget->shader = shader;
        // With the pivot at the bottom left the drawn rectangle starts at 0, 0, so the expected
        // bounds read directly as widths and heights.
        widget->SetPivotNoMove(UIWidgetPivot::BottomLeft);
        widget->SetMainTexture(UIToolkitSpriteFixtures::MakeTexture(textureWidth, textureHeight).Get());
        widget->SetDimensions(w, h);
        widget->Start();
        return widget;
    }

    // The vectors hold left, bottom, right and top edges; the label tells which row of a case
    // table failed.
    static void ExpectBounds(const Vector4& b, const Vector4& expected, const char* what)
    {
        EXPECT_NEAR(expected.x, b.x, 1e-4f) << what;
        EXPECT_NEAR(expected.y, b.y, 1e-4f) << what;
        EXPECT_NEAR(expected.z, b.z, 1e-4f) << what;
        EXPECT_NEAR(expected.w, b.w, 1e-4f) << what;
    }
};
}

TEST_F(UITextureTest, OddTextureSizesTrimOnePixelOnTheUnflippedSideOfTheSimpleAndFilledTypes)
{
    struct Case
    {
        const char* what;
        int32_t textureWidth, textureHeight, type, mirror;
        Vector4 border;
        bool fixedAspect;
        Vector4 expected;
    };
    // Every widget here is 101 × 50. One pixel of a 101-pixel texture covers 101 / 101 = 1 unit,
    // so the right edge drops to 100, or the left edge rises to 1 when flipped. One pixel of a
    // 51-pixel height covers only 50 / 51 units, which is why the vertical flip gives that bottom
    // edge.
    const Case cases[] = {
        {"101 × 50, no flip", 101, 50, UISpriteBase::Simple, UISpriteBase::None, {}, false, {0, 0, 100, 50}},
        {"101 × 50, flipped", 101, 50, UISpriteBase::Simple, UISpriteBase::XOnly, {}, false, {1, 0, 101, 50}},
        {"101 × 51, both flipped", 101, 51, UISpriteBase::Filled, UISpriteBase::XAndY, {}, false, {1, 50.0f / 51.0f, 101, 50}},
        {"101 × 51, vertical flip", 101, 51, UISpriteBase::Simple, UISpriteBase::YOnly, {}, false,
         {0, 50.0f / 51.0f, 100, 50}},
        {"sliced: no correction", 101, 51, UISpriteBase::Sliced, UISpriteBase::None, {}, false, {0, 0, 101, 50}},
        {"tiled: no correction", 101, 51, UISpriteBase::Tiled, UISpriteBase::None, {}, false, {0, 0, 101, 50}},
        // The fill region spans the whole widget, so the border only shows at partial regions;
        // fixedAspect ignores it entirely.
        {"even texture with border", 100, 50, UISpriteBase::Sliced, UISpriteBase::None, {4, 2, 6, 8}, false, {0, 0, 101, 50}},
    };
    for (const Case& c : cases)
    {
        Managed::Ref<UITexture> widget = MakeTexture(c.textureWidth, c.textureHeight, 101, 50);
        widget->SetSpriteType(c.type);
        widget->SetMirror(c.mirror);
        widget->SetBorderInsets(c.border);
        widget->fixedAspect = c.fixedAspect;
        ExpectBounds(widget->GetFillBounds(), c.expected, c.what);
    }

    // With a partial fill region the border sums narrow the blend; fixedAspect drops them.
    Managed::Ref<UITexture> widget = MakeTexture(100, 50, 100, 50);
    widget->SetBorderInsets(Vector4{4, 2, 6, 8});
    // The border sums are 4 + 6 = 10 across and 2 + 8 = 10 up. The left edge then blends between 0
    // and 90 and the right one between 10 and 100, so a half region gives 45 and 55. Vertically, 0
    // to 40 and 10 to 50 give 20 and 30.
    widget->SetFillRegion(Vector4{0.5f, 0.5f, 0.5f, 0.5f});
    ExpectBounds(widget->GetFillBounds(), Vector4{45, 20, 55, 30}, "border 10 × 10, half region");
    // With the border dropped, both edges blend over the full size and meet in the middle, at 50
    // and 25.
    widget->fixedAspect = true;
    ExpectBounds(widget->GetFillBounds(), Vector4{50, 25, 50, 25}, "fixed aspect ignores the border");
}

TEST_F(UITextureTest, PixelPerfectSizesAreTheTextureRoundedUpToEvenExceptTiledOrWithoutATexture)
{
    // The starting size of 30 × 30 matches none of the textures, so a size that was kept cannot be
    // mistaken for one that was taken.
    Managed::Ref<UITexture> widget = MakeTexture(101, 51, 30, 30);
    widget->SnapToPixels();
    EXPECT_EQ(102, widget->GetWidth());
    EXPECT_EQ(52, widget->GetHeight());

    // A sliced widget with a border keeps its size; without a border it takes the texture's.
    Managed::Ref<UITexture> sliced = MakeTexture(64, 32, 30, 30);
    sliced->SetSpriteType(UISpriteBase::Sliced);
    sliced->SetBorderInsets(Vector4{4, 4, 4, 4});
    sliced->SnapToPixels();
    EXPECT_EQ(30, sliced->GetWidth());
    // Only the border changes between the two snaps, so it alone decides whether the sliced widget
    // is resized.
    sliced->SetBorderInsets(Vector4{});
    sliced->SnapToPixels();
    EXPECT_EQ(64, sliced->GetWidth());
    EXPECT_EQ(32, sliced->GetHeight());

    Managed::Ref<UITexture> tiled = MakeTexture(64, 32, 30, 30);
    tiled->SetSpriteType(UISpriteBase::Tiled);
    tiled->SnapToPixels();
    EXPECT_EQ(30, tiled->GetWidth());

    Managed::Ref<UITexture> bare = MakeTexture(64, 32, 30, 30);
    bare->SetMainTexture(nullptr);
    bare->SnapToPixels();
    EXPECT_EQ(30, bare->GetWidth());
    // A widget without a texture must also add no vertices when asked to fill.
    SpriteGeometry g;
    bare->FillGeometry(g.verts.Get(), g.uvs.Get(), g.cols.Get());
    EXPECT_EQ(0, g.Count());
}

TEST_F(UITextureTest, FixedAspectLetterboxesTheTextureAndSwitchingItOffRestoresTheWholeRegion)
{
    struct Case
    {
        int32_t textureWidth, textureHeight, w, h;
        // Left, bottom, right and top as fractions of the widget. A 200 × 100 texture fits a 100 ×
        // 100 widget at 100 × 50, half its height, leaving a quarter free below and above: 0.25 to
        // 0.75. In the last case 102 × 52 fills its widget exactly, whereas an unrounded 101 × 51
        // has a slightly wider shape and would leave a strip.
        Vector4 region;
    };
    // A 101-pixel side counts as 102.
    const Case cases[] = {
        {200, 100, 100, 100, {0, 0.25f, 1, 0.75f}},
        {100, 200, 100, 100, {0.25f, 0, 0.75f, 1}},
        {101, 51, 102, 52, {0, 0, 1, 1}},
    };
    for (const Case& c : cases)
    {
        Managed::Ref<UITexture> widget = MakeTexture(c.textureWidth, c.textureHeight, c.w, c.h);
        widget->SetFixedAspect(true);
        // The region is fitted to the aspect by the time the frame step has run, so it is read
        // after this call.
        widget->OnFrame();
        ExpectBounds(widget->GetFillRegion(), c.region, "region");
        // Switching off restores the region in the setter itself, before another frame; the frame
        // step that follows must then leave it alone.
        widget->SetFixedAspect(false);
        ExpectBounds(widget->GetFillRegion(), Vector4{0, 0, 1, 1}, "reset");
        widget->OnFrame();
        ExpectBounds(widget->GetFillRegion(), Vector4{0, 0, 1, 1}, "not refitted");
    }
}

TEST_F(UITextureTest, TheUVRectSelectsThePartOfTheTextureDrawnAndTheBorderInsetsTheInnerRectangle)
{
    Managed::Ref<UITexture> widget = MakeTexture(256, 256, 100, 100);
    // The right half of the texture: u runs from 0.5 to 1 while the vertices still span all 100
    // units of the widget.
    widget->SetUVRect(Rect{0.5f, 0.0f, 0.5f, 1.0f});
    SpriteGeometry g;
    widget->FillGeometry(g.verts.Get(), g.uvs.Get(), g.cols.Get());
    // Stops the test on a wrong count, since the checks below index into the buffers.
    ASSERT_EQ(4, g.Count());
    EXPECT_FLOAT_EQ(0.5f, g.U(0).x);
    EXPECT_FLOAT_EQ(0.0f, g.U(0).y);
    EXPECT_FLOAT_EQ(1.0f, g.U(2).x);
    EXPECT_FLOAT_EQ(1.0f, g.U(2).y);
    EXPECT_FLOAT_EQ(0.0f, g.V(0).x);
    EXPECT_FLOAT_EQ(100.0f, g.V(2).x);

    // The insets are left, bottom, right and top in texture pixels, counted from the selected
    // part. That part starts at pixel 128, so the inner left edge is (128 + 32) / 256 = 0.625 and
    // the right one (256 - 16) / 256 = 0.9375.
    widget->SetBorderInsets(Vector4{32, 64, 16, 0});
    widget->FillGeometry(g.verts.Get(), g.uvs.Get(), g.cols.Get());
    EXPECT_FLOAT_EQ((128.0f + 32.0f) / 256.0f, widget->innerTexRect.GetXMin());
    EXPECT_FLOAT_EQ(64.0f / 256.0f, widget->innerTexRect.GetYMin());
    EXPECT_FLOAT_EQ((256.0f - 16.0f) / 256.0f, widget->innerTexRect.GetXMax());
    EXPECT_FLOAT_EQ(1.0f, widget->innerTexRect.GetYMax());
}

TEST_F(UITextureTest, ATextureChangeIsFreeWhenEqualSwapsInItsOwnDrawCallAndOtherwiseRebuilds)
{
    // Geometry needs a shader; the default one is not loaded here.
    Managed::Ref<VornaEngine::Shader> shader =
        UIToolkitSpriteFixtures::MakeMaterial(kPlainShader, nullptr)->GetShader();
    Managed::Ref<UITexture> widget = MakeTexture(16, 16, 20, 20, shader.Get());
    // The panel update is what hands the widget its draw call; the assertions then make sure it is
    // alone in it.
    ScenePanel().UpdatePanel();
    ASSERT_TRUE(widget->ownDrawCall);
    ASSERT_EQ(1, widget->ownDrawCall->widgetCount);
    Managed::Ref<VornaEngine::Texture> first = widget->GetMainTexture();

    // Cleared by hand, so that a set flag afterwards can only come from the setter under test.
    widget->geometryStale = false;
    widget->SetMainTexture(first.Get());
    EXPECT_FALSE(widget->geometryStale);

    // Alone in its draw call: the draw call takes the texture, the widget stays in its panel.
    Managed::Ref<VornaEngine::Texture2D> second = UIToolkitSpriteFixtures::MakeTexture(8, 8);
    // Keeping a reference lets the check below tell the same draw call from a new one.
    Managed::Ref<UIDrawCall> drawCall = widget->ownDrawCall;
    widget->SetMainTexture(second.Get());
    EXPECT_FALSE(widget->geometryStale);
    EXPECT_EQ(drawCall.Get(), widget->ownDrawCall.Get());
    EXPECT_EQ(second.Get(), drawCall->GetMainTexture().Get());
    EXPECT_TRUE(widget->panel);

    // Sharing the draw call with a second widget: the change leaves the panel and rebuilds.
    Managed::Ref<UITexture> other = MakeTexture(8, 8, 20, 20, shader.Get());
    // Both widgets now use the same texture and shader, which lets them share one draw call; the
    // separate 8 × 8 texture made by the helper would keep them apart.
    other->SetMainTexture(second.Get());
    other->OnFrame();
    ScenePanel().RequestRebuild();
    UIToolkitUITest::NextFrame();
    ScenePanel().UpdatePanel();
    ASSERT_TRUE(widget->ownDrawCall);
    ASSERT_EQ(2, widget->ownDrawCall->widgetCount);
    widget->geometryStale = false;
    // A known value is planted here so that the reset to -1 shows the premultiplied answer was
    // discarded along with the old texture.
    widget->premultipliedCache = 1;
    // The other widget still draws the second texture, so the shared draw call cannot simply take
    // the first one.
    widget->SetMainTexture(first.Get());
    EXPECT_TRUE(widget->geometryStale);
    EXPECT_FALSE(widget->ownDrawCall);
    EXPECT_FALSE(widget->panel);
    EXPECT_EQ(-1, widget->premultipliedCache);
    EXPECT_EQ(first.Get(), widget->GetMainTexture().Get());
}

TEST_F(UITextureTest, TheMaterialSuppliesTextureShaderAndThePremultipliedTestWhichTheShaderSetterClears)
{
    Managed::Ref<UITexture> widget = MakeTexture(16, 16, 20, 20);
    // With no texture of its own, whatever the widget reports later has to come from the material.
    widget->SetMainTexture(nullptr);
    // Without a material no premultiplied test passes, whatever the shader.
    EXPECT_FALSE(widget->GetUsesPremultipliedAlpha());

    Managed::Ref<VornaEngine::Texture2D> texture = UIToolkitSpriteFixtures::MakeTexture(32, 8);
    Managed::Ref<VornaEngine::Material> material = UIToolkitSpriteFixtures::MakeMaterial(kPremultipliedShader, texture.Get());
    widget->SetMaterial(material.Get());
    EXPECT_EQ(texture.Get(), widget->GetMainTexture().Get());
    EXPECT_EQ(material->GetShader().Get(), widget->GetShader().Get());
    EXPECT_TRUE(widget->GetUsesPremultipliedAlpha());

    // The shader setter drops the material; the texture of its own then draws again.
    Managed::Ref<VornaEngine::Material> plain = UIToolkitSpriteFixtures::MakeMaterial(kPlainShader, texture.Get());
    // Only the shader is passed on, not the plain material or its texture.
    widget->SetShader(plain->GetShader().Get());
    EXPECT_FALSE(widget->GetMaterial());
    // The widget's own texture was set to null at the start, so nothing is left once the material
    // is gone.
    EXPECT_FALSE(widget->GetMainTexture());
    EXPECT_EQ(plain->GetShader().Get(), widget->GetShader().Get());
    EXPECT_FALSE(widget->GetUsesPremultipliedAlpha());
}

// The canvas scaler's policies on a root canvas (constant pixels, screen size against the design
// resolution by each match rule, physical size), world space, the adjusting setters, pushes only
// on change with the neutral values back on disable, and nested canvases left alone.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/UI/Canvas.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Layout/CanvasScaler.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using VornaEngine::Vector2;
using VornaEngine::UI::CanvasScaler;
using VornaEngine::UI::CanvasScalingMode;
using VornaEngine::UI::ScreenMatchRule;
using VornaEngine::UI::SizeUnit;

namespace
{
// Drives a scaler through its setters, runs a frame and reads the outcome from the canvas, where
// the scale factor and the reference pixels per unit arrive. MakeScaled builds the root canvas and
// its scaler together, while the nested test builds its own pair of canvases. Render mode and
// target display are changed on the native canvas behind the managed one. The order of steps
// matters, because the scaler compares with the values it pushed last and not with what the canvas
// holds.
class CanvasScalerTest : public UIFrameworkScene
{
protected:
    Managed::Ref<CanvasScaler> MakeScaled(CanvasScalingMode mode)
    {
        m_Canvas = MakeCanvas("canvas");
        Managed::Ref<CanvasScaler> scaler = m_Canvas->GetGameObject()->AddComponentOfType<CanvasScaler>();
        scaler->SetScalingMode(mode);
        return scaler;
    }
    // Replaced by each MakeScaled call; the nested canvas test leaves it unset.
    Managed::Ref<VornaEngine::Canvas> m_Canvas;
};
}

TEST_F(CanvasScalerTest, ScreenSizeScalingByEachMatchRule)
{
    // The results fit a design resolution of 800 x 600, which the test leaves at its default. At
    // 1600 x 600 the width ratio is 2 and the height ratio 1: expanding takes the smaller,
    // shrinking the larger. The blend works on powers, so weight 0.5 gives the square root of 2
    // and not the average 1.5. Weight 4 acts as 1.
    const struct
    {
        int32_t width, height;
        ScreenMatchRule rule;
        float weight, scale;
    } cases[] = {
        {1600, 1200, ScreenMatchRule::WidthHeightBlend, 0.0f, 2.0f},
        {1600, 1200, ScreenMatchRule::WidthHeightBlend, 0.7f, 2.0f},
        {1600, 1200, ScreenMatchRule::ExpandArea, 0.0f, 2.0f},
        {1600, 1200, ScreenMatchRule::ShrinkArea, 0.0f, 2.0f},
        {1600, 600, ScreenMatchRule::WidthHeightBlend, 0.0f, 2.0f},
        {1600, 600, ScreenMatchRule::WidthHeightBlend, 1.0f, 1.0f},
        {1600, 600, ScreenMatchRule::WidthHeightBlend, 0.5f, std::sqrt(2.0f)},
        {1600, 600, ScreenMatchRule::WidthHeightBlend, 4.0f, 1.0f},
        {1600, 600, ScreenMatchRule::ExpandArea, 0.0f, 1.0f},
        {1600, 600, ScreenMatchRule::ShrinkArea, 0.0f, 2.0f},
    };
    // One scaler serves all cases, so each case sets the screen, the rule and the weight anew.
    Managed::Ref<CanvasScaler> scaler = MakeScaled(CanvasScalingMode::ScreenSizeScaled);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " rule " << int32_t(c.rule) << " weight " << c.weight);
        // The last argument is the dpi; 0 stands for a screen that does not report one.
        SetScreen(c.width, c.height, 0.0f);
        scaler->SetScreenMatchMode(c.rule);
        scaler->SetMatchWeight(c.weight);
        Frame();
        EXPECT_FLOAT_EQ(m_Canvas->GetScaleFactor(), c.scale);
        EXPECT_FLOAT_EQ(m_Canvas->GetReferencePixelsPerUnit(), 100.0f);
    }
    // A target display beyond the display list: the screen's size.
    NativeCanvas(m_Canvas.Get()).SetTargetDisplay(5);
    Frame();
    // The last case still holds, 1600 x 600 with the shrinking rule, so falling back to the
    // screen's size gives 2 again.
    EXPECT_FLOAT_EQ(m_Canvas->GetScaleFactor(), 2.0f);
}

TEST_F(CanvasScalerTest, PhysicalSizeFromTheScreensDpiOrTheAssumedOne)
{
    Managed::Ref<CanvasScaler> scaler = MakeScaled(CanvasScalingMode::FixedPhysicalSize);
    Frame();
    EXPECT_FLOAT_EQ(m_Canvas->GetScaleFactor(), 96.0f / 72.0f) << "dpi 0: the assumed 96 in points";
    // The reference value is scaled the other way: 100 x 72 / 96 = 75.
    EXPECT_FLOAT_EQ(m_Canvas->GetReferencePixelsPerUnit(), 75.0f);
    SetScreen(kScreenWidth, kScreenHeight, 254.0f);
    scaler->SetSizeUnit(SizeUnit::Millimetre);
    Frame();
    // 254 dots per inch over 25.4 millimetres per inch makes 10 pixels per millimetre.
    EXPECT_FLOAT_EQ(m_Canvas->GetScaleFactor(), 10.0f);
    // The 96 here does not follow the screen's dpi: the value changes with the unit alone, to
    // about 26.46.
    EXPECT_FLOAT_EQ(m_Canvas->GetReferencePixelsPerUnit(), 100.0f * 25.4f / 96.0f);
}

TEST_F(CanvasScalerTest, FixedPixelsWorldSpaceTheAdjustingSettersAndTheNeutralValuesOnDisable)
{
    Managed::Ref<CanvasScaler> scaler = MakeScaled(CanvasScalingMode::FixedPixelSize);
    scaler->SetUniformScale(0.0f);
    // The setter raises a scale that is too small to 0.01, so the canvas never gets a scale of
    // zero from it.
    EXPECT_FLOAT_EQ(scaler->GetUniformScale(), 0.01f);
    scaler->SetDesignResolution({0.0f, -0.000001f});
    // Each component is kept at least 0.00001 away from zero, because the screen's size is divided
    // by it. The sign survives, and zero counts as positive.
    EXPECT_EQ(scaler->GetDesignResolution().x, 0.00001f);
    EXPECT_EQ(scaler->GetDesignResolution().y, -0.00001f);
    scaler->SetUniformScale(1.5f);
    scaler->SetReferencePixelsPerUnit(32.0f);
    Frame();
    EXPECT_FLOAT_EQ(m_Canvas->GetScaleFactor(), 1.5f);
    EXPECT_FLOAT_EQ(m_Canvas->GetReferencePixelsPerUnit(), 32.0f);

    // Pushed only on change: a value set on the canvas by hand stays until the scaler's changes.
    m_Canvas->SetScaleFactor(3.0f);
    // The scaler still works out 1.5, equal to its last push, so it does not touch the canvas.
    Frame();
    EXPECT_FLOAT_EQ(m_Canvas->GetScaleFactor(), 3.0f);

    NativeCanvas(m_Canvas.Get()).SetRenderMode(kCanvasRenderWorld);
    // 4 differs from the 1.5 pushed last, so this frame does push and replaces the 3 set by hand.
    scaler->SetGeneratedPixelsPerUnit(4.0f);
    Frame();
    EXPECT_FLOAT_EQ(m_Canvas->GetScaleFactor(), 4.0f) << "world space: the generated pixels per unit whatever the mode";

    scaler->SetEnabled(false);
    // No frame is run in between: disabling pushes the neutral values at once.
    EXPECT_FLOAT_EQ(m_Canvas->GetScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(m_Canvas->GetReferencePixelsPerUnit(), 100.0f);
}

TEST_F(CanvasScalerTest, ANestedCanvasIsLeftAlone)
{
    Managed::Ref<VornaEngine::Canvas> root = MakeCanvas("root");
    Managed::Ref<VornaEngine::Canvas> nested = MakeCanvas("nested", root->GetGameObject().Get());
    ASSERT_FALSE(nested->GetIsRootCanvas());
    Managed::Ref<CanvasScaler> scaler = nested->GetGameObject()->AddComponentOfType<CanvasScaler>();
    // On a root canvas this would give a scale of 2 after the next frame.
    scaler->SetUniformScale(2.0f);
    Frame();
    EXPECT_FLOAT_EQ(root->GetScaleFactor(), 1.0f);
    // A value that a push of the neutral 1 would visibly overwrite.
    root->SetScaleFactor(3.0f);
    scaler->SetEnabled(false);
    EXPECT_FLOAT_EQ(root->GetScaleFactor(), 3.0f) << "the last pushed values were already 1 and 100";
}

// Masks and rect clippers on the GLES device: a red image filling the canvas under a mask whose
// invisible graphic covers the left half shows only on the left; under two nested masks only in
// their common quarter; under a rect clipper only inside its rectangle, and an image wholly
// outside it is culled. Images without a texture draw white times their tint.
#include "Tests/ScriptingAPI/UI/Graphics/opengles/UIFrameworkGLESScene.h"

#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Graphics/Mask.h"
#include "ScriptingAPI/UI/Graphics/RectMask2D.h"

using VornaEngine::Color;
using VornaEngine::Vector2;

namespace
{
class MaskDraw : public UIFrameworkGLESScene
{
protected:
    // An invisible mask between two anchors of the parent.
    Managed::Ref<VornaEngine::GameObject> MaskOver(const char* name, VornaEngine::GameObject* parent, Vector2 anchorMin, Vector2 anchorMax)
    {
        Managed::Ref<VornaEngine::UI::RawImage> graphic = Image(name, parent, anchorMin, anchorMax, Color::GetWhite());
        graphic->GetGameObject()->AddComponentOfType<VornaEngine::UI::Mask>()->SetMaskGraphicVisible(false);
        return graphic->GetGameObject();
    }
    // The colour of every pixel, sorted into inside and outside a rectangle of pixels.
    void ExpectRedOnlyIn(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
            {
                const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                ASSERT_EQ(At(x, y), inside ? kRedTexel : kBlackTexel) << "pixel (" << x << ", " << y << ")";
            }
    }
};
}

TEST_F(MaskDraw, AnInvisibleMaskOverTheLeftHalfLeavesItsChildOnlyThere)
{
    Managed::Ref<VornaEngine::GameObject> mask = MaskOver("Left Mask", m_Canvas.Get(), {0, 0}, {0.5f, 1});
    // The child reaches over the whole canvas: twice the mask's width.
    Image("Red", mask.Get(), {0, 0}, {2, 1}, Color::GetRed());
    Draw("UIFrameworkMaskLeftHalf");
    ExpectRedOnlyIn(0, 0, kSize / 2, kSize);
}

TEST_F(MaskDraw, TwoNestedMasksLeaveTheirChildInTheirCommonQuarter)
{
    Managed::Ref<VornaEngine::GameObject> left = MaskOver("Left Mask", m_Canvas.Get(), {0, 0}, {0.5f, 1});
    Managed::Ref<VornaEngine::GameObject> bottom = MaskOver("Bottom Mask", left.Get(), {0, 0}, {2, 0.5f});
    Image("Red", bottom.Get(), {0, 0}, {1, 2}, Color::GetRed());
    Draw("UIFrameworkMaskNested");
    ExpectRedOnlyIn(0, 0, kSize / 2, kSize / 2);
}

TEST_F(MaskDraw, ARectClipperCutsItsChildToItsRectangleAndCullsOneOutside)
{
    Managed::Ref<VornaEngine::UI::RawImage> frame = Image("Clip Frame", m_Canvas.Get(), {0.25f, 0.25f}, {0.75f, 0.75f}, Color{0, 0, 0, 0});
    frame->GetGameObject()->AddComponentOfType<VornaEngine::UI::RectMask2D>();
    Image("Red", frame->GetGameObject().Get(), {-0.5f, -0.5f}, {1.5f, 1.5f}, Color::GetRed());
    Managed::Ref<VornaEngine::UI::RawImage> outside = Image("Outside", frame->GetGameObject().Get(), {1.2f, 0}, {1.4f, 1}, Color::GetGreen());
    Draw("UIFrameworkRectClip");
    ExpectRedOnlyIn(kSize / 4, kSize / 4, 3 * kSize / 4, 3 * kSize / 4);
    EXPECT_TRUE(outside->GetOwnCanvasRenderer()->GetCull());
}

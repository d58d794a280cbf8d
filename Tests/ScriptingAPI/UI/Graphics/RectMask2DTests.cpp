// Rect clippers: targets clip to the intersection of the active clippers above them (up to a
// canvas that overrides sorting), cull themselves outside it or when the clippers do not overlap,
// are registered once, and lose their clipping and culling when the clipper goes; a clipper lets
// raycasts through only inside its rectangle while enabled.
#include <gtest/gtest.h>

#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Graphics/RawImage.h"
#include "ScriptingAPI/UI/Graphics/RectMask2D.h"
#include "Tests/ScriptingAPI/UI/Graphics/GraphicsTestClasses.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using VornaEngine::Rect;
using VornaEngine::Vector2;
using VornaEngine::UI::RawImage;
using VornaEngine::UI::RectMask2D;

namespace
{
// Builds clippers and images under one canvas, placed in units from the centre of their parent.
class RectMask2DTest : public UIFrameworkScene
{
protected:
    void SetUp() override
    {
        UIFrameworkScene::SetUp();
        m_Canvas = MakeCanvas("canvas");
    }
    // A rect at a position (its centre, from the canvas's centre) of a size, under the parent.
    Managed::Ref<VornaEngine::GameObject> Place(const char* name, VornaEngine::GameObject* parent, Vector2 position, Vector2 size)
    {
        // A null parent stands for the canvas.
        Managed::Ref<VornaEngine::GameObject> object = MakeObject(name, parent != nullptr ? parent : m_Canvas->GetGameObject().Get());
        Managed::Ref<VornaEngine::RectTransform> rect = object->AddComponentOfType<VornaEngine::RectTransform>();
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return object;
    }
    Managed::Ref<RectMask2D> Clipper(const char* name, VornaEngine::GameObject* parent, Vector2 position, Vector2 size)
    {
        return Place(name, parent, position, size)->AddComponentOfType<RectMask2D>();
    }
    Managed::Ref<RawImage> Element(const char* name, VornaEngine::GameObject* parent, Vector2 position = {0, 0}, Vector2 size = {10, 10})
    {
        Managed::Ref<RawImage> image = MakeWith<RawImage>(name, parent);
        image->GetOwnRectTransform()->SetAnchoredPosition(position);
        image->GetOwnRectTransform()->SetSizeDelta(size);
        return image;
    }
    // Reads the flag on the canvas renderer, where culling takes effect, not a state of the image.
    static bool Culled(RawImage* image) { return image->GetOwnCanvasRenderer()->GetCull(); }

    Managed::Ref<VornaEngine::Canvas> m_Canvas;
};
}

TEST_F(RectMask2DTest, NestedClippersClipTheirTargetsToTheIntersection)
{
    // Canvas space: the canvas's centre is the origin.
    Managed::Ref<RectMask2D> outer = Clipper("outer", nullptr, {0, 0}, {200, 200});
    // Its centre is 100 to the right of the outer one's, so it spans x 0 to 200 and y -50 to 50.
    // The outer one ends at x = 100, which leaves x 0 to 100: the rectangle (0, -50, 100, 100)
    // expected below.
    Managed::Ref<RectMask2D> inner = Clipper("inner", outer->GetGameObject().Get(), {100, 0}, {200, 100});
    Managed::Ref<RawImage> outerTarget = Element("outer target", outer->GetGameObject().Get());
    Managed::Ref<RawImage> innerTarget = Element("inner target", inner->GetGameObject().Get());
    Frame();
    EXPECT_EQ(outerTarget->GetClipParent(), outer.Get());
    EXPECT_EQ(innerTarget->GetClipParent(), inner.Get());
    EXPECT_EQ(outer->m_LastClipRect, (Rect{-100, -100, 200, 200}));
    EXPECT_TRUE(outer->m_LastClipValid);
    EXPECT_EQ(inner->m_LastClipRect, (Rect{0, -50, 100, 100})) << "the inner rectangle cut by the outer one";
    // The target sits on the inner centre and spans x 95 to 105, across the edge at 100: a partial
    // overlap is enough to stay visible.
    EXPECT_FALSE(Culled(innerTarget.Get()));

    // Moved out of the intersection, the inner target culls itself.
    innerTarget->GetOwnRectTransform()->SetAnchoredPosition(Vector2{-130, 0});
    Frame();
    EXPECT_TRUE(Culled(innerTarget.Get()));
    EXPECT_FALSE(Culled(outerTarget.Get()));
}

TEST_F(RectMask2DTest, ClippersThatDoNotOverlapClipNothingAndCullMovingTargets)
{
    Managed::Ref<RectMask2D> outer = Clipper("outer", nullptr, {-100, 0}, {50, 50});
    // The inner centre is at -100 + 200 = 100, so it spans x 75 to 125 while the outer one spans
    // -125 to -75: no common area.
    Managed::Ref<RectMask2D> inner = Clipper("inner", outer->GetGameObject().Get(), {200, 0}, {50, 50});
    Managed::Ref<RawImage> target = Element("target", inner->GetGameObject().Get());
    Frame();
    EXPECT_FALSE(inner->m_LastClipValid);
    EXPECT_EQ(inner->m_LastClipRect, (Rect{0, 0, 0, 0}));
    // The target lies in the middle of its own clipper and is culled all the same, because the
    // clippers together leave no valid rectangle.
    EXPECT_TRUE(Culled(target.Get()));
}

TEST_F(RectMask2DTest, ACanvasThatOverridesSortingCutsTheClipperAboveItOff)
{
    Managed::Ref<RectMask2D> clipper = Clipper("clipper", nullptr, {0, 0}, {100, 100});
    Managed::Ref<VornaEngine::Canvas> sorting = MakeCanvas("sorting", clipper->GetGameObject().Get());
    sorting->SetOverrideSorting(true);
    // Far outside the clipper's x -50 to 50, so the target would be culled if the clipper still
    // reached it through the sorting canvas.
    Managed::Ref<RawImage> target = Element("target", sorting->GetGameObject().Get(), {300, 0});
    Frame();
    EXPECT_EQ(target->GetClipParent(), nullptr);
    EXPECT_EQ(clipper->ClipTargets().GetCount(), 0);
    EXPECT_FALSE(Culled(target.Get()));
}

TEST_F(RectMask2DTest, ATargetIsListedOnceAndADisabledClipperLetsItsTargetsGo)
{
    Managed::Ref<RectMask2D> clipper = Clipper("clipper", nullptr, {0, 0}, {100, 100});
    Managed::Ref<RawImage> outside = Element("outside", clipper->GetGameObject().Get(), {300, 0});
    // The image has already registered itself with the clipper above it, so this adds no second
    // entry, and neither does null.
    clipper->AddClipTarget(outside.Get());
    clipper->AddClipTarget(nullptr);
    EXPECT_EQ(clipper->ClipTargets().GetCount(), 1);
    Managed::Ref<UIFrameworkTests::BoolRecorder> toggles = Managed::New<UIFrameworkTests::BoolRecorder>();
    // Attached before the first frame, so that the first culling is recorded as well.
    outside->GetCullToggled()->AddListener(toggles->Callback().Get());
    Frame();
    // Nothing changes in the second frame, so it must not raise the event again.
    Frame();
    EXPECT_TRUE(Culled(outside.Get()));
    // Takes effect at once, with no frame in between: the target loses its clip parent, becomes
    // visible and leaves the list, which raises the event with false.
    clipper->SetEnabled(false);
    EXPECT_EQ(outside->GetClipParent(), nullptr);
    EXPECT_FALSE(Culled(outside.Get())) << "un-culled";
    EXPECT_EQ(clipper->ClipTargets().GetCount(), 0);
    EXPECT_EQ(toggles->values, (std::vector<bool>{true, false})) << "once per change";
    // Also works without a frame: enabling makes the targets below look for their clipper again.
    clipper->SetEnabled(true);
    EXPECT_EQ(outside->GetClipParent(), clipper.Get()) << "the targets below find it again";
}

TEST_F(RectMask2DTest, AnEnabledClipperLetsRaycastsThroughOnlyInsideItsRectangle)
{
    Managed::Ref<RectMask2D> clipper = Clipper("clipper", nullptr, {0, 0}, {100, 100});
    Frame();
    // The clipper is centred on the canvas, so the screen's centre falls inside it, while (10, 10)
    // is near the screen's corner and outside.
    const Vector2 centre{kScreenWidth / 2.0f, kScreenHeight / 2.0f};
    EXPECT_TRUE(clipper->AcceptsRaycastAt(centre, nullptr));
    EXPECT_FALSE(clipper->AcceptsRaycastAt(Vector2{10, 10}, nullptr));
    clipper->SetEnabled(false);
    // The same point that was refused above: a disabled clipper filters nothing.
    EXPECT_TRUE(clipper->AcceptsRaycastAt(Vector2{10, 10}, nullptr));
}

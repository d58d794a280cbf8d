// The widget's size, pivot, aspect and colour rules, its corners and bounds, placement by a
// rectangle and the upgrade of old scale-sized widgets.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"

using VornaEngine::Vector3;

namespace
{
using UIWidgetTest = UIToolkitScene;
}

// Both setters hold a minimum of 2, which a negative request meets too. The aspect is width
// divided by height: ByHeight derives the width from it, ByWidth the height, and Free recomputes
// the aspect from the sides it is given.
TEST_F(UIWidgetTest, SizesKeepTheirMinimumAndTheAspectModesDeriveTheOtherSide)
{
    Managed::Ref<UIWidget> widget = MakeWidget("w", 100, 100);
    widget->SetWidth(1);
    EXPECT_EQ(widget->width, 2);
    widget->SetHeight(-5);
    EXPECT_EQ(widget->height, 2);

    struct Case
    {
        int32_t mode;
        float aspect;
        int32_t w, h;
        int32_t wantWidth, wantHeight;
        float wantAspect;
    };
    // The first row gives 30 * 2 = 60 for the width and drops the requested 10. With an aspect of
    // 0 ByWidth has nothing to divide by and leaves the height at 30. Free turns 40 by 20 into 40
    // / 20 = 2. The last row also shows that SetDimensions in Free mode stores a 0, where
    // SetHeight would raise it to 2.
    const Case cases[] = {
        {UIWidget::ByHeight, 2.0f, 10, 30, 60, 30, 2.0f},
        // round(10 / 4) = round(2.5): the even neighbour.
        {UIWidget::ByWidth, 4.0f, 10, 30, 10, 2, 4.0f},
        {UIWidget::ByWidth, 0.0f, 10, 30, 10, 30, 0.0f},
        {UIWidget::Free, 1.5f, 40, 20, 40, 20, 2.0f},
        // A zero side keeps the aspect instead of storing an infinite one.
        {UIWidget::Free, 1.5f, 40, 0, 40, 0, 1.5f},
    };
    for (const Case& c : cases)
    {
        // Mode and aspect go straight into the fields, so SetDimensions is the call that derives
        // the missing side.
        widget->aspectMode = c.mode;
        widget->aspect = c.aspect;
        widget->SetDimensions(c.w, c.h);
        EXPECT_EQ(widget->width, c.wantWidth) << c.mode << " " << c.aspect;
        EXPECT_EQ(widget->height, c.wantHeight) << c.mode << " " << c.aspect;
        EXPECT_EQ(widget->aspect, c.wantAspect) << c.mode << " " << c.aspect;
        // Free mode takes 7 by 7 as it is, so no case inherits a derived side from the one before.
        // The last pass also leaves the size that the checks after the loop expect.
        widget->aspectMode = UIWidget::Free;
        widget->SetDimensions(7, 7);
    }
    // The side that the mode derives cannot be set directly: after the last reset the size is 7 by
    // 7 with aspect 1, and a request for 50 leaves the width at 7. The height behaves the same
    // under ByWidth.
    widget->aspectMode = UIWidget::ByHeight;
    widget->SetWidth(50);
    EXPECT_EQ(widget->width, 7);
    widget->aspectMode = UIWidget::ByWidth;
    widget->SetHeight(50);
    EXPECT_EQ(widget->height, 7);
}

// Anchored on opposite sides, a widget's size is what the offsets leave of the frame: 400 - 150 -
// 150 = 100 wide and 200 - 75 - 75 = 50 high. A new width must therefore be written back into the
// offsets, or the next anchor evaluation would undo it.
TEST_F(UIWidgetTest, AnAnchoredCentredWidgetGrowsByEvenStepsAndALeftPivotMovesOnlyItsRightEdge)
{
    Managed::Ref<UIWidget> frame = MakeWidget("frame", 400, 200);
    Managed::Ref<UIWidget> widget = MakeWidget("w", 100, 50, frame->GetGameObject().Get());
    widget->AnchorToWithOffsets(frame->GetGameObject().Get(), 150, 75, -150, -75);
    ASSERT_EQ(widget->width, 100);
    struct Case
    {
        int32_t requested, width, left, right;
    };
    // Each side takes half of the difference, rounded down. 101 asks for 1 more: half is 0 and
    // nothing moves. 103 asks for 3: one pixel a side gives 102. 99 asks for -1: the half rounds
    // down to -1 and gives 98.
    for (const Case& c : {Case{101, 100, 150, -150}, Case{103, 102, 149, -149}, Case{99, 98, 150, -150}})
    {
        // SetWidth rewrites the offsets, so each case has to start again from 150 and -150.
        widget->AnchorToWithOffsets(frame->GetGameObject().Get(), 150, 75, -150, -75);
        widget->SetWidth(c.requested);
        EXPECT_EQ(widget->width, c.width) << c.requested;
        // For 99 both sides move in by one pixel: 400 - 151 - 151 = 98.
        EXPECT_EQ(widget->leftSide->pixelOffset, c.requested == 99 ? 151 : c.left) << c.requested;
        EXPECT_EQ(widget->rightSide->pixelOffset, c.requested == 99 ? -151 : c.right) << c.requested;
    }

    // A left pivot gives the whole difference of 20 to the right side, from -150 to -130: 400 -
    // 150 - 130 = 120.
    widget->pivot = UIWidget::Pivot::Left;
    widget->AnchorToWithOffsets(frame->GetGameObject().Get(), 150, 75, -150, -75);
    widget->SetWidth(120);
    EXPECT_EQ(widget->width, 120);
    EXPECT_EQ(widget->leftSide->pixelOffset, 150);
    EXPECT_EQ(widget->rightSide->pixelOffset, -130);
}

// Along either axis an anchored widget's new size moves the side away from its pivot, or the one
// side that is not anchored; the anchored side stays where it is.
TEST_F(UIWidgetTest, AnAnchoredWidgetResizesFromItsPivotOrItsFreeSideAlongEitherAxis)
{
    Managed::Ref<UIWidget> frame = MakeWidget("frame", 400, 200);
    Managed::Ref<UIWidget> widget = MakeWidget("w", 100, 50, frame->GetGameObject().Get());
    // Low stands for the left or bottom side and High for the right or top one, so one table
    // serves both axes.
    enum Anchored
    {
        Both,
        LowOnly,
        HighOnly
    };
    struct Case
    {
        bool vertical;
        UIWidget::Pivot pivot;
        Anchored anchored;
        int32_t requested, size, low, high;
    };
    // The widget starts at 100 by 50. With Right and both sides anchored, 20 more pixels move the
    // left offset from 150 to 130. With Left and HighOnly the pivot would move the right side, but
    // that one is anchored, so it stays at -150 and the free left side gives way. Centred, 71 is
    // 21 more than 50: 10 a side, offsets 65 and -65, height 70.
    const Case cases[] = {
        {false, UIWidget::Pivot::Right, Both, 120, 120, 130, -150},
        {false, UIWidget::Pivot::Left, LowOnly, 120, 120, 150, 0},
        {false, UIWidget::Pivot::Left, HighOnly, 120, 120, 0, -150},
        {true, UIWidget::Pivot::Top, Both, 70, 70, 55, -75},
        {true, UIWidget::Pivot::Bottom, Both, 70, 70, 75, -55},
        {true, UIWidget::Pivot::Center, Both, 71, 70, 65, -65},
        {true, UIWidget::Pivot::Center, Both, 51, 50, 75, -75},
        {true, UIWidget::Pivot::Top, LowOnly, 30, 30, 75, 0},
        {true, UIWidget::Pivot::Bottom, HighOnly, 30, 30, 0, -75},
    };
    for (const Case& c : cases)
    {
        widget->pivot = c.pivot;
        widget->AnchorToWithOffsets(frame->GetGameObject().Get(), 150, 75, -150, -75);
        Managed::Ref<UIAnchoredRect::SideAnchor> low = c.vertical ? widget->bottomSide : widget->leftSide;
        Managed::Ref<UIAnchoredRect::SideAnchor> high = c.vertical ? widget->topSide : widget->rightSide;
        // A side without a target is free. Its offset no longer places it, so the table holds 0
        // there and the checks below skip it.
        if (c.anchored == HighOnly)
            low->anchorTarget = nullptr;
        if (c.anchored == LowOnly)
            high->anchorTarget = nullptr;
        if (c.vertical)
            widget->SetHeight(c.requested);
        else
            widget->SetWidth(c.requested);
        // The row's index, from its address in the table. This needs c to be a reference; a copy
        // would not lie inside the array.
        const int32_t at = &c - cases;
        EXPECT_EQ(c.vertical ? widget->height : widget->width, c.size) << at;
        if (c.anchored != HighOnly)
            EXPECT_EQ(low->pixelOffset, c.low) << at;
        if (c.anchored != LowOnly)
            EXPECT_EQ(high->pixelOffset, c.high) << at;
    }
}

// SetPivot moves the transform to the new pivot point so that the drawn rectangle stays put: a
// centred 100 by 50 widget at the origin has its bottom-left corner at (-50, -25), and that
// becomes its position.
TEST_F(UIWidgetTest, APivotChangeKeepsTheBottomLeftCornerAndRoundsThePosition)
{
    Managed::Ref<UIWidget> widget = MakeWidget("w", 100, 50);
    widget->SetPivot(UIWidget::Pivot::BottomLeft);
    const Vector3 moved = widget->GetCachedTransform()->GetLocalPosition();
    EXPECT_EQ(moved.x, -50.0f);
    EXPECT_EQ(moved.y, -25.0f);
    const Vector3 corner = widget->GetCornersWorld()->At<Vector3>(0);
    EXPECT_EQ(corner.x, -50.0f);
    EXPECT_EQ(corner.y, -25.0f);

    // Without the move the transform stays at -50 and the rectangle shifts instead: from a
    // top-right pivot the left edge lies a full width away, at -100.
    widget->SetPivotNoMove(UIWidget::Pivot::TopRight);
    EXPECT_EQ(widget->GetCachedTransform()->GetLocalPosition().x, -50.0f);
    EXPECT_EQ(widget->GetCornersLocal()->At<Vector3>(0).x, -100.0f);
}

TEST_F(UIWidgetTest, ColourAndAlphaMarkTheWidgetOnlyWhenTheyChange)
{
    Managed::Ref<UIWidget> widget = MakeWidget("w", 10, 10);
    // The flag is cleared by hand before each change that must set it, so a true value can come
    // from the setter under test alone.
    widget->geometryStale = false;
    widget->SetColor(VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_FALSE(widget->geometryStale);
    widget->SetColor(VornaEngine::Color{0.5f, 1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(widget->geometryStale);
    widget->geometryStale = false;
    widget->SetAlpha(1.0f);
    EXPECT_FALSE(widget->geometryStale);
    widget->SetAlpha(0.25f);
    EXPECT_TRUE(widget->geometryStale);
    EXPECT_EQ(widget->color.a, 0.25f);
}

// Corners run bottom-left, top-left, top-right, bottom-right; side points run left, top, right,
// bottom. Code that indexes these arrays depends on both orders.
TEST_F(UIWidgetTest, CornersSidesFillBoundsAndBounds)
{
    Managed::Ref<UIWidget> widget = MakeWidget("w", 100, 50, nullptr, Vector3{10.0f, 20.0f, 0.0f});
    System::Array& local = *widget->GetCornersLocal();
    const Vector3 expectedLocal[4] = {{-50, -25, 0}, {-50, 25, 0}, {50, 25, 0}, {50, -25, 0}};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(Vector3::OperatorEquals(local.At<Vector3>(i), expectedLocal[i])) << i;
    // Local and world corners share one array, so this call overwrites the local values checked
    // above. Corner 2 now reads 10 + 50 = 60. Copy the corners first if both sets are needed.
    EXPECT_EQ(widget->GetCornersWorld(), &local);
    EXPECT_EQ(local.At<Vector3>(2).x, 60.0f);
    System::Array& sides = *widget->SidePoints(nullptr);
    const Vector3 expectedSides[4] = {{-40, 20, 0}, {10, 45, 0}, {60, 20, 0}, {10, -5, 0}};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(Vector3::OperatorEquals(sides.At<Vector3>(i), expectedSides[i])) << i;

    // The region holds left, bottom, right and top as fractions of the widget: -50 + 0.25 * 100 =
    // -25 and -50 + 0.5 * 100 = 0 across, the full -25 to 25 upwards. The local size below is not
    // reduced by it.
    widget->SetFillRegion(VornaEngine::Vector4{0.25f, 0.0f, 0.5f, 1.0f});
    const VornaEngine::Vector4 fill = widget->GetFillBounds();
    EXPECT_EQ(fill.x, -25.0f);
    EXPECT_EQ(fill.y, -25.0f);
    EXPECT_EQ(fill.z, 0.0f);
    EXPECT_EQ(fill.w, 25.0f);
    const VornaEngine::Vector2 size = widget->GetSizeLocal();
    EXPECT_EQ(size.x, 100.0f);
    EXPECT_EQ(size.y, 50.0f);

    const VornaEngine::Bounds own = widget->ComputeBounds();
    EXPECT_EQ(own.GetSize().x, 100.0f);
    EXPECT_EQ(own.GetCenter().x, 0.0f);
    Managed::Ref<VornaEngine::GameObject> other = MakeObject("other");
    other->GetTransform()->SetPosition(Vector3{10.0f, 0.0f, 0.0f});
    // Seen from (10, 0), the widget at (10, 20) has its centre at (0, 20).
    const VornaEngine::Bounds relative = widget->ComputeBoundsRelativeTo(other->GetTransform().Get());
    EXPECT_EQ(relative.GetCenter().x, 0.0f);
    EXPECT_EQ(relative.GetCenter().y, 20.0f);
    EXPECT_EQ(relative.GetSize().y, 50.0f);
}

// The result has the sign of a sort comparison: the lower depth comes first, and swapping the
// arguments flips it.
TEST_F(UIWidgetTest, ComparingInAPanelOrdersByDepthAndEqualMaterialsAreEqual)
{
    Managed::Ref<UIWidget> a = MakeWidget("a", 10, 10);
    Managed::Ref<UIWidget> b = MakeWidget("b", 10, 10);
    EXPECT_EQ(UIWidget::CompareInPanel(a.Get(), b.Get()), 0);
    b->SetDepth(3);
    EXPECT_EQ(UIWidget::CompareInPanel(a.Get(), b.Get()), -1);
    EXPECT_EQ(UIWidget::CompareInPanel(b.Get(), a.Get()), 1);
}

// 101.4 rounds to 101 and drops to the even 100; 2.6 rounds to 3 and drops to 2. The position
// comes from the centre of the unrounded rectangle: 10.3 + 50.7 = 61, and 20.6 + 1.3 = 21.9, which
// rounds to 22.
TEST_F(UIWidgetTest, PlaceRectRoundsToWholeAndEvenPixels)
{
    Managed::Ref<UIWidget> widget = MakeWidget("w", 10, 10);
    widget->PlaceRect(10.3f, 20.6f, 101.4f, 2.6f);
    EXPECT_EQ(widget->width, 100);
    EXPECT_EQ(widget->height, 2);
    const Vector3 position = widget->GetCachedTransform()->GetLocalPosition();
    EXPECT_EQ(position.x, 61.0f);
    EXPECT_EQ(position.y, 22.0f);
}

TEST_F(UIWidgetTest, AnOldScaleSizedWidgetBecomesSizedAndPixelSnappingRoundsItsPlacement)
{
    Managed::Ref<VornaEngine::GameObject> object = MakeObject("old");
    object->GetTransform()->SetLocalScale(Vector3{-300.4f, 40.0f, 1.0f});
    Managed::Ref<UIWidget> widget = object->AddComponentOfType<UIWidget>();
    // Start does the upgrade: the scale's absolute value, rounded, becomes the size, so -300.4
    // gives 300, and the scale returns to one.
    widget->Start();
    EXPECT_EQ(widget->width, 300);
    EXPECT_EQ(widget->height, 40);
    EXPECT_TRUE(Vector3::OperatorEquals(object->GetTransform()->GetLocalScale(), Vector3::GetOne()));

    // Halves round to the even neighbour, 2.5 to 2 and 3.5 to 4. Of the scale just the sign
    // survives: -2 becomes -1, while 0.5 and 7 become 1.
    object->GetTransform()->SetLocalPosition(Vector3{2.5f, -1.4f, 3.5f});
    object->GetTransform()->SetLocalScale(Vector3{-2.0f, 0.5f, 7.0f});
    widget->SnapToPixels();
    EXPECT_TRUE(Vector3::OperatorEquals(object->GetTransform()->GetLocalPosition(), Vector3{2.0f, -1.0f, 4.0f}));
    EXPECT_TRUE(Vector3::OperatorEquals(object->GetTransform()->GetLocalScale(), Vector3{-1.0f, 1.0f, 1.0f}));
}

// An odd width of 301 is taken over as it is, without the step down to an even number that
// PlaceRect makes. It puts the frame's left edge on a half pixel, hence the rounding of x.
TEST_F(UIWidgetTest, AWidgetAnchoredToARectOnFourSidesTakesItsSize)
{
    Managed::Ref<UIWidget> frame = MakeWidget("frame", 301, 120, nullptr, Vector3{5.0f, 7.0f, 0.0f});
    Managed::Ref<UIWidget> widget = MakeWidget("w", 10, 10);
    widget->pivot = UIWidget::Pivot::BottomLeft;
    widget->AnchorToWithOffsets(frame->GetGameObject().Get(), 0, 0, 0, 0);
    EXPECT_EQ(widget->width, 301);
    EXPECT_EQ(widget->height, 120);
    const Vector3 position = widget->GetCachedTransform()->GetLocalPosition();
    // The frame's bottom-left corner: (5 − 150.5, 7 − 60), x rounded to the even neighbour.
    EXPECT_EQ(position.x, -146.0f);
    EXPECT_EQ(position.y, -53.0f);
}

// Corners and side points through turned, scaled and mirrored transforms are exactly the
// single point conversions: in world space, in another transform's space, and in world space
// again for a destroyed one.
TEST_F(UIWidgetTest, CornersAndSidesThroughTurnedAndScaledSpacesMatchSinglePointConversions)
{
    Managed::Ref<VornaEngine::GameObject> holder = MakeObject("holder", ScenePanel().GetGameObject().Get());
    Managed::Ref<VornaEngine::Transform> up = holder->GetTransform();
    up->SetPosition(Vector3{13.0f, -4.0f, 2.5f});
    up->SetEulerAngles(Vector3{5.0f, 20.0f, 37.0f});
    up->SetLocalScale(Vector3{1.25f, -0.5f, 3.0f});
    Managed::Ref<UIWidget> widget = MakeWidget("w", 90, 34, holder.Get(), Vector3{-7.0f, 11.0f, 0.5f});
    // The pivot in the top-right corner makes the local corners lopsided, x from -90 to 0 and y
    // from -34 to 0, so a swapped sign or axis cannot cancel out.
    widget->SetPivotNoMove(UIWidget::Pivot::TopRight);
    Managed::Ref<VornaEngine::Transform> own = widget->GetCachedTransform();
    own->SetLocalEulerAngles(Vector3{0.0f, 0.0f, -63.0f});
    Managed::Ref<VornaEngine::GameObject> spaceObject = MakeObject("space");
    Managed::Ref<VornaEngine::Transform> space = spaceObject->GetTransform();
    space->SetPosition(Vector3{100.0f, 3.0f, -8.0f});
    space->SetEulerAngles(Vector3{-30.0f, 75.0f, 10.0f});
    space->SetLocalScale(Vector3{0.2f, 4.0f, -1.0f});
    Managed::Ref<VornaEngine::GameObject> goneObject = MakeObject("gone");
    Managed::Ref<VornaEngine::Transform> gone = goneObject->GetTransform();
    // The reference in gone outlives the object: it is not null, yet OperatorBool reports it as
    // false.
    VornaEngine::Object::DestroyImmediate(goneObject.Get(), false);

    const auto expectExact = [](const Vector3& got, const Vector3& want, int32_t i) {
        EXPECT_EQ(got.x, want.x) << i;
        EXPECT_EQ(got.y, want.y) << i;
        EXPECT_EQ(got.z, want.z) << i;
    };
    // Copied before GetCornersWorld, which refills the same array.
    Vector3 local[4];
    for (int32_t i = 0; i < 4; ++i)
        local[i] = widget->GetCornersLocal()->At<Vector3>(i);
    System::Array& corners = *widget->GetCornersWorld();
    for (int32_t i = 0; i < 4; ++i)
        expectExact(corners.At<Vector3>(i), own->TransformPoint(local[i]), i);

    // Two opposite corners are enough to build the four side midpoints.
    const Vector3 l = local[0], h = local[2];
    const Vector3 sideLocal[4] = {{l.x, (l.y + h.y) * 0.5f, 0.0f}, {(l.x + h.x) * 0.5f, h.y, 0.0f}, {h.x, (l.y + h.y) * 0.5f, 0.0f},
                                  {(l.x + h.x) * 0.5f, l.y, 0.0f}};
    for (VornaEngine::Transform* relativeTo : {space.Get(), up.Get(), gone.Get(), static_cast<VornaEngine::Transform*>(nullptr)})
    {
        System::Array& sides = *widget->SidePoints(relativeTo);
        // Null and destroyed transforms both mean world space. For the others the expected point
        // goes to world space first and then into the target space; the comparison has no
        // tolerance, so a combined matrix that rounds differently would fail.
        const bool world = !VornaEngine::Object::OperatorBool(relativeTo);
        for (int32_t i = 0; i < 4; ++i)
        {
            const Vector3 inWorld = own->TransformPoint(sideLocal[i]);
            expectExact(sides.At<Vector3>(i), world ? inWorld : relativeTo->InverseTransformPoint(inWorld), i);
        }
    }
}

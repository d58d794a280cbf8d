// XeloMath's widget operations (moves and resizes on whole pixels with anchors following,
// hierarchy bounds, screen and world conversions) and XeloTools' cameras: which camera draws a
// layer, the view sides and corners, and widgets anchored to a camera's view.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/EventCamera/UICamera.h"

using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace
{
using XeloLayoutTest = UIToolkitScene;

// For values that pass through scaled or projected spaces, where float rounding rules out an exact
// match. Whole-pixel results are compared with EXPECT_EQ instead.
void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}
}

// The four amounts move the left, bottom, right and top edges. A centred widget needs an even
// width to keep its centre on a whole pixel: moving the left edge by -3 would give 23, so it
// becomes 24 with the centre at -2. The right edge stays at 10 and the left one ends at -14.
TEST_F(XeloLayoutTest, ResizingKeepsCentredHalvesWholeAndHoldsTheMinimumAgainstTheFixedEdge)
{
    Managed::Ref<UIWidget> centred = MakeWidget("centred", 20, 20);
    XeloMath::ResizeWidget(centred.Get(), -3.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(centred->width, 24);
    EXPECT_EQ(centred->GetCachedTransform()->GetLocalPosition().x, -2.0f);

    Managed::Ref<UIWidget> left = MakeWidget("left", 10, 10);
    left->pivot = UIWidget::Pivot::Left;
    // Moving the left edge by 9 would leave a width of 1. The minimum of 2 is taken back from the
    // moving edge, which stops at 8, so the right edge keeps its place at 10.
    XeloMath::ResizeWidget(left.Get(), 9.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(left->width, 2);
    EXPECT_EQ(left->GetCachedTransform()->GetLocalPosition().x, 8.0f);

    // Limits: the maximum holds the right edge of a bottom-left widget where it would not reach.
    Managed::Ref<UIWidget> limited = MakeWidget("limited", 10, 10);
    limited->pivot = UIWidget::Pivot::BottomLeft;
    // The last four arguments are the smallest width and height, then the largest. 10 + 50 = 60 is
    // cut to 30, and the left edge stays at 0.
    XeloMath::ResizeWidgetLimited(limited.Get(), 0.0f, 0.0f, 50.0f, 0.0f, 2, 2, 30, 100000);
    EXPECT_EQ(limited->width, 30);
    EXPECT_EQ(limited->GetCachedTransform()->GetLocalPosition().x, 0.0f);
}

// An edge or corner handle reads its two numbers as a drag distance and applies the parts that
// belong to its edges. The centre handle has no edge to move and reads them as the size itself.
TEST_F(XeloLayoutTest, HandlesMoveTheirEdgesAndTheCentreHandleReadsAWantedSize)
{
    Managed::Ref<UIWidget> widget = MakeWidget("w", 40, 40);
    widget->pivot = UIWidget::Pivot::BottomLeft;
    XeloMath::ResizeWidgetByHandleDefault(widget.Get(), UIWidget::Pivot::TopRight, 10.0f, 6.0f);
    EXPECT_EQ(widget->width, 50);
    EXPECT_EQ(widget->height, 46);
    // The left handle ignores the vertical 99. Dragging it 4 to the right shrinks the width from
    // 50 to 46, and as the pivot is on the left, the position moves along to 4.
    XeloMath::ResizeWidgetByHandleDefault(widget.Get(), UIWidget::Pivot::Left, 4.0f, 99.0f);
    EXPECT_EQ(widget->width, 46);
    EXPECT_EQ(widget->height, 46);
    EXPECT_EQ(widget->GetCachedTransform()->GetLocalPosition().x, 4.0f);

    Managed::Ref<UIWidget> centred = MakeWidget("centred", 40, 40);
    // 61 is an absolute width here, not a distance, and drops to the even 60 so that the centre
    // can stay at 0.
    XeloMath::ResizeWidgetByHandleDefault(centred.Get(), UIWidget::Pivot::Center, 61.0f, 40.0f);
    EXPECT_EQ(centred->width, 60);
    EXPECT_EQ(centred->height, 40);
    EXPECT_EQ(centred->GetCachedTransform()->GetLocalPosition().x, 0.0f);
}

TEST_F(XeloLayoutTest, MovingARectShiftsItsAnchoredOffsetsSoTheAnchorsKeepIt)
{
    Managed::Ref<UIWidget> frame = MakeWidget("frame", 200, 200);
    Managed::Ref<UIWidget> widget = MakeWidget("w", 10, 10);
    widget->AnchorToWithOffsets(frame->GetGameObject().Get(), 10, 20, -30, -40);
    const Vector3 before = widget->GetCachedTransform()->GetLocalPosition();
    // The move is rounded to whole pixels first, 4.6 to 5 and -2.5 to -2, and the same amounts go
    // to the position and to both offsets of each axis. Left goes from 10 to 15 and right from -30
    // to -25, so the size is kept. If the position moved alone, the next anchor evaluation would
    // pull the widget back.
    XeloMath::MoveRect(widget.Get(), 4.6f, -2.5f);
    EXPECT_EQ(widget->leftSide->pixelOffset, 15);
    EXPECT_EQ(widget->rightSide->pixelOffset, -25);
    EXPECT_EQ(widget->bottomSide->pixelOffset, 18);
    EXPECT_EQ(widget->topSide->pixelOffset, -42);
    const Vector3 after = widget->GetCachedTransform()->GetLocalPosition();
    EXPECT_EQ(after.x - before.x, 5.0f);
    EXPECT_EQ(after.y - before.y, -2.0f);

    // Resizing an anchored widget rewrites its anchors, so the next evaluation keeps the size.
    XeloMath::ResizeWidget(widget.Get(), 0.0f, 0.0f, 10.0f, 0.0f);
    const int32_t width = widget->width;
    widget->RefreshAnchorsNow();
    EXPECT_EQ(widget->width, width);
}

// With no widget to measure, the relative bounds are zero in size and centre, while the absolute
// ones sit at the transform's own position. Callers cannot tell an empty hierarchy from the centre
// alone.
TEST_F(XeloLayoutTest, HierarchyBoundsCoverEnabledWidgetsAndAreEmptyWithoutAny)
{
    Managed::Ref<VornaEngine::GameObject> holder = MakeObject("holder");
    holder->GetTransform()->SetPosition(Vector3{7.0f, 0.0f, 0.0f});
    const VornaEngine::Bounds empty = XeloMath::RelativeWidgetBounds(holder->GetTransform().Get());
    EXPECT_TRUE(Vector3::OperatorEquals(empty.GetCenter(), Vector3::GetZero()));
    EXPECT_TRUE(Vector3::OperatorEquals(empty.GetSize(), Vector3::GetZero()));
    EXPECT_EQ(XeloMath::AbsoluteWidgetBounds(holder->GetTransform().Get()).GetCenter().x, 7.0f);

    AddPanel(holder.Get());
    MakeWidget("a", 20, 10, holder.Get(), Vector3{-10.0f, 0.0f, 0.0f});
    Managed::Ref<UIWidget> b = MakeWidget("b", 20, 10, holder.Get(), Vector3{30.0f, 5.0f, 0.0f});
    // a spans -20 to 0 by -5 to 5, b spans 20 to 40 by 0 to 10. Together they cover -20 to 40 by
    // -5 to 10: centre (10, 2.5), size 60 by 15. The absolute bounds add the holder's offset of 7.
    const VornaEngine::Bounds relative = XeloMath::RelativeWidgetBounds(holder->GetTransform().Get());
    ExpectNear(Vector3{10.0f, 2.5f, 0.0f}, relative.GetCenter());
    ExpectNear(Vector3{60.0f, 15.0f, 0.0f}, relative.GetSize());
    ExpectNear(Vector3{17.0f, 2.5f, 0.0f}, XeloMath::AbsoluteWidgetBounds(holder->GetTransform().Get()).GetCenter());
    b->SetEnabled(false);
    ExpectNear(Vector3{20.0f, 10.0f, 0.0f}, XeloMath::RelativeWidgetBounds(holder->GetTransform().Get()).GetSize());

    // A clipped child panel contributes its own corners and hides the widgets inside it.
    Managed::Ref<VornaEngine::GameObject> clipped = MakeObject("clipped", holder.Get());
    Managed::Ref<UIPanel> panel = AddPanel(clipped.Get());
    panel->SetClipping(UIPanel::CullOnly);
    // The region is a centre followed by a size, so it spans -20 to 20 both ways and already
    // contains a. The 500 by 500 widget inside would dominate the result if the search went into
    // the clipped panel.
    panel->SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, 40.0f, 40.0f});
    MakeWidget("hidden", 500, 500, clipped.Get());
    ExpectNear(Vector3{40.0f, 40.0f, 0.0f}, XeloMath::RelativeWidgetBounds(holder->GetTransform().Get()).GetSize());
}

// Each step adds a camera that should win over the previous answer. The fallback to a plain camera
// still respects its culling mask, which is why layer 9 finds nothing.
TEST_F(XeloLayoutTest, TheCameraForALayerPrefersEventCamerasThenTheMainCameraThenAnyCamera)
{
    EXPECT_EQ(XeloTools::CameraForLayer(8).Get(), nullptr);
    Managed::Ref<VornaEngine::Camera> any = MakeCamera("any", false);
    any->SetCullingMask(1 << 8);
    EXPECT_EQ(XeloTools::CameraForLayer(8).Get(), any.Get());
    EXPECT_EQ(XeloTools::CameraForLayer(9).Get(), nullptr);

    Managed::Ref<VornaEngine::Camera> event = MakeCamera("event", true);
    event->SetCullingMask(1 << 8);
    Managed::Ref<UICamera> eventCamera = event->GetGameObject()->AddComponentOfType<UICamera>();
    EXPECT_EQ(UICamera::EventCameraForLayer(8).Get(), eventCamera.Get());
    // Layer 40 finds the camera of layer 8, as the low five bits of the number select the mask
    // bit: 40 - 32 = 8.
    EXPECT_EQ(UICamera::EventCameraForLayer(40).Get(), eventCamera.Get());
    EXPECT_EQ(XeloTools::CameraForLayer(8).Get(), event.Get());
    // Disabling the component takes it out of the list, but its camera stays enabled. Two plain
    // cameras now draw layer 8, so the check asks for some camera and not for a particular one.
    eventCamera->SetEnabled(false);
    EXPECT_EQ(UICamera::GetEventCameras().size, 0);
    EXPECT_NE(XeloTools::CameraForLayer(8).Get(), nullptr);
}

// The greater depth comes first. b and c share depth 5 and keep the order in which they were
// added, which a sort that is not stable could swap.
TEST_F(XeloLayoutTest, EventCamerasAreListedByDepthKeepingTheEnablingOrderOfEqualDepths)
{
    Managed::Ref<VornaEngine::Camera> low = MakeCamera("low", true);
    Managed::Ref<VornaEngine::Camera> high = MakeCamera("high", true);
    Managed::Ref<VornaEngine::Camera> alsoHigh = MakeCamera("alsoHigh", true);
    high->SetDepth(5.0f);
    alsoHigh->SetDepth(5.0f);
    Managed::Ref<UICamera> a = low->GetGameObject()->AddComponentOfType<UICamera>();
    Managed::Ref<UICamera> b = high->GetGameObject()->AddComponentOfType<UICamera>();
    Managed::Ref<UICamera> c = alsoHigh->GetGameObject()->AddComponentOfType<UICamera>();
    UICamera::List& list = UICamera::GetEventCameras();
    // Stops the test on a wrong count, since the lines below index the list.
    ASSERT_EQ(list.size, 3);
    EXPECT_EQ(list[0].Get(), b.Get());
    EXPECT_EQ(list[1].Get(), c.Get());
    EXPECT_EQ(list[2].Get(), a.Get());
}

TEST_F(XeloLayoutTest, OrthographicViewSidesShiftOnAnOddScreenAndCornersDoNot)
{
    Managed::Ref<VornaEngine::Camera> camera = MakeCamera("ortho", true);
    // The reference stays valid across the later calls, which refill this same array. That is why
    // the next call can drop its return value, and why a caller must copy the points it wants to
    // keep.
    System::Array& sides = *XeloTools::CameraViewSides(camera.Get(), 10.0f, nullptr);
    // 800 × 600: aspect 4/3, size 1.
    ExpectNear(Vector3{-4.0f / 3.0f, 0.0f, 0.0f}, sides.At<Vector3>(0));
    ExpectNear(Vector3{0.0f, 1.0f, 0.0f}, sides.At<Vector3>(1));
    ExpectNear(Vector3{4.0f / 3.0f, 0.0f, 0.0f}, sides.At<Vector3>(2));
    ExpectNear(Vector3{0.0f, -1.0f, 0.0f}, sides.At<Vector3>(3));

    UIToolkitUITest::SetScreenSize(801, 601);
    XeloTools::CameraViewSides(camera.Get(), 10.0f, nullptr);
    // With an odd width the top point shifts left by 1 / 801, and with an odd height the left
    // point shifts up by 1 / 601. These are about 0.001, so the tolerance is tighter than the
    // default.
    EXPECT_NEAR(sides.At<Vector3>(1).x, -1.0f / 801.0f, 1e-6f);
    EXPECT_NEAR(sides.At<Vector3>(0).y, 1.0f / 601.0f, 1e-6f);
    // Corners overwrite the sides in the shared array. They start at the bottom left and carry no
    // odd-screen shift.
    System::Array* corners = XeloTools::CameraViewCorners(camera.Get(), 10.0f, nullptr);
    EXPECT_EQ(corners, &sides);
    ExpectNear(Vector3{-801.0f / 601.0f, -1.0f, 0.0f}, corners->At<Vector3>(0));
    ExpectNear(Vector3{801.0f / 601.0f, 1.0f, 0.0f}, corners->At<Vector3>(2));

    Managed::Ref<VornaEngine::Camera> perspective = MakeCamera("perspective", false);
    perspective->SetCullingMask(0);
    // The depth used is MiddleDepth, and point 1 is the middle of the top edge, viewport (0.5, 1).
    // The screen is still 801 by 601 here, yet a perspective camera's points get no shift.
    XeloTools::CameraViewSidesAtMiddle(perspective.Get(), nullptr);
    const float middle = XeloTools::MiddleDepth(perspective.Get());
    ExpectNear(perspective->ViewportToWorldPoint(Vector3{0.5f, 1.0f, middle}), sides.At<Vector3>(1));
}

TEST_F(XeloLayoutTest, AWidgetAnchoredToACameraFillsItsViewAndMeasuresItsPlane)
{
    // A root-like scale: 2 / 600 makes the camera of size 1 show 600 units.
    Managed::Ref<VornaEngine::Camera> camera = MakeCamera("ui", true);
    // The camera sits in the widget's own plane, at distance 0. A near plane behind it keeps that
    // plane inside the view.
    camera->SetNearClipPlane(-10.0f);
    camera->SetFarClipPlane(10.0f);
    camera->GetTransform()->SetPosition(Vector3::GetZero());
    Managed::Ref<VornaEngine::GameObject> root = MakeObject("root");
    root->GetTransform()->SetLocalScale(Vector3{2.0f / 600.0f, 2.0f / 600.0f, 2.0f / 600.0f});
    AddPanel(root.Get());
    Managed::Ref<UIWidget> widget = MakeWidget("full", 10, 10, root.Get());
    // Anchoring takes effect at once: the 10 by 10 widget has the view's size without a frame
    // having run.
    widget->AnchorTo(camera->GetTransform().Get());
    EXPECT_EQ(widget->GetLayerCamera().Get(), camera.Get());
    EXPECT_EQ(widget->GetCameraPlaneDistance(), 0.0f);
    EXPECT_EQ(widget->width, 800);
    EXPECT_EQ(widget->height, 600);

    // Screen pixels map onto the root's pixels; without a camera for the layer, a warning.
    const Vector2 pixels = XeloMath::ScreenToPixels(Vector2{400.0f, 300.0f}, root->GetTransform().Get());
    // (400, 300) is the middle of the 800 by 600 screen and so the root's origin; the screen's
    // lower-left corner is (-400, -300) from there.
    EXPECT_NEAR(pixels.x, 0.0f, 1e-3f);
    EXPECT_NEAR(pixels.y, 0.0f, 1e-3f);
    const Vector2 corner = XeloMath::ScreenToLocalPixels(Vector2{0.0f, 0.0f}, widget->GetCachedTransform().Get());
    EXPECT_NEAR(corner.x, -400.0f, 1e-2f);
    EXPECT_NEAR(corner.y, -300.0f, 1e-2f);
    // An empty culling mask leaves no camera for the layer, and the screen point comes back
    // unchanged.
    camera->SetCullingMask(0);
    const Vector2 unchanged = XeloMath::ScreenToPixels(Vector2{12.0f, 34.0f}, root->GetTransform().Get());
    EXPECT_EQ(unchanged.x, 12.0f);
    EXPECT_EQ(unchanged.y, 34.0f);
}

// Each camera draws one layer, 9 for the target and 5 for the label, so the layers alone decide
// which camera sees what. The target's position has to go through the world camera to the screen
// and from there into the UI camera's view.
TEST_F(XeloLayoutTest, ATargetSeenByAnotherCameraIsProjectedIntoTheWidgetsCamera)
{
    Managed::Ref<VornaEngine::Camera> world = MakeCamera("world", false);
    world->SetCullingMask(1 << 9);
    Managed::Ref<VornaEngine::Camera> ui = MakeCamera("ui", true);
    ui->SetCullingMask(1 << 5);
    Managed::Ref<VornaEngine::GameObject> target = MakeObject("target");
    target->SetLayer(9);
    target->GetTransform()->SetPosition(Vector3{0.0f, 0.0f, 0.0f});
    Managed::Ref<UIWidget> label = MakeWidget("label", 10, 10);
    label->GetGameObject()->SetLayer(5);
    // Both layers are set before this call, because it looks up the target's camera and places the
    // label straight away. Offsets of 5 either way centre the label on the projected point.
    label->AnchorToWithOffsets(target.Get(), -5, -5, 5, 5);
    EXPECT_EQ(label->leftSide->targetViewCamera.Get(), world.Get());
    // The world camera sees the target at its centre: so does the UI camera.
    const Vector3 position = label->GetCachedTransform()->GetLocalPosition();
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(position.y, 0.0f);
    EXPECT_TRUE(label->inFrontOfCamera);

    const Vector3 overlay = XeloMath::WorldToLocalPoint(Vector3{0.0f, 0.0f, 0.0f}, world.Get(), ui.Get(), nullptr);
    // The expected z is taken from the result itself, so this checks x and y alone.
    ExpectNear(Vector3{0.0f, 0.0f, overlay.z}, overlay);
    // Takes no cameras as arguments, just the two transforms, and must land on the same point as
    // the anchors did.
    XeloMath::PlaceOverlayOverTarget(label->GetCachedTransform().Get(), target->GetTransform().Get());
    EXPECT_NEAR(label->GetCachedTransform()->GetLocalPosition().x, 0.0f, 1e-4f);
}

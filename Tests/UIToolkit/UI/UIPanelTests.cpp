// Panels: the depth-ordered registry, the alpha clamp, the 0.001 rules of the clip offset and
// region, clip levels, inclusive visibility, culling across nested clip regions, covers, corners,
// anchored clip regions, placement, keeping content inside; widgets joining and leaving their
// panel, following re-parenting and destruction and taking its layer; UI hierarchies made and
// reused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIRoot.h"

using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

namespace
{
using UIPanelTest = UIToolkitScene;
}

// Checks panels and widgets on small scenes built in code, reading their fields right after each
// call. No test here runs the per-frame pass: joining, sorting, clipping, anchoring and layer
// changes have to take effect inside the call that causes them. MakeObject, AddPanel and
// MakeWidget build the hierarchy, and a widget made without a parent lands under ScenePanel. Clip
// regions are written as centre x, centre y, width and height, and widgets are centred on their
// position, which is what the expected numbers rest on.
TEST_F(UIPanelTest, PanelsAreListedByDepthAndTheNextFreeDepthIsAboveTheHighest)
{
    Managed::Ref<UIPanel> a = AddPanel(MakeObject("a").Get());
    Managed::Ref<UIPanel> b = AddPanel(MakeObject("b").Get());
    a->SetDepth(3);
    b->SetDepth(-5);
    // This is a reference to the live list, so the later size checks see panels leave and return.
    UIPanel::List& panels = UIPanel::GetAllPanels();
    ASSERT_EQ(panels.size, 2);
    // Setting a depth re-sorts the list at once: b was added last but stands first with -5.
    EXPECT_EQ(panels[0].Get(), b.Get());
    EXPECT_EQ(panels[1].Get(), a.Get());
    // The highest depth is 3, so the next free one is 3 + 1 = 4.
    EXPECT_EQ(UIPanel::NextFreeDepth(), 4);
    // A missing panel compares as equal instead of failing.
    EXPECT_EQ(UIPanel::CompareByDepth(a.Get(), nullptr), 0);
    EXPECT_EQ(UIPanel::CompareByDepth(a.Get(), a.Get()), 0);
    b->SetDepth(3);
    // Equal depths are ordered by instance id, so two different panels never compare as equal and
    // their order stays fixed.
    EXPECT_EQ(UIPanel::CompareByDepth(a.Get(), b.Get()), a->ReadInstanceId() < b->ReadInstanceId() ? -1 : 1);
    a->SetEnabled(false);
    EXPECT_EQ(panels.size, 1);
    a->SetEnabled(true);
    EXPECT_EQ(panels.size, 2);
}

TEST_F(UIPanelTest, AlphaIsClampedAndClipChangesOfAThousandthOrLessAreIgnored)
{
    Managed::Ref<UIPanel> panel = AddPanel(MakeObject("p").Get());
    panel->SetAlpha(1.5f);
    EXPECT_EQ(panel->alpha, 1.0f);
    panel->SetAlpha(-1.0f);
    EXPECT_EQ(panel->alpha, 0.0f);

    // The change is measured against the stored offset of 0. Both axes move by only 0.0005, so the
    // old value stays.
    panel->SetClipOffset(Vector2{0.0005f, 0.0005f});
    EXPECT_EQ(panel->clipOffset.x, 0.0f);
    // One axis moving by more than a thousandth is enough for the change to be taken.
    panel->SetClipOffset(Vector2{0.002f, 0.0f});
    EXPECT_EQ(panel->clipOffset.x, 0.002f);
    // The flag is cleared so that the next checks show whether the region setter raised it. The
    // starting region is 300 × 200, so 300.0005 differs by too little and 310 counts.
    panel->recheckVisibility = false;
    panel->SetBaseClipRegion(Vector4{0.0f, 0.0f, 300.0005f, 200.0f});
    EXPECT_FALSE(panel->recheckVisibility);
    panel->SetBaseClipRegion(Vector4{0.0f, 0.0f, 310.0f, 200.0f});
    EXPECT_TRUE(panel->recheckVisibility);
    // An accepted region also resets the matrix stamp to -1.
    EXPECT_EQ(panel->matrixStamp, -1);
}

TEST_F(UIPanelTest, ClipLevelsCountShaderClippingUpTheChainAndAClippedPanelAcceptsAnchors)
{
    Managed::Ref<UIPanel> outer = AddPanel(MakeObject("outer").Get());
    Managed::Ref<UIPanel> inner = AddPanel(MakeObject("inner", outer->GetGameObject().Get()).Get());
    // The inner panel has found the panel above it without any further call.
    EXPECT_EQ(inner->enclosingPanel.Get(), outer.Get());
    EXPECT_FALSE(outer->GetAcceptsAnchors());
    outer->SetClipping(UIPanel::ByTexture);
    inner->SetClipping(UIPanel::Soft);
    // Clipping by texture and soft clipping each count as one level, so the chain gives 1 + 1 = 2.
    EXPECT_EQ(inner->GetClipLevels(), 2);
    EXPECT_TRUE(inner->GetHasCumulativeClipping());
    inner->SetClipping(UIPanel::CullOnly);
    // CullOnly hides widgets but does no shader clipping, so the inner panel adds no level and
    // only the outer one is left.
    EXPECT_FALSE(inner->GetHasClipping());
    EXPECT_EQ(inner->GetClipLevels(), 1);
    // Anchors need a clip region, not shader clipping, so CullOnly is enough, while the unclipped
    // outer panel refused them above.
    EXPECT_TRUE(inner->GetAcceptsAnchors());
    const Vector4 region = inner->GetFinalClipRegion();
    EXPECT_EQ(region.z, 300.0f);
    // Without clipping the panel has no region of its own and reports the screen's size instead.
    outer->SetClipping(UIPanel::Off);
    const Vector4 screen = outer->GetFinalClipRegion();
    EXPECT_EQ(screen.z, float(UIToolkitUITest::kScreenWidth));
}

TEST_F(UIPanelTest, VisibilityIsInclusiveAndWidgetsAreCulledByEveryClippingAncestor)
{
    Managed::Ref<UIPanel> outer = AddPanel(MakeObject("outer").Get());
    outer->SetClipping(UIPanel::CullOnly);
    outer->SetBaseClipRegion(Vector4{0.0f, 0.0f, 200.0f, 200.0f});
    Managed::Ref<UIPanel> inner = AddPanel(MakeObject("inner", outer->GetGameObject().Get()).Get());
    inner->SetClipping(UIPanel::Soft);
    // The inner region covers x -100 to 300 and y -50 to 50, the outer one x -100 to 100. They
    // overlap only up to x = 100.
    inner->SetBaseClipRegion(Vector4{100.0f, 0.0f, 400.0f, 100.0f});
    EXPECT_TRUE(inner->ShowsPoint(Vector3{100.0f, 50.0f, 0.0f}));
    // The point at y = 50 lies on the border and still counts; a hundredth beyond it does not.
    EXPECT_FALSE(inner->ShowsPoint(Vector3{100.0f, 50.01f, 0.0f}));

    // Inside the inner region but outside the outer one: culled by the outer panel.
    Managed::Ref<UIWidget> far = MakeWidget("far", 10, 10, inner->GetGameObject().Get(), Vector3{250.0f, 0.0f, 0.0f});
    EXPECT_EQ(far->panel.Get(), inner.Get());
    // The widget covers x 245 to 255, which the inner region would show, but the outer one ends at
    // 100. Testing the nearest panel alone would get this wrong.
    EXPECT_FALSE(inner->ShowsWidget(far.Get()));
    EXPECT_FALSE(far->panelVisible);
    // A widget whose right edge lies exactly on the clip maximum is shown.
    Managed::Ref<UIWidget> edge = MakeWidget("edge", 10, 10, inner->GetGameObject().Get(), Vector3{105.0f, 0.0f, 0.0f});
    // The widget is 10 wide around 105, so it covers 100 to 110 and touches the outer region's
    // side at exactly 100.
    EXPECT_TRUE(inner->ShowsWidget(edge.Get()));
    // Covering walks up from the panel while the chain clips.
    EXPECT_TRUE(inner->Covers(edge.Get()));
    // The walk goes upwards only, so a panel does not cover the widgets of a panel nested in it.
    EXPECT_FALSE(outer->Covers(edge.Get()));
    Managed::Ref<UIWidget> outerWidget = MakeWidget("outer widget", 10, 10, outer->GetGameObject().Get());
    // The inner panel clips softly, so the walk goes on to the outer panel and finds its widget
    // there.
    EXPECT_TRUE(inner->Covers(outerWidget.Get()));
    // CullOnly does not count as clipping for this walk, so it ends at the inner panel and the
    // outer widget is no longer covered.
    inner->SetClipping(UIPanel::CullOnly);
    EXPECT_FALSE(inner->Covers(outerWidget.Get()));
    EXPECT_FALSE(inner->Covers(nullptr));
}

TEST_F(UIPanelTest, CornersPlacementAndAnchoredClipRegions)
{
    Managed::Ref<UIPanel> panel = AddPanel(MakeObject("p").Get());
    panel->SetClipping(UIPanel::Soft);
    panel->SetBaseClipRegion(Vector4{10.0f, 20.0f, 100.0f, 50.0f});
    panel->SetClipOffset(Vector2{5.0f, 0.0f});
    System::Array& corners = *panel->GetCornersLocal();
    // The clip offset moves the centre to 10 + 5 = 15, so x runs from 15 - 50 = -35 to 65, and y
    // from 20 - 25 = -5 to 45. Corner 0 is the lower left and corner 2 the upper right.
    EXPECT_TRUE(Vector3::OperatorEquals(corners.At<Vector3>(0), Vector3{-35.0f, -5.0f, 0.0f}));
    EXPECT_TRUE(Vector3::OperatorEquals(corners.At<Vector3>(2), Vector3{65.0f, 45.0f, 0.0f}));

    // The position is rounded to whole numbers, 3.4 to 3 and 4.6 to 5. The size ends on an even
    // whole number that is not larger than the one given: 101.4 becomes 100 and 2.6 becomes 2.
    panel->PlaceRect(3.4f, 4.6f, 101.4f, 2.6f);
    EXPECT_EQ(panel->baseClipRegion.x, 3.0f);
    EXPECT_EQ(panel->baseClipRegion.y, 5.0f);
    EXPECT_EQ(panel->baseClipRegion.z, 100.0f);
    EXPECT_EQ(panel->baseClipRegion.w, 2.0f);

    // Anchored to a 200 × 100 widget, inset by 10: the region follows, minus the clip offset.
    Managed::Ref<UIWidget> frame = MakeWidget("frame", 200, 100);
    // The frame covers -100 to 100 by -50 to 50. Inset by 10 that is -90 to 90 by -40 to 40, so
    // 180 × 80 around 0, and taking off the clip offset of 5 puts x at -5.
    panel->AnchorToWithOffsets(frame->GetGameObject().Get(), 10, 10, -10, -10);
    EXPECT_EQ(panel->baseClipRegion.z, 180.0f);
    EXPECT_EQ(panel->baseClipRegion.w, 80.0f);
    EXPECT_EQ(panel->baseClipRegion.x, -5.0f);
    EXPECT_EQ(panel->baseClipRegion.y, 0.0f);
}

TEST_F(UIPanelTest, ContentIsKeptInsideAtOnceOrByASpring)
{
    Managed::Ref<UIPanel> panel = AddPanel(MakeObject("p").Get());
    panel->SetClipping(UIPanel::CullOnly);
    panel->SetBaseClipRegion(Vector4{0.0f, 0.0f, 100.0f, 100.0f});
    Managed::Ref<VornaEngine::GameObject> content = MakeObject("content", panel->GetGameObject().Get());
    MakeWidget("inside", 20, 20, content.Get());
    // The content covers -10 to 10 inside -50 to 50. False means that nothing had to move.
    EXPECT_FALSE(panel->KeepInsideClip(content->GetTransform().Get(), true));
    content->GetTransform()->SetLocalPosition(Vector3{60.0f, 0.0f, 0.0f});
    // At 60 the content covers 50 to 70, which is 20 too far. It is moved back at once to 40,
    // where its right side meets the border at 50.
    EXPECT_TRUE(panel->KeepInsideClip(content->GetTransform().Get(), true));
    EXPECT_EQ(content->GetTransform()->GetLocalPosition().x, 40.0f);

    content->GetTransform()->SetLocalPosition(Vector3{0.0f, -70.0f, 0.0f});
    // Without the immediate flag the move is left to a SpringPosition on the content. At -70 the
    // content covers -80 to -60, so it has to rise by 30 and the spring's target is -40.
    EXPECT_TRUE(panel->KeepInsideClip(content->GetTransform().Get(), false));
    Managed::Ref<SpringPosition> spring = content->GetComponent<SpringPosition>();
    ASSERT_TRUE(spring);
    EXPECT_TRUE(spring->GetEnabled());
    EXPECT_EQ(spring->strength, 13.0f);
    EXPECT_TRUE(spring->ignoreTimeScale);
    EXPECT_EQ(spring->target.y, -40.0f);
}

TEST_F(UIPanelTest, WidgetsJoinThePanelInDepthOrderAndLeaveItWhenDisabled)
{
    UIPanel& panel = ScenePanel();
    Managed::Ref<UIWidget> back = MakeWidget("back", 10, 10);
    Managed::Ref<UIWidget> front = MakeWidget("front", 10, 10);
    front->SetDepth(5);
    back->SetDepth(2);
    ASSERT_EQ(panel.widgetList->size, 2);
    // The list follows each depth change, here 2 before 5.
    EXPECT_EQ((*panel.widgetList)[0].Get(), back.Get());
    EXPECT_EQ((*panel.widgetList)[1].Get(), front.Get());
    panel.SetDepth(3);
    // The panel's depth weighs a thousand times the widget's: 3 × 1000 + 5 = 3005.
    EXPECT_EQ(front->GetHitDepth(), 3005);
    back->SetEnabled(false);
    EXPECT_EQ(panel.widgetList->size, 1);
    // Disabling takes the widget off the list and also clears its own reference to the panel.
    EXPECT_FALSE(back->panel);
    back->SetEnabled(true);
    EXPECT_EQ(panel.widgetList->size, 2);
    // On return the widget is sorted in by depth, not added at the end.
    EXPECT_EQ((*panel.widgetList)[0].Get(), back.Get());

    // Alpha below a thousandth hides the widget once its panel re-evaluates it.
    back->SetAlpha(0.0005f);
    EXPECT_FALSE(back->alphaVisible);
    EXPECT_FALSE(back->GetIsDrawn());
}

TEST_F(UIPanelTest, AWidgetWithoutPanelGetsANewUIHierarchyThatTheNextOneReuses)
{
    // There is no panel above this object, so the widget made under it has to cause one to be
    // made.
    Managed::Ref<VornaEngine::GameObject> loose = MakeObject("loose");
    Managed::Ref<UIWidget> widget = MakeWidget("w", 10, 10, loose.Get());
    ASSERT_TRUE(widget->panel);
    Managed::Ref<UIRoot> root = widget->GetRoot();
    ASSERT_TRUE(root);
    // Made on the widget's layer.
    EXPECT_EQ(root->GetGameObject()->GetLayer(), 0);
    // The topmost object above the widget is moved under the new panel, so the widget keeps its
    // place below it.
    EXPECT_EQ(loose->GetTransform()->GetParent().Get(), widget->panel->GetTransform().Get());
    EXPECT_EQ(loose->GetLayer(), root->GetGameObject()->GetLayer());
    Managed::Ref<UICamera> eventCamera = root->GetComponentInChildrenDefault<UICamera>();
    ASSERT_TRUE(eventCamera);
    Managed::Ref<VornaEngine::Camera> camera = eventCamera->GetCachedCamera();
    EXPECT_TRUE(camera->GetOrthographic());
    EXPECT_EQ(camera->GetOrthographicSize(), 1.0f);
    // The new camera draws just the root's layer, so its mask holds that single bit.
    EXPECT_EQ(camera->GetCullingMask(), 1 << root->GetGameObject()->GetLayer());

    const int32_t layer = root->GetGameObject()->GetLayer();
    // The same layer and projection lead back to the existing panel, so loose widgets do not pile
    // up separate roots.
    Managed::Ref<UIPanel> again = XeloTools::CreateUIHierarchyOnLayer(false, layer);
    EXPECT_EQ(again.Get(), widget->panel.Get());
    // The other projection builds a second root and attaches nothing.
    Managed::Ref<VornaEngine::GameObject> other = MakeObject("other");
    Managed::Ref<UIPanel> perspective = XeloTools::CreateUIHierarchyOn(other->GetTransform().Get(), true, layer);
    EXPECT_NE(perspective.Get(), widget->panel.Get());
    EXPECT_EQ(UIRoot::GetList().size, 2);
    EXPECT_FALSE(other->GetTransform()->GetParent());
}

TEST_F(UIPanelTest, AWidgetFollowsReparentingAndDestructionAndTakesItsPanelsLayerWithAWarning)
{
    // The logger hands back the pointer given at registration, here the vector. Other message
    // types are dropped so that they cannot upset the count below.
    struct Warnings
    {
        static void Record(const void* self, const char* message, const char*, LogType type, bool)
        {
            if (type == kLogTypeWarning)
                static_cast<std::vector<std::string>*>(const_cast<void*>(self))->push_back(message);
        }
    };
    UIPanel& first = ScenePanel();
    Managed::Ref<VornaEngine::GameObject> otherObject = MakeObject("other");
    otherObject->SetLayer(3);
    Managed::Ref<UIPanel> other = AddPanel(otherObject.Get());
    Managed::Ref<UIWidget> widget = MakeWidget("w", 10, 10);
    ASSERT_EQ(widget->panel.Get(), &first);

    std::vector<std::string> warnings;
    // The callback is registered around the re-parenting alone and removed with the same function
    // and pointer. Left in place, it would keep pointing at the vector after the test has ended.
    RegisterLogMessageCallback(&Warnings::Record, &warnings);
    widget->GetTransform()->SetParent(otherObject->GetTransform().Get(), false);
    UnregisterLogMessageCallback(&Warnings::Record, &warnings);
    // SetParent alone switches the panel: the widget leaves the first list, joins the second and
    // takes layer 3.
    EXPECT_EQ(widget->panel.Get(), other.Get());
    EXPECT_FALSE(first.widgetList->Contains(widget.Get()));
    EXPECT_TRUE(other->widgetList->Contains(widget.Get()));
    EXPECT_EQ(widget->GetGameObject()->GetLayer(), 3);
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find("moved to the panel's layer")) << warnings[0];

    // Destruction is immediate, so the list can be checked without waiting for the end of the
    // frame.
    VornaEngine::Object::DestroyImmediateDefault(widget->GetGameObject().Get());
    EXPECT_EQ(other->widgetList->size, 0);
}

TEST_F(UIPanelTest, AnOddScreenSideOrTheHalfPixelShiftMovesThePanelByHalfAPixelUnderAnOrthographicCamera)
{
    MakeCamera("ui camera", true);
    Managed::Ref<UIPanel> panel = AddPanel(MakeObject("aligned").Get());
    ASSERT_TRUE(panel->GetHasOrthographicCamera());
    // The default screen has even sides, so there is nothing to correct yet.
    EXPECT_TRUE(Vector3::OperatorEquals(panel->GetPixelAlignOffset(), Vector3{}));
    // One screen pixel is 2 / height in a view of size 1: half of it.
    UIToolkitUITest::SetScreenSize(801, 601);
    // Both sides of 801 × 601 are odd, so both axes move: half of 2 / 601 is 1 / 601, to the left
    // and up.
    const float m = 1.0f / 601.0f;
    EXPECT_TRUE(Vector3::OperatorEquals(panel->GetPixelAlignOffset(), Vector3{-m, m, 0.0f}));
    // The shift undoes an odd side and moves an even one.
    panel->halfPixelShift = true;
    EXPECT_TRUE(Vector3::OperatorEquals(panel->GetPixelAlignOffset(), Vector3{}));
    // The default size comes back here, both for the even case and so that the changed screen does
    // not outlast the test.
    UIToolkitUITest::SetScreenSize(UIToolkitUITest::kScreenWidth, UIToolkitUITest::kScreenHeight);
    const float even = 1.0f / float(UIToolkitUITest::kScreenHeight);
    EXPECT_TRUE(Vector3::OperatorEquals(panel->GetPixelAlignOffset(), Vector3{-even, even, 0.0f}));
}

TEST_F(UIPanelTest, PanelsOrderWidgetsAcrossThemAndAClippedPanelBoundsItsContent)
{
    Managed::Ref<UIPanel> back = AddPanel(MakeObject("back").Get());
    Managed::Ref<UIPanel> front = AddPanel(MakeObject("front").Get());
    back->SetDepth(0);
    front->SetDepth(1);
    Managed::Ref<UIWidget> low = MakeWidget("low", 10, 10, front->GetGameObject().Get());
    Managed::Ref<UIWidget> high = MakeWidget("high", 10, 10, back->GetGameObject().Get());
    // A widget depth of 50 in the back panel must still lose against 0 in the front panel.
    high->SetDepth(50);
    // The panel's depth comes first, the widget's only within one panel.
    EXPECT_GT(UIWidget::CompareAcrossPanels(low.Get(), high.Get()), 0);
    EXPECT_LT(UIWidget::CompareAcrossPanels(high.Get(), low.Get()), 0);
    // The front panel's widget gets 1 × 1000 + 0, which no widget depth below 1000 in the back
    // panel can reach.
    EXPECT_EQ(1000, low->GetHitDepth());

    // Bounds stop at a clipping panel below the measured object: its clip area counts, not what it holds.
    Managed::Ref<VornaEngine::GameObject> holder = MakeObject("holder");
    Managed::Ref<UIPanel> clipped = AddPanel(MakeObject("clipped", holder.Get()).Get());
    clipped->SetClipping(UIPanel::CullOnly);
    clipped->SetBaseClipRegion(Vector4{0.0f, 0.0f, 100.0f, 60.0f});
    // The widget is wider than the clip area and less high, so 100 × 60 can only come from the
    // region; counting the widget would give a width of 300.
    MakeWidget("wide", 300, 20, clipped->GetGameObject().Get());
    const VornaEngine::Bounds bounds = XeloMath::RelativeWidgetBounds(holder->GetTransform().Get());
    EXPECT_FLOAT_EQ(100.0f, bounds.GetSize().x);
    EXPECT_FLOAT_EQ(60.0f, bounds.GetSize().y);
}

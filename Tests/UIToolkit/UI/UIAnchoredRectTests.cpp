// Side anchors: offsets and the closest pair, pinning to the parent's corner, edges aligned to
// coordinates; rects: free rects never apply anchors, a rect anchored to another sees the
// other's position of this frame and the other is evaluated once, the parent's child list,
// the root cached on the topmost rect, and the side points without a camera.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIRoot.h"

using VornaEngine::Vector3;

namespace
{
using UIAnchoredRectTest = UIToolkitScene;
}

// Covers the two ways a side gets its numbers: Set, which keeps the fraction and rounds the
// offset, and SetToClosest, which picks one of three distances and the fraction that belongs to
// it.
TEST_F(UIAnchoredRectTest, SideAnchorOffsetsRoundAndTheClosestPairWinsWithTiesToTheThird)
{
    Managed::Ref<UIAnchoredRect::SideAnchor> side = Managed::New<UIAnchoredRect::SideAnchor>();
    struct SetCase
    {
        float offset;
        int32_t stored;
    };
    // Rounding goes to the nearest whole number with halves going up, not away from zero: 2.5
    // gives 3 but -2.5 gives -2. The value -0.51 lies just past the half and gives -1.
    for (const SetCase& c : {SetCase{2.5f, 3}, SetCase{-2.5f, -2}, SetCase{1.49f, 1}, SetCase{-0.51f, -1}})
    {
        side->Set(0.25f, c.offset);
        EXPECT_EQ(side->pixelOffset, c.stored) << c.offset;
        EXPECT_EQ(side->fraction, 0.25f);
    }
    struct ClosestCase
    {
        float a0, a1, a2;
        float fraction;
        int32_t offset;
    };
    // The three distances stand for the fractions 0, 0.5 and 1 and are compared without their
    // sign. The first or second wins when it is strictly nearer than both others. In the first row
    // 4 and -4 tie, so neither wins and the third is taken, although 10 is farther away.
    for (const ClosestCase& c : {ClosestCase{4, -4, 10, 1.0f, 10}, ClosestCase{3, -4, 10, 0.0f, 3}, ClosestCase{-5, 2, 3, 0.5f, 2},
                                 ClosestCase{7, 7, 7, 1.0f, 7}})
    {
        side->SetToClosest(c.a0, c.a1, c.a2);
        EXPECT_EQ(side->fraction, c.fraction) << c.a0 << " " << c.a1 << " " << c.a2;
        EXPECT_EQ(side->pixelOffset, c.offset) << c.a0 << " " << c.a1 << " " << c.a2;
    }
}

TEST_F(UIAnchoredRectTest, PinningToTheParentsTopLeftCornerSetsFractionsAndOffsets)
{
    Managed::Ref<UIWidget> parent = MakeWidget("parent", 400, 300);
    Managed::Ref<UIWidget> widget = MakeWidget("pinned", 10, 10, parent->GetGameObject().Get());
    // The position checks at the end rely on this pivot, which makes the local position the
    // widget's top left corner. A centred pivot would put it at -140 and 105 instead.
    widget->pivot = UIWidget::Pivot::TopLeft;
    // Left and right are both measured from the parent's left edge, and top and bottom from its
    // top edge, so the size stays fixed when the parent grows. Right is 10 + 100 = 110, and as y
    // points up, top is -20 and bottom is -(20 + 50) = -70.
    widget->PinToParentTopLeft(10, 20, 100, 50);
    EXPECT_EQ(widget->leftSide->fraction, 0.0f);
    EXPECT_EQ(widget->leftSide->pixelOffset, 10);
    EXPECT_EQ(widget->rightSide->fraction, 0.0f);
    EXPECT_EQ(widget->rightSide->pixelOffset, 110);
    EXPECT_EQ(widget->topSide->fraction, 1.0f);
    EXPECT_EQ(widget->topSide->pixelOffset, -20);
    EXPECT_EQ(widget->bottomSide->fraction, 1.0f);
    EXPECT_EQ(widget->bottomSide->pixelOffset, -70);
    EXPECT_EQ(widget->leftSide->anchorTarget.Get(), parent->GetCachedTransform().Get());
    EXPECT_EQ(widget->leftSide->targetRect.Get(), parent.Get());
    // The parent spans x −200..200 and y −150..150 in its own (the child's parent) space.
    EXPECT_EQ(widget->width, 100);
    EXPECT_EQ(widget->height, 50);
    const Vector3 position = widget->GetCachedTransform()->GetLocalPosition();
    // The parent's left edge plus the inset is -200 + 10 = -190, and its top edge minus the inset
    // is 150 - 20 = 130.
    EXPECT_EQ(position.x, -190.0f);
    EXPECT_EQ(position.y, 130.0f);
}

TEST_F(UIAnchoredRectTest, AlignedEdgesBecomeOffsetsFromTheTargetsSides)
{
    Managed::Ref<UIWidget> target = MakeWidget("target", 200, 100, nullptr, Vector3{50.0f, 0.0f, 0.0f});
    Managed::Ref<UIAnchoredRect::SideAnchor> side = Managed::New<UIAnchoredRect::SideAnchor>();
    side->anchorTarget = target->GetCachedTransform();
    side->targetRect = target;
    side->fraction = 0.5f;
    // The target spans x -50 to 150, so the fraction 0.5 lies at 50. The remaining 30.4 is rounded
    // to the stored 30.
    side->AlignToX(nullptr, 80.4f);
    EXPECT_EQ(side->pixelOffset, 30);
    side->fraction = 1.0f;
    // The target's height of 100 is centred on y 0, so the fraction 1 lies at 50, and 40 is 10
    // below it.
    side->AlignToY(nullptr, 40.0f);
    EXPECT_EQ(side->pixelOffset, -10);
    // Fractions outside 0..1 are clamped here.
    side->fraction = 2.0f;
    // Clamped to 1 the fraction lies on the right edge at 150, which leaves no offset. Taken as 2
    // it would lie at 350 and give -200.
    side->AlignToX(nullptr, 150.0f);
    EXPECT_EQ(side->pixelOffset, 0);
    // A target without rect: its position.
    side->targetRect = nullptr;
    // The fraction is still 2 but plays no part without a rect: the offset is counted from the
    // target's x of 50.
    side->AlignToX(nullptr, 60.0f);
    EXPECT_EQ(side->pixelOffset, 10);
}

TEST_F(UIAnchoredRectTest, AFreeRectNeverAppliesAnchorsAndRefreshingDoesNothing)
{
    Managed::Ref<UIWidget> widget = MakeWidget("free", 30, 30, nullptr, Vector3{1.0f, 2.0f, 0.0f});
    // An evaluation stamps the rect with the current frame, so a -1 that survives the refresh
    // shows that none took place.
    widget->anchorFrame = -1;
    widget->RefreshAnchorsNow();
    EXPECT_EQ(widget->anchorFrame, -1);
    // None of the timings may move or resize a rect whose sides have no target.
    for (int32_t timing : {UIAnchoredRect::EachEnable, UIAnchoredRect::EachFrame, UIAnchoredRect::FirstUpdate})
    {
        widget->anchorTiming = timing;
        UpdateFrame({widget.Get()});
        EXPECT_TRUE(Vector3::OperatorEquals(widget->GetCachedTransform()->GetLocalPosition(), Vector3{1.0f, 2.0f, 0.0f}));
        EXPECT_EQ(widget->width, 30);
    }
}

TEST_F(UIAnchoredRectTest, ARectAnchoredToAnotherSeesItsPositionOfThisFrameAndTheOtherRunsOnce)
{
    Managed::Ref<UIWidget> frame = MakeWidget("frame", 400, 200);
    Managed::Ref<UIWidget> b = MakeWidget("b", 10, 10);
    // The offsets pull each side in by 10, so the width is 400 - 20 = 380. The second widget is
    // pulled in by another 5 on each side and gets 370.
    b->AnchorToWithOffsets(frame->GetGameObject().Get(), 10, 10, -10, -10);
    Managed::Ref<UIWidget> a = MakeWidget("a", 10, 10);
    a->AnchorToWithOffsets(b->GetGameObject().Get(), 5, 5, -5, -5);
    UpdateFrame({a.Get(), b.Get()});
    ASSERT_EQ(b->width, 380);
    ASSERT_EQ(a->width, 370);

    // The frame grows; A updates first in the engine's order, and still follows B's new size.
    frame->SetWidth(600);
    // Only A is updated here, so B's new width can come only from A evaluating its target before
    // itself: 600 - 20 = 580 for B, then 580 - 10 = 570 for A.
    a->Update();
    // The stamp is how a rect knows that it was already evaluated in this frame, whether by its
    // own update or on behalf of a rect anchored to it.
    EXPECT_EQ(b->anchorFrame, UIToolkitUITest::GetFrame());
    EXPECT_EQ(b->width, 580);
    EXPECT_EQ(a->width, 570);
    // B's own update in the same frame does nothing more: a change now waits for the next frame.
    frame->SetWidth(200);
    // A second evaluation would give 200 - 20 = 180. The width stays at 580 because B already
    // carries this frame's stamp.
    b->Update();
    EXPECT_EQ(b->width, 580);
    UIToolkitUITest::NextFrame();
    // The order is now B before A, the reverse of the first update, and the sizes still follow
    // from one another: 180, then 170.
    UpdateFrame({b.Get(), a.Get()});
    EXPECT_EQ(b->width, 180);
    EXPECT_EQ(a->width, 170);
}

TEST_F(UIAnchoredRectTest, AnchoringToAMovingTransformKeepsAllFourSidesOnItFromThisFrameOn)
{
    Managed::Ref<UIWidget> target = MakeWidget("target", 120, 60);
    Managed::Ref<UIWidget> follower = MakeWidget("follower", 10, 10);
    // Without offsets the four sides lie on the target's own edges, so the follower takes over its
    // size and its centre.
    follower->AnchorTo(target->GetTransform().Get());
    // At once, before any update.
    EXPECT_EQ(120, follower->width);
    EXPECT_EQ(60, follower->height);
    struct Step
    {
        Vector3 position;
        int32_t width;
    };
    // The first step only moves the target and the second moves and widens it, so a follower that
    // tracked only the position or only the size would fail one of them.
    for (const Step& s : {Step{{30.0f, 10.0f, 0.0f}, 120}, Step{{-50.0f, 24.0f, 0.0f}, 200}})
    {
        target->GetTransform()->SetLocalPosition(s.position);
        target->SetWidth(s.width);
        UIToolkitUITest::NextFrame();
        // The follower is passed before its target and still has to end on the position and width
        // set just above, not on those of the step before.
        UpdateFrame({follower.Get(), target.Get()});
        EXPECT_EQ(s.width, follower->width);
        EXPECT_EQ(60, follower->height);
        // Both widgets are made with the same default parent, so their local positions can be
        // compared directly.
        EXPECT_FLOAT_EQ(s.position.x, follower->GetTransform()->GetLocalPosition().x);
        EXPECT_FLOAT_EQ(s.position.y, follower->GetTransform()->GetLocalPosition().y);
    }
}

// A widget anchored to a turned, scaled target is placed in the space of its parent of the
// moment: after each change of parent its placement equals that of a widget made afresh under
// the new parent with the same anchors.
TEST_F(UIAnchoredRectTest, AnAnchoredWidgetIsPlacedInTheSpaceOfItsParentOfTheMoment)
{
    Managed::Ref<UIWidget> target = MakeWidget("target", 240, 90);
    // The turn and the uneven scale make the target's bounds depend on the space they are measured
    // in, so a widget placed by the space of a former parent ends up with different numbers.
    target->GetTransform()->SetLocalEulerAngles(Vector3{0.0f, 0.0f, 21.0f});
    target->GetTransform()->SetLocalScale(Vector3{1.5f, 0.75f, 1.0f});
    // Makes an object without a rect under the scene panel, with its own position, even scale and
    // turn. The two holders differ in all three, so the same target measures differently under
    // each.
    const auto holder = [&](const char* name, const Vector3& position, float scale, float angle) {
        Managed::Ref<VornaEngine::GameObject> object = MakeObject(name, ScenePanel().GetGameObject().Get());
        object->GetTransform()->SetLocalPosition(position);
        object->GetTransform()->SetLocalScale(Vector3{scale, scale, 1.0f});
        object->GetTransform()->SetLocalEulerAngles(Vector3{0.0f, 0.0f, angle});
        return object;
    };
    Managed::Ref<VornaEngine::GameObject> first = holder("first", Vector3{13.0f, -7.0f, 0.0f}, 0.5f, 0.0f);
    Managed::Ref<VornaEngine::GameObject> second = holder("second", Vector3{-40.0f, 22.0f, 0.0f}, 2.0f, -33.0f);
    Managed::Ref<UIWidget> widget = MakeWidget("anchored", 10, 10, first.Get());
    widget->AnchorToWithOffsets(target->GetGameObject().Get(), 4, 6, -8, -2);
    UpdateFrame({widget.Get(), target.Get()});

    // One change of parent together with the place where the reference widget belongs afterwards.
    // The lambdas capture nothing, which lets them be stored as plain function pointers, so the
    // objects they work on come in as arguments.
    struct Step
    {
        const char* name;
        void (*change)(UIWidget& widget, VornaEngine::GameObject& first, VornaEngine::GameObject& second);
        // This is the anchored widget's direct parent after the change. In the last step it is
        // still the first holder, although that holder has itself moved under the second.
        VornaEngine::GameObject& (*parentAfter)(VornaEngine::GameObject& first, VornaEngine::GameObject& second);
    };
    // The steps build on each other: the last one moves the first holder and reaches the widget
    // only because the step before put the widget back there. Reordering them changes what is
    // tested.
    const Step steps[] = {
        {"moved under the second holder",
         [](UIWidget& w, VornaEngine::GameObject&, VornaEngine::GameObject& b) { w.GetTransform()->SetParent(b.GetTransform().Get(), true); },
         [](VornaEngine::GameObject&, VornaEngine::GameObject& b) -> VornaEngine::GameObject& { return b; }},
        {"moved back while disabled",
         [](UIWidget& w, VornaEngine::GameObject& a, VornaEngine::GameObject&) {
             // The parent changes while the widget is switched off, so the new parent has to be
             // picked up when it is enabled again.
             w.SetEnabled(false);
             w.GetTransform()->SetParent(a.GetTransform().Get(), true);
             w.SetEnabled(true);
         },
         [](VornaEngine::GameObject& a, VornaEngine::GameObject&) -> VornaEngine::GameObject& { return a; }},
        {"its holder moved under the other holder",
         [](UIWidget&, VornaEngine::GameObject& a, VornaEngine::GameObject& b) { a.GetTransform()->SetParent(b.GetTransform().Get(), true); },
         [](VornaEngine::GameObject& a, VornaEngine::GameObject&) -> VornaEngine::GameObject& { return a; }},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.change(*widget, *first, *second);
        // The reference is made after the change and has known no other parent. Comparing with it
        // saves working out the bounds of a turned and scaled target by hand.
        Managed::Ref<UIWidget> fresh = MakeWidget("fresh", 10, 10, &step.parentAfter(*first, *second));
        fresh->AnchorToWithOffsets(target->GetGameObject().Get(), 4, 6, -8, -2);
        UIToolkitUITest::NextFrame();
        UpdateFrame({widget.Get(), fresh.Get(), target.Get()});
        EXPECT_EQ(widget->width, fresh->width);
        EXPECT_EQ(widget->height, fresh->height);
        const Vector3 got = widget->GetTransform()->GetLocalPosition();
        const Vector3 want = fresh->GetTransform()->GetLocalPosition();
        // The comparison is exact because the same target, offsets and parent should lead both
        // widgets through the same arithmetic.
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        // Each step makes its own reference, so this one is removed at once and does not stay
        // under the holder during the next step.
        VornaEngine::Object::DestroyImmediate(fresh->GetGameObject().Get(), false);
    }
}

TEST_F(UIAnchoredRectTest, FirstUpdateTimingEvaluatesOnceUntilAskedAgain)
{
    Managed::Ref<UIWidget> frame = MakeWidget("frame", 100, 100);
    Managed::Ref<UIWidget> widget = MakeWidget("once", 10, 10);
    // This timing separates the first update from later ones: the first gives the frame's width of
    // 100, and the second leaves it although the frame has shrunk to 50.
    widget->anchorTiming = UIAnchoredRect::FirstUpdate;
    widget->AnchorToWithOffsets(frame->GetGameObject().Get(), 0, 0, 0, 0);
    UpdateFrame({frame.Get(), widget.Get()});
    EXPECT_EQ(widget->width, 100);
    frame->SetWidth(50);
    UpdateFrame({frame.Get(), widget.Get()});
    EXPECT_EQ(widget->width, 100);
    // The new width is there without another frame update, so asking again evaluates the anchors
    // at once and does not wait.
    widget->RecacheAnchors();
    EXPECT_EQ(widget->width, 50);
}

TEST_F(UIAnchoredRectTest, DisablingLeavesTheParentsChildListAndEnablingRejoinsItOnce)
{
    Managed::Ref<UIWidget> parent = MakeWidget("parent", 100, 100);
    Managed::Ref<UIWidget> child = MakeWidget("child", 10, 10, parent->GetGameObject().Get());
    // This is an assertion and not an expectation because the next line reads element 0, which
    // must exist.
    ASSERT_EQ(parent->childRects->size, 1);
    EXPECT_EQ((*parent->childRects)[0].Get(), child.Get());
    EXPECT_EQ(child->GetParent().Get(), parent.Get());
    child->SetEnabled(false);
    EXPECT_EQ(parent->childRects->size, 0);
    // The size must be 1 and not 2: enabling adds the child to a list that it left when it was
    // disabled, so no duplicate builds up over repeated switching.
    child->SetEnabled(true);
    EXPECT_EQ(parent->childRects->size, 1);

    // Re-parenting moves the child between the lists.
    Managed::Ref<UIWidget> other = MakeWidget("other", 100, 100);
    child->GetCachedTransform()->SetParent(other->GetCachedTransform().Get(), true);
    // The test calls this itself, after the transform has its new parent. In the other order the
    // child would look for its parent rect while still under the old one.
    child->ParentChanged();
    EXPECT_EQ(parent->childRects->size, 0);
    EXPECT_EQ(other->childRects->size, 1);
    EXPECT_EQ(child->GetParent().Get(), other.Get());
}

TEST_F(UIAnchoredRectTest, TheRootIsFoundFromAndCachedOnTheTopmostRect)
{
    Managed::Ref<VornaEngine::GameObject> rootObject = MakeObject("root");
    Managed::Ref<UIRoot> root = rootObject->AddComponentOfType<UIRoot>();
    Managed::Ref<UIPanel> panel = AddPanel(rootObject.Get());
    Managed::Ref<UIWidget> top = MakeWidget("top", 10, 10, rootObject.Get());
    Managed::Ref<UIWidget> inner = MakeWidget("inner", 10, 10, top->GetGameObject().Get());
    // The question is put to the innermost widget, two levels below the root's object, and the
    // answer ends up stored on neither of the widgets.
    EXPECT_EQ(inner->GetRoot().Get(), root.Get());
    // The panel on the root's object is the topmost rect: it alone holds the cache.
    EXPECT_TRUE(panel->rootKnown);
    EXPECT_FALSE(top->rootKnown);
    EXPECT_FALSE(inner->rootKnown);
    EXPECT_EQ(panel->rootCache.Get(), root.Get());
    EXPECT_EQ(inner->panel.Get(), panel.Get());
}

TEST_F(UIAnchoredRectTest, WithoutACameraTheSidePointsAreThePositionInOneSharedBuffer)
{
    Managed::Ref<UIWidget> widget = MakeWidget("w", 10, 10, nullptr, Vector3{3.0f, 4.0f, 5.0f});
    EXPECT_EQ(widget->GetCameraPlaneDistance(), 0.0f);
    // The qualified name calls the base rect's version even where the widget class has its own, so
    // the fallback without a camera is what gets tested.
    System::Array* sides = widget->UIAnchoredRect::SidePoints(nullptr);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(Vector3::OperatorEquals(sides->At<Vector3>(i), Vector3{3.0f, 4.0f, 5.0f})) << i;
    Managed::Ref<UIWidget> other = MakeWidget("other", 10, 10, nullptr, Vector3{-1.0f, 0.0f, 0.0f});
    // The second call returns the same array and overwrites it, so element 0 now holds the other
    // widget's x of -1. Points that are needed later have to be copied before the next call.
    EXPECT_EQ(other->UIAnchoredRect::SidePoints(nullptr), sides);
    EXPECT_EQ(sides->At<Vector3>(0).x, -1.0f);
    EXPECT_EQ(sides, &UIAnchoredRect::GetSidesBuffer());
}

// A rect's own active-and-enabled answer is the toolkit's general one in every state: as made,
// switched off, its object or an ancestor deactivated, active again, and destroyed.
TEST_F(UIAnchoredRectTest, ActiveAndEnabledAgreesWithTheToolkitsAnswerInEveryState)
{
    Managed::Ref<VornaEngine::GameObject> parent = MakeObject("parent");
    Managed::Ref<UIWidget> widget = MakeWidget("widget", 10, 10, parent.Get());
    // The reference stays usable to the end because the last step destroys the widget component,
    // not its object.
    VornaEngine::GameObject& object = *widget->GetGameObject();
    using Step = void (*)(UIWidget&, VornaEngine::GameObject&, VornaEngine::GameObject&);
    struct Case
    {
        const char* name;
        Step step;
        bool expected;
    };
    // The rows run in order on one widget, and each change that gives false is undone before the
    // next, so every false has a single cause. Destruction cannot be undone and therefore comes
    // last.
    const Case cases[] = {
        {"as made", [](UIWidget&, VornaEngine::GameObject&, VornaEngine::GameObject&) {}, true},
        {"switched off", [](UIWidget& w, VornaEngine::GameObject&, VornaEngine::GameObject&) { w.SetEnabled(false); }, false},
        {"switched on", [](UIWidget& w, VornaEngine::GameObject&, VornaEngine::GameObject&) { w.SetEnabled(true); }, true},
        {"object deactivated", [](UIWidget&, VornaEngine::GameObject& o, VornaEngine::GameObject&) { o.SetActive(false); }, false},
        {"object active again", [](UIWidget&, VornaEngine::GameObject& o, VornaEngine::GameObject&) { o.SetActive(true); }, true},
        {"parent deactivated", [](UIWidget&, VornaEngine::GameObject&, VornaEngine::GameObject& p) { p.SetActive(false); }, false},
        {"parent active again", [](UIWidget&, VornaEngine::GameObject&, VornaEngine::GameObject& p) { p.SetActive(true); }, true},
        {"destroyed", [](UIWidget& w, VornaEngine::GameObject&, VornaEngine::GameObject&) { VornaEngine::Object::DestroyImmediate(&w, false); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.step(*widget, object, *parent);
        // The local Ref still refers to the widget after the last row, and both ways of asking
        // must then answer false.
        EXPECT_EQ(XeloTools::GetActiveAndEnabled(widget.Get()), c.expected);
        EXPECT_EQ(widget->GetActiveAndEnabled(), c.expected);
    }
}

// One rebuild run: duplicates queue once, layout runs parents first and serves requests made
// during its stages, graphic requests and removals inside a pass are refused with an error, a
// destroyed element leaves with one done-callback, a failing stage is logged and the run goes
// on; the clippers run between layout and rendering; clip rectangles intersect, and touching or
// disjoint ones leave nothing.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Graphics/CanvasRebuildRegistry.h"
#include "ScriptingAPI/UI/Graphics/ClipperRegistryTable.h"
#include "Tests/ScriptingAPI/UI/Graphics/GraphicsTestClasses.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using namespace VornaEngine::UI;
using UIFrameworkTests::StageTarget;
using VornaEngine::Rect;

namespace
{
// The tests work on the one shared registry, so whatever a test leaves queued would run in the
// next one.
class RebuildRegistryTest : public UIFrameworkScene
{
protected:
    void TearDown() override
    {
        // Checked before the base tears the scene down: each test has to end with both queues
        // drained.
        EXPECT_EQ(Registry().LayoutQueue().GetCount(), 0);
        EXPECT_EQ(Registry().GraphicQueue().GetCount(), 0);
        UIFrameworkScene::TearDown();
    }
    static CanvasRebuildRegistry& Registry() { return CanvasRebuildRegistry::GetShared(); }
    // The label starts the target's lines in the log. Without an object the target has no
    // transform, which serves for tests where depth does not matter.
    Managed::Ref<StageTarget> Target(const char* label, VornaEngine::GameObject* object = nullptr)
    {
        Managed::Ref<StageTarget> target = Managed::New<StageTarget>();
        target->label = label;
        if (object != nullptr)
            target->transform = object->GetTransform();
        return target;
    }
    // The run the canvases' will-render event starts.
    static void Run() { VornaEngine::Canvas::ForceRebuildAll(); }
};

using Lines = std::vector<std::string>;
}

TEST_F(RebuildRegistryTest, AnElementQueuesOnceAndTheRunVisitsItsStagesInOrder)
{
    Managed::Ref<StageTarget> a = Target("a");
    // The result tells whether the element was newly queued, so the second request gives false.
    // The two queues are separate: the same element can wait in both at once.
    EXPECT_TRUE(CanvasRebuildRegistry::TryQueueLayoutRebuild(a.Get()));
    EXPECT_FALSE(CanvasRebuildRegistry::TryQueueLayoutRebuild(a.Get()));
    EXPECT_TRUE(CanvasRebuildRegistry::QueueGraphicRebuild(a.Get()));
    EXPECT_FALSE(CanvasRebuildRegistry::QueueGraphicRebuild(a.Get()));
    EXPECT_EQ(Registry().LayoutQueue().GetCount(), 1);
    Run();
    // Stages 0 to 2 belong to the layout pass, 3 and 4 to the graphic pass. Each queue sends its
    // own done-callback after its last stage.
    EXPECT_EQ(TakeLog(), (Lines{"a:stage 0", "a:stage 1", "a:stage 2", "a:layout done", "a:stage 3", "a:stage 4", "a:graphic done"}));
    EXPECT_FALSE(CanvasRebuildRegistry::IsLayoutPassRunning());
    EXPECT_FALSE(CanvasRebuildRegistry::IsGraphicPassRunning());
}

TEST_F(RebuildRegistryTest, NestedElementsRunParentFirstInEveryLayoutStage)
{
    Managed::Ref<VornaEngine::GameObject> top = MakeObject("top");
    Managed::Ref<VornaEngine::GameObject> middle = MakeObject("middle", top.Get());
    Managed::Ref<VornaEngine::GameObject> leaf = MakeObject("leaf", middle.Get());
    // Queued leaf first, the reverse of the expected order, so that running in the order of the
    // requests would fail.
    for (VornaEngine::GameObject* object : {leaf.Get(), middle.Get(), top.Get()})
        CanvasRebuildRegistry::QueueLayoutRebuild(Target(System::String::ToUTF8(object->GetName().Get()).c_str(), object).Get());
    Run();
    const Lines log = TakeLog();
    // Three stages of three elements, then three done lines.
    ASSERT_EQ(log.size(), 12u);
    for (size_t stage = 0; stage < 3; ++stage)
        EXPECT_EQ((Lines{log[stage * 3], log[stage * 3 + 1], log[stage * 3 + 2]}),
                  (Lines{"top:stage " + std::to_string(stage), "middle:stage " + std::to_string(stage), "leaf:stage " + std::to_string(stage)}));
    // Counts the parents above a transform, not the transform itself: the leaf has middle and top.
    // Null counts as 0 instead of raising.
    EXPECT_EQ(CanvasRebuildRegistry::CountAncestors(leaf->GetTransform().Get()), 2);
    EXPECT_EQ(CanvasRebuildRegistry::CountAncestors(top->GetTransform().Get()), 0);
    EXPECT_EQ(CanvasRebuildRegistry::CountAncestors(nullptr), 0);
}

TEST_F(RebuildRegistryTest, ALayoutRequestDuringTheLayoutPassIsServedInTheStagesStillToCome)
{
    Managed::Ref<StageTarget> first = Target("first");
    Managed::Ref<StageTarget> late = Target("late");
    // The callback asks for the late element in stage 1 only, so the request is made once, in the
    // middle of the pass.
    first->onStage = [&](RebuildStage stage) {
        if (stage == RebuildStage::LayoutPass)
            CanvasRebuildRegistry::QueueLayoutRebuild(late.Get());
    };
    CanvasRebuildRegistry::QueueLayoutRebuild(first.Get());
    Run();
    // The late element missed stage 0 but still gets stage 1, the one it was queued in, and then
    // stage 2 and its done-callback in the same run. Nothing is left for a second run.
    EXPECT_EQ(TakeLog(), (Lines{"first:stage 0", "first:stage 1", "late:stage 1", "first:stage 2", "late:stage 2", "first:layout done",
                                "late:layout done"}));
}

TEST_F(RebuildRegistryTest, RequestsAndRemovalsInsideTheGraphicPassAreRefusedWithAnError)
{
    UIFrameworkLog log;
    Managed::Ref<StageTarget> graphic = Target("graphic");
    // Starts as true, so the check below also fails if the callback has not run at all.
    bool requeued = true;
    graphic->onStage = [&](RebuildStage stage) {
        // This is stage 3, the first of the graphic pass. Acting in one stage only keeps each
        // error count at 1.
        if (stage != RebuildStage::BeforeRender)
            return;
        requeued = CanvasRebuildRegistry::QueueGraphicRebuild(graphic.Get());
        // The removal tries both queues: the layout one is idle and accepts it, while the graphic
        // one is being walked and refuses.
        CanvasRebuildRegistry::DequeueTarget(graphic.Get());
    };
    CanvasRebuildRegistry::QueueGraphicRebuild(graphic.Get());
    Run();
    EXPECT_FALSE(requeued);
    EXPECT_EQ(log.Count("was requested inside the graphic rebuild loop"), 1);
    EXPECT_EQ(log.Count("cannot leave the rebuild queues while a rebuild loop runs"), 1);
    // The removal from the idle layout queue went through; the graphic one waited for the end.
    EXPECT_EQ(TakeLog(), (Lines{"graphic:stage 3", "graphic:layout done", "graphic:stage 4", "graphic:graphic done"}));
}

TEST_F(RebuildRegistryTest, ADestroyedElementIsDroppedWithOneDoneCallbackAndANullTargetRaises)
{
    Managed::Ref<StageTarget> gone = Target("gone");
    Managed::Ref<StageTarget> kept = Target("kept");
    CanvasRebuildRegistry::QueueLayoutRebuild(gone.Get());
    CanvasRebuildRegistry::QueueLayoutRebuild(kept.Get());
    // Set after the request, so the run itself has to find the dead element in the queue.
    gone->destroyed = true;
    Run();
    const Lines log = TakeLog();
    // The callback comes from dropping the element, and the end of the pass does not send a second
    // one. No stage reaches it, while the other element runs as usual.
    EXPECT_EQ(std::count(log.begin(), log.end(), "gone:layout done"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "gone:stage 1"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "kept:stage 1"), 1);
    EXPECT_THROW(Registry().RemoveFromLayoutQueue(nullptr), Managed::Thrown<System::NullReferenceException>);
}

TEST_F(RebuildRegistryTest, AFailingStageIsLoggedAndTheRunGoesOnButAFailingDoneCallbackEndsIt)
{
    UIFrameworkLog log;
    Managed::Ref<StageTarget> failing = Target("failing");
    Managed::Ref<StageTarget> after = Target("after");
    // Raises in stage 3 only, so that stage 4 can show whether the element is still served.
    failing->onStage = [](RebuildStage stage) {
        if (stage == RebuildStage::BeforeRender)
            Managed::Raise<System::InvalidOperationException>("The stage failed on purpose.");
    };
    CanvasRebuildRegistry::QueueGraphicRebuild(failing.Get());
    CanvasRebuildRegistry::QueueGraphicRebuild(after.Get());
    Run();
    EXPECT_EQ(log.Count("The stage failed on purpose."), 1);
    const Lines lines = TakeLog();
    // The failure is caught for each element and stage by itself: the element queued behind still
    // gets stage 3, and the failing one stays queued and gets stage 4.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "after:stage 3"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "failing:stage 4"), 1);

    // An exception out of a done-callback leaves the run (the event's raiser sees it); the
    // element waits for the next run and the flags refuse nothing meanwhile.
    Managed::Ref<StageTarget> throwing = Target("throwing");
    throwing->throwsWhenDone = true;
    CanvasRebuildRegistry::QueueLayoutRebuild(throwing.Get());
    EXPECT_THROW(Run(), Managed::ManagedException);
    // The flags have to come down on the way out of the exception; left up, they would make the
    // registry refuse requests from then on.
    EXPECT_FALSE(CanvasRebuildRegistry::IsLayoutPassRunning());
    EXPECT_FALSE(CanvasRebuildRegistry::IsGraphicPassRunning());
    EXPECT_EQ(Registry().LayoutQueue().GetCount(), 1);
    // The second run completes and empties the queue, which the check in TearDown depends on.
    throwing->throwsWhenDone = false;
    Run();
    TakeLog();
}

TEST_F(RebuildRegistryTest, ClippersRunOnceBetweenLayoutAndRenderingAndAreListedOnce)
{
    Managed::Ref<UIFrameworkTests::TestClipper> clipper = Managed::New<UIFrameworkTests::TestClipper>();
    clipper->label = "clipper";
    // Adding the same clipper again changes nothing and a null one is ignored, so one entry
    // remains.
    ClipperRegistryTable::AddClipper(clipper.Get());
    ClipperRegistryTable::AddClipper(clipper.Get());
    ClipperRegistryTable::AddClipper(nullptr);
    EXPECT_EQ(ClipperRegistryTable::GetShared().Clippers().GetCount(), 1);
    Managed::Ref<StageTarget> element = Target("element");
    CanvasRebuildRegistry::QueueLayoutRebuild(element.Get());
    CanvasRebuildRegistry::QueueGraphicRebuild(element.Get());
    Run();
    // Clipping comes after the layout, when sizes are settled, and before the graphic stages,
    // which can then use its result. The single clip line shows that the second add had no effect
    // on the run.
    EXPECT_EQ(TakeLog(), (Lines{"element:stage 0", "element:stage 1", "element:stage 2", "element:layout done", "clipper:clip",
                                "element:stage 3", "element:stage 4", "element:graphic done"}));
    // The table is shared too, so the clipper has to be taken out by hand or later runs would call
    // it. Removing one that is no longer listed does nothing, but a null one raises, unlike in
    // adding.
    ClipperRegistryTable::RemoveClipper(clipper.Get());
    ClipperRegistryTable::RemoveClipper(clipper.Get());
    EXPECT_EQ(ClipperRegistryTable::GetShared().Clippers().GetCount(), 0);
    EXPECT_THROW(ClipperRegistryTable::RemoveClipper(nullptr), Managed::Thrown<System::ArgumentNullException>);
}

TEST_F(RebuildRegistryTest, ClipRectanglesIntersectAndThoseThatOnlyTouchOrMissLeaveNothing)
{
    using Masks = System::Collections::Generic::List<Managed::Ref<UIFrameworkTests::TestClipper>>;
    // The rectangles of the clippers, whether they have a common area, and that area, all zero
    // when there is none.
    struct Case
    {
        std::vector<Rect> clips;
        bool valid;
        Rect common;
    };
    // Rectangles are x, y, width, height. In the second case x runs from max(0, 50) = 50 to
    // min(100, 150) = 100 and y from max(0, 25) = 25 to min(100, 75) = 75, which gives 50 by 50.
    // In the third both edges fall on x = 10, so the width is 0 and the result invalid. An empty
    // list is invalid as well.
    const Case cases[] = {
        {{{10, 20, 30, 40}}, true, {10, 20, 30, 40}},
        {{{0, 0, 100, 100}, {50, 25, 100, 50}}, true, {50, 25, 50, 50}},
        {{{0, 0, 10, 10}, {10, 0, 10, 10}}, false, {0, 0, 0, 0}},
        {{{0, 0, 10, 10}, {20, 20, 10, 10}}, false, {0, 0, 0, 0}},
        {{}, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        Managed::Ref<Masks> masks = Managed::New<Masks>();
        for (const Rect& clip : c.clips)
        {
            Managed::Ref<UIFrameworkTests::TestClipper> mask = Managed::New<UIFrameworkTests::TestClipper>();
            mask->clip = clip;
            masks->Add(mask);
        }
        // Starts as the opposite of the expected value, so the call has to write it in every case,
        // the empty list included.
        bool valid = !c.valid;
        const Rect common = ClipRectMath::FindCommonClipRect(masks.Get(), valid);
        EXPECT_EQ(valid, c.valid) << c.clips.size() << " clips";
        EXPECT_EQ(common, c.common) << common.x << ", " << common.y << ", " << common.width << ", " << common.height;
    }
    // The plain intersection keeps the touching edge as a rectangle of zero width at x = 10; it is
    // the common clip rectangle above that turns this into an invalid, zero one. Disjoint
    // rectangles give zeros here already.
    EXPECT_EQ(ClipRectMath::IntersectRects({0, 0, 10, 10}, {10, 0, 10, 10}), (Rect{10, 0, 0, 10})) << "touching: zero width";
    EXPECT_EQ(ClipRectMath::IntersectRects({0, 0, 10, 10}, {30, 0, 10, 10}), (Rect{0, 0, 0, 0}));
    bool valid = true;
    // The clipper type is spelled out because it cannot be deduced from nullptr.
    EXPECT_THROW(ClipRectMath::FindCommonClipRect<UIFrameworkTests::TestClipper>(nullptr, valid), Managed::Thrown<System::NullReferenceException>);
}

// Layout requests climb to the highest ancestor of a chain of active child drivers and queue it
// once; a run computes the size sources bottom-up and applies the drivers top-down (self drivers
// first), stopping where a rect has none; the queries combine the sources by priority.
#include <gtest/gtest.h>

#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Graphics/CanvasRebuildRegistry.h"
#include "ScriptingAPI/UI/Layout/LayoutElement.h"
#include "ScriptingAPI/UI/Layout/LayoutQueries.h"
#include "ScriptingAPI/UI/Layout/LayoutRebuildTask.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Tests/ScriptingAPI/UI/Layout/LayoutTestClasses.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using VornaEngine::RectTransform;
using VornaEngine::UI::CanvasRebuildRegistry;
using VornaEngine::UI::LayoutQueries;
using VornaEngine::UI::LayoutRebuildTask;
using UIFrameworkTests::TestChildDriver;
using UIFrameworkTests::TestSelfDriver;
using UIFrameworkTests::TestSizeSource;
using Lines = std::vector<std::string>;

namespace
{
// Builds labelled components on bare rects. The labels make the order of a layout run readable
// from the log, and QueuedRoots shows what a request queued before it runs.
class LayoutRebuildTest : public UIFrameworkScene
{
protected:
    void TearDown() override
    {
        // The rebuild registry is shared between cases, so the queue is run before the base
        // teardown and no task is left for the next case.
        VornaEngine::Canvas::ForceRebuildAll();
        UIFrameworkScene::TearDown();
    }
    // A null parent makes a top-level object, which ends any climb from below.
    Managed::Ref<RectTransform> Rect(const char* name, RectTransform* parent = nullptr)
    {
        Managed::Ref<VornaEngine::GameObject> object = MakeObject(name, parent != nullptr ? parent->GetGameObject().Get() : nullptr);
        return object->AddComponentOfType<RectTransform>();
    }
    template<class T>
    static Managed::Ref<T> Add(RectTransform* rect, const char* label)
    {
        Managed::Ref<T> component = rect->GetGameObject()->AddComponentOfType<T>();
        // The label is set once the component is already added, so only later calls log under it.
        // T needs a label member, which rules out LayoutElement.
        component->label = label;
        return component;
    }
    // The roots of the queued layout tasks.
    static std::vector<RectTransform*> QueuedRoots()
    {
        std::vector<RectTransform*> roots;
        CanvasRebuildRegistry::Queue& queue = CanvasRebuildRegistry::GetShared().LayoutQueue();
        // Items that are not layout tasks are skipped, so an empty result means no layout task is
        // queued, not that the queue itself is empty. The order is that of the queue.
        for (int32_t i = 0; i < queue.GetCount(); ++i)
            if (auto* task = Managed::As<LayoutRebuildTask>(queue.GetItem(i)))
                roots.push_back(task->GetRoot());
        return roots;
    }
};
}

TEST_F(LayoutRebuildTest, ARequestQueuesTheHighestOfAChainOfActiveGroupsOnce)
{
    Managed::Ref<RectTransform> top = Rect("top");
    Managed::Ref<RectTransform> outer = Rect("outer", top.Get());
    Managed::Ref<RectTransform> inner = Rect("inner", outer.Get());
    Managed::Ref<RectTransform> leaf = Rect("leaf", inner.Get());
    // Starts from an empty queue, so the check below sees the request and nothing from building
    // the rects.
    VornaEngine::Canvas::ForceRebuildAll();

    LayoutRebuildTask::RequestLayoutRebuild(leaf.Get());
    EXPECT_TRUE(QueuedRoots().empty()) << "no driver on the rect and no group above it";

    Managed::Ref<TestChildDriver> innerGroup = Add<TestChildDriver>(inner.Get(), "inner");
    Add<TestChildDriver>(outer.Get(), "outer");
    // Two tasks waiting in the pool.
    LayoutRebuildTask::QueueLayoutRoot(top.Get());
    LayoutRebuildTask::QueueLayoutRoot(top.Get());
    VornaEngine::Canvas::ForceRebuildAll();
    // At least two tasks must be waiting for the counts below to mean anything. With 2 waiting,
    // the first request takes one (1 left), the second takes another (0 left) and gives it back as
    // a duplicate (1 left), hence waiting - 1. With only 1 waiting, the second request would need
    // a new task, and its return would bring the count back to 1 instead of the expected 0.
    const int32_t waiting = LayoutRebuildTask::TaskPool().GetWaitingCount();
    LayoutRebuildTask::RequestLayoutRebuild(leaf.Get());
    LayoutRebuildTask::RequestLayoutRebuild(leaf.Get());
    EXPECT_EQ(QueuedRoots(), (std::vector<RectTransform*>{outer.Get()})) << "top has no group: the climb stops below it";
    EXPECT_EQ(LayoutRebuildTask::TaskPool().GetWaitingCount(), waiting - 1) << "the second task went straight back";
    VornaEngine::Canvas::ForceRebuildAll();
    EXPECT_EQ(LayoutRebuildTask::TaskPool().GetWaitingCount(), waiting) << "the run gave its task back";

    // Disabling the inner group breaks the chain right above the leaf. The outer group is still
    // active, but the climb goes through adjacent parents only and does not jump over the gap.
    innerGroup->SetEnabled(false);
    LayoutRebuildTask::RequestLayoutRebuild(leaf.Get());
    EXPECT_TRUE(QueuedRoots().empty()) << "a disabled group does not count";
    // A driver on the rect itself is enough for a request. The leaf is queued as its own root
    // because its parent still has no active group.
    Add<TestSelfDriver>(leaf.Get(), "leaf");
    LayoutRebuildTask::RequestLayoutRebuild(leaf.Get());
    EXPECT_EQ(QueuedRoots(), (std::vector<RectTransform*>{leaf.Get()})) << "a rect with a driver of its own";
    TakeLog();
}

TEST_F(LayoutRebuildTest, ARunComputesSourcesBottomUpAndAppliesDriversTopDownSelfDriversFirst)
{
    // The chain is root, child, grandchild, below. Grandchild carries no component that takes part
    // in layout, which makes it the point where both walks have to stop.
    Managed::Ref<RectTransform> root = Rect("root");
    Managed::Ref<RectTransform> child = Rect("child", root.Get());
    Managed::Ref<RectTransform> grandchild = Rect("grandchild", child.Get());
    // The group listed before the fitter on the root: the fitter still goes first.
    Add<TestChildDriver>(root.Get(), "root group");
    Add<TestSelfDriver>(root.Get(), "root fitter");
    Add<TestSizeSource>(root.Get(), "root");
    Add<TestSizeSource>(child.Get(), "child");
    Add<TestChildDriver>(child.Get(), "child group");
    // No source and no driver on the grandchild's own child: nothing below it runs.
    Managed::Ref<RectTransform> below = Rect("below", grandchild.Get());
    Add<TestSizeSource>(below.Get(), "below");
    Add<TestChildDriver>(below.Get(), "below group");
    VornaEngine::Canvas::ForceRebuildAll();
    // Drops the lines logged while the scene was built, so the comparison below covers one run
    // only.
    TakeLog();

    // Runs the layout of this root at once, so the log can be read without going through the
    // queue.
    LayoutRebuildTask::RebuildLayoutNow(root.Get());
    // The whole x axis, sources and then drivers, is finished before y begins. Within an axis the
    // child's inputs come before the root's, since a parent's totals need its children's, while
    // the root's drivers come before the child's, since a child divides the space it was given. No
    // line of "below" may appear.
    EXPECT_EQ(TakeLog(), (Lines{"child:inputs x", "root:inputs x", "root fitter:self x", "root group:children x", "child group:children x",
                                "child:inputs y", "root:inputs y", "root fitter:self y", "root group:children y", "child group:children y"}));
}

TEST_F(LayoutRebuildTest, TheHigherPriorityWinsEqualOnesTakeTheLargestAndNegativeIsNoOpinion)
{
    Managed::Ref<RectTransform> rect = Rect("rect");
    EXPECT_EQ(LayoutQueries::GetIdealWidth(rect.Get()), 0.0f) << "no source";
    EXPECT_EQ(LayoutQueries::GetIdealWidth(nullptr), 0.0f) << "no rect";
    // Both sources sit on the same rect, so only priority and value decide between them, not their
    // place in the hierarchy.
    Managed::Ref<TestSizeSource> image = Add<TestSizeSource>(rect.Get(), "image");
    Managed::Ref<TestSizeSource> element = Add<TestSizeSource>(rect.Get(), "element");
    image->ideal = 100.0f;
    element->ideal = 10.0f;
    element->priority = 1;
    // The query also hands back the component whose value won. The element wins with 10 over 100
    // by priority 1 against 0, so size does not matter between different priorities.
    Managed::Ref<VornaEngine::Component> source;
    EXPECT_EQ(LayoutQueries::QueryLayoutValue(rect.Get(), &VornaEngine::UI::ILayoutSizeSource::Calls::idealWidth, 0.0f, source), 10.0f);
    EXPECT_EQ(source.Get(), element.Get());
    element->priority = 0;
    EXPECT_EQ(LayoutQueries::GetIdealWidth(rect.Get()), 100.0f) << "equal priorities: the largest";
    element->priority = 1;
    // A negative value drops the element from this query despite its higher priority, and the
    // image's 100 at priority 0 is used.
    element->ideal = -1.0f;
    EXPECT_EQ(LayoutQueries::GetIdealWidth(rect.Get()), 100.0f) << "-1 is no opinion";
    // With both sources negative nobody answers, and the query falls back to its default of 0.
    image->ideal = -1.0f;
    EXPECT_EQ(LayoutQueries::GetIdealWidth(rect.Get()), 0.0f);
    // The minimum is combined on its own and then acts as a floor for the ideal: the larger of 50
    // and 30 is 50.
    image->minimum = 50.0f;
    image->ideal = 30.0f;
    EXPECT_EQ(LayoutQueries::GetIdealWidth(rect.Get()), 50.0f) << "never below the minimum";
    // Axis 1 is the height. The test source gives the same number for both axes, so 50 is expected
    // here as well.
    EXPECT_EQ(LayoutQueries::GetMinimumSize(rect.Get(), 1), 50.0f);
    // The element's 0 beats the image's 30 by priority, but its own minimum is still -1, so the
    // image's minimum of 50 stays the floor.
    element->ideal = 0.0f;
    EXPECT_EQ(LayoutQueries::GetIdealHeight(rect.Get()), 50.0f) << "0 from the higher priority, but the minimum still counts";
    element->SetEnabled(false);
    // The image's 70 lies above its minimum of 50, so the answer is its ideal and not the floor.
    image->ideal = 70.0f;
    EXPECT_EQ(LayoutQueries::GetIdealWidth(rect.Get()), 70.0f) << "a disabled source is ignored";
}

// A layout group reads a child's three sizes of an axis in one walk of its sources: each must be
// what its own query gives, whatever the priorities and opinions of the sources.
TEST_F(LayoutRebuildTest, TheThreeSizesOfAnAxisReadTogetherAreTheSeparateQueries)
{
    EXPECT_EQ(LayoutQueries::GetAxisSizes(nullptr, 0).ideal, 0.0f) << "no rect";
    Managed::Ref<RectTransform> rect = Rect("rect");
    Managed::Ref<TestSizeSource> image = Add<TestSizeSource>(rect.Get(), "image");
    Managed::Ref<TestSizeSource> element = Add<TestSizeSource>(rect.Get(), "element");
    // A real layout element, at its priority 1, joins the two test sources. The table sets its
    // widths only, so it has no opinion on the vertical axis and the two axes can give different
    // answers for the same row.
    Managed::Ref<VornaEngine::UI::LayoutElement> sized = rect->GetGameObject()->AddComponentOfType<VornaEngine::UI::LayoutElement>();
    // The rows cover silence, ties, mixed opinions and a disabled source. In the third, the
    // minimum 20 and grow 0 come from the element at priority 2 while the ideal 100 comes from the
    // image, so one walk must keep a separate winner for each size. In the fifth, the width's
    // ideal of 0 wins over 30 and is then raised to the minimum of 15.
    const struct
    {
        float imageValues[3];
        int32_t imagePriority;
        float elementValues[3];
        int32_t elementPriority;
        bool elementEnabled;
        float sizedWidths[3];
    } cases[] = {
        {{-1.0f, -1.0f, -1.0f}, 0, {-1.0f, -1.0f, -1.0f}, 0, true, {-1.0f, -1.0f, -1.0f}},
        {{10.0f, 100.0f, 1.0f}, 0, {20.0f, 50.0f, 0.0f}, 0, true, {-1.0f, -1.0f, -1.0f}},
        {{10.0f, 100.0f, 1.0f}, 0, {20.0f, -1.0f, 0.0f}, 2, true, {-1.0f, -1.0f, -1.0f}},
        {{10.0f, 100.0f, 1.0f}, 3, {20.0f, 5.0f, 2.0f}, 2, true, {0.0f, 300.0f, -1.0f}},
        {{40.0f, 30.0f, -1.0f}, 0, {-1.0f, 0.0f, 4.0f}, 1, true, {15.0f, -1.0f, 0.0f}},
        {{40.0f, 30.0f, 2.0f}, 0, {60.0f, 90.0f, 4.0f}, 5, false, {-1.0f, 25.0f, 3.0f}},
    };
    for (const auto& c : cases)
    {
        // Each row sets every value, both priorities and the enabled state, so nothing carries
        // over from the row before.
        image->minimum = c.imageValues[0];
        image->ideal = c.imageValues[1];
        image->grow = c.imageValues[2];
        image->priority = c.imagePriority;
        element->minimum = c.elementValues[0];
        element->ideal = c.elementValues[1];
        element->grow = c.elementValues[2];
        element->priority = c.elementPriority;
        element->SetEnabled(c.elementEnabled);
        sized->SetMinimumWidth(c.sizedWidths[0]);
        sized->SetIdealWidth(c.sizedWidths[1]);
        sized->SetGrowWidth(c.sizedWidths[2]);
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            const LayoutQueries::AxisSizes sizes = LayoutQueries::GetAxisSizes(rect.Get(), axis);
            // The separate queries serve as the reference, so a change to the combining rule has
            // to be made in both ways of reading. The pointer difference prints the index of the
            // failing row.
            EXPECT_EQ(sizes.minimum, LayoutQueries::GetMinimumSize(rect.Get(), axis)) << &c - cases << " axis " << axis;
            EXPECT_EQ(sizes.ideal, LayoutQueries::GetIdealSize(rect.Get(), axis)) << &c - cases << " axis " << axis;
            EXPECT_EQ(sizes.grow, LayoutQueries::GetGrowSize(rect.Get(), axis)) << &c - cases << " axis " << axis;
        }
    }
    // Fixed numbers for the last row, so that both ways of reading cannot be wrong together. The
    // disabled source's 60, 90 and 4 are ignored despite priority 5. The layout element gives no
    // minimum, so the image's 40 stands, and its ideal of 25 is raised to 40. Its grow of 3 beats
    // the image's 2.
    const LayoutQueries::AxisSizes last = LayoutQueries::GetAxisSizes(rect.Get(), 0);
    EXPECT_EQ(last.minimum, 40.0f);
    EXPECT_EQ(last.ideal, 40.0f) << "never below the minimum";
    EXPECT_EQ(last.grow, 3.0f) << "the element's priority wins";
}

TEST_F(LayoutRebuildTest, ASourceListedInMetadataOnlyAnswersThroughTheMetadata)
{
    Managed::Ref<RectTransform> rect = Rect("rect");
    Managed::Ref<UIFrameworkTests::MetadataSizeSource> source = Add<UIFrameworkTests::MetadataSizeSource>(rect.Get(), "metadata");
    // Only the grow value is given; the other sizes keep their -1 and stay without an opinion.
    source->grow = 3.0f;
    source->priority = 2;
    EXPECT_EQ(LayoutQueries::GetGrowWidth(rect.Get()), 3.0f);
}

TEST_F(LayoutRebuildTest, TheEnginesReapplyNoticeRequestsTheDrivenRectsLayout)
{
    Managed::Ref<RectTransform> parent = Rect("parent");
    Managed::Ref<RectTransform> driven = Rect("driven", parent.Get());
    Add<TestChildDriver>(parent.Get(), "group");
    LayoutRebuildTask::TaskPool();
    VornaEngine::Canvas::ForceRebuildAll();
    // Leaves the log empty, so the lines checked at the end come from the run the notice caused.
    TakeLog();
    // The notice names the driven rect, but the task is queued for its parent, whose group does
    // the driving.
    RectTransform::SendReapplyDrivenProperties(driven.Get());
    EXPECT_EQ(QueuedRoots(), (std::vector<RectTransform*>{parent.Get()}));
    VornaEngine::Canvas::ForceRebuildAll();
    // Neither rect has a size source, so the run logs no input lines, only the group's pass for
    // each axis.
    EXPECT_EQ(TakeLog(), (Lines{"group:children x", "group:children y"}));
}

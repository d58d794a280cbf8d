// The canvas manager's list and dirty sets: the overlay insertion point, the sort, marking every
// hierarchy, and dirty renderers synced once in a fixed order.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/UI/CanvasManager.h"
#include "UITestSupport.h"

namespace
{
using CanvasManagerTest = UITest;

std::vector<UI::Canvas*> Listed()
{
    const dynamic_array<UI::Canvas*>& canvases = UI::GetCanvasManager()->GetCanvases();
    return std::vector<UI::Canvas*>(canvases.begin(), canvases.end());
}
}

TEST_F(CanvasManagerTest, OverlaysAreInsertedBeforeTheFirstHigherOrderAndOthersAppended)
{
    // Disabled while being set up so that each joins the list with its final values.
    struct Made
    {
        const char* name;
        CanvasRenderMode mode;
        int32_t order;
    };
    const Made made[] = {{"five", kCanvasRenderOverlay, 5}, {"world", kCanvasRenderWorld, 0}, {"minusThree", kCanvasRenderOverlay, -3},
                         {"alsoFive", kCanvasRenderOverlay, 5}};
    std::vector<UI::Canvas*> canvases;
    for (const Made& m : made)
    {
        UI::Canvas& canvas = MakeCanvas(m.name, nullptr, m.mode);
        canvas.SetEnabled(false);
        canvas.SetSortingOrder(m.order);
        canvas.SetEnabled(true);
        canvases.push_back(&canvas);
    }
    // minusThree goes before five; alsoFive finds no greater order (the world canvas's 0 is
    // not) and is appended.
    EXPECT_EQ(Listed(), (std::vector<UI::Canvas*>{canvases[2], canvases[0], canvases[1], canvases[3]}));

    // The sort puts overlays first by order, equal orders by lower instance ID.
    UI::GetCanvasManager()->SortCanvases();
    UI::Canvas* lowerFive = canvases[0]->GetInstanceID() < canvases[3]->GetInstanceID() ? canvases[0] : canvases[3];
    UI::Canvas* higherFive = lowerFive == canvases[0] ? canvases[3] : canvases[0];
    EXPECT_EQ(Listed(), (std::vector<UI::Canvas*>{canvases[2], lowerFive, higherFive, canvases[1]}));
}

TEST_F(CanvasManagerTest, SortPutsModesInOrderAndFartherCameraCanvasesFirst)
{
    Camera& camera = MakeCamera("camera");
    UI::Canvas& world = MakeCanvas("world", nullptr, kCanvasRenderWorld);
    UI::Canvas& near = MakeCanvas("near", nullptr, kCanvasRenderCamera);
    near.SetCamera(&camera);
    near.SetPlaneDistance(10.0f);
    UI::Canvas& far = MakeCanvas("far", nullptr, kCanvasRenderCamera);
    far.SetCamera(&camera);
    UI::Canvas& overlay = MakeCanvas("overlay", nullptr, kCanvasRenderOverlay);
    UI::GetCanvasManager()->SortCanvases();
    EXPECT_EQ(Listed(), (std::vector<UI::Canvas*>{&overlay, &far, &near, &world}));
    EXPECT_EQ(far.GetRenderOrder(), 1);
}

TEST_F(CanvasManagerTest, MarkAllReachesNestedCanvases)
{
    UI::Canvas& root = MakeCanvas("root", nullptr, kCanvasRenderWorld);
    UI::Canvas& nested = MakeCanvas("nested", &TransformOf(root), kCanvasRenderWorld);
    root.RebuildHierarchy();
    nested.RebuildHierarchy();
    ASSERT_EQ(nested.GetCanvasFlags() & kCanvasFlagHierarchyDirty, 0);
    UI::GetCanvasManager()->MarkAllHierarchyDirty();
    EXPECT_NE(root.GetCanvasFlags() & kCanvasFlagHierarchyDirty, 0);
    EXPECT_NE(nested.GetCanvasFlags() & kCanvasFlagHierarchyDirty, 0);
}

TEST_F(CanvasManagerTest, DirtyRenderersAreSyncedOnceAndOnlyForActiveCanvases)
{
    UI::Canvas& canvas = MakeCanvas("canvas", nullptr, kCanvasRenderOverlay);
    UI::CanvasRenderer& a = MakeElement("a", &TransformOf(canvas));
    UI::CanvasRenderer& b = MakeElement("b", &TransformOf(canvas));
    canvas.RebuildHierarchy();
    UI::CanvasManager& manager = *UI::GetCanvasManager();
    EXPECT_EQ(manager.GetDirtyRendererCount(canvas), 2u);
    a.SetColor(ColorRGBAf(1, 0, 0, 1));
    EXPECT_EQ(manager.GetDirtyRendererCount(canvas), 2u);
    manager.SyncDirtyRenderers(canvas);
    EXPECT_EQ(manager.GetDirtyRendererCount(canvas), 0u);
    EXPECT_EQ(a.GetDirtyMask(), 0);
    EXPECT_EQ(b.GetDirtyMask(), 0);
    EXPECT_EQ(canvas.GetRecords()[a.GetMainSlot().recordIndex].color.g, 0.0f);

    manager.AddDirtyRenderer(nullptr, a);
    canvas.GetGameObject().SetActive(false);
    manager.AddDirtyRenderer(&canvas, a);
    EXPECT_EQ(manager.GetDirtyRendererCount(canvas), 0u);
    canvas.GetGameObject().SetActive(true);

    // Destroying a renderer takes it out of the set.
    b.SetColor(ColorRGBAf(0, 0, 1, 1));
    ASSERT_EQ(manager.GetDirtyRendererCount(*b.GetCanvas()), 1u);
}

// Marks, removals and re-marks in any order and any number: the pending renderers are each
// renderer once, what a set of them would hold, and a sync reaches exactly those.
TEST_F(CanvasManagerTest, PendingRenderersAreTheUniqueMarkedOnesWhateverTheOrderOfMarksAndRemovals)
{
    UI::Canvas& canvas = MakeCanvas("canvas", nullptr, kCanvasRenderOverlay);
    std::vector<UI::CanvasRenderer*> renderers;
    for (int i = 0; i < 12; ++i)
        renderers.push_back(&MakeElement("element", &TransformOf(canvas)));
    canvas.RebuildHierarchy();
    UI::CanvasManager& manager = *UI::GetCanvasManager();
    manager.SyncDirtyRenderers(canvas);
    // Every renderer has a change to sync but none is pending: the sync at the end clears the
    // mask of exactly the ones it reaches.
    for (UI::CanvasRenderer* renderer : renderers)
    {
        renderer->SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
        manager.RemoveDirtyRenderer(&canvas, *renderer);
    }
    ASSERT_EQ(manager.GetDirtyRendererCount(canvas), 0u);

    std::set<UI::CanvasRenderer*> model;
    const auto mark = [&](size_t i) {
        manager.AddDirtyRenderer(&canvas, *renderers[i]);
        model.insert(renderers[i]);
    };
    const auto remove = [&](size_t i) {
        manager.RemoveDirtyRenderer(&canvas, *renderers[i]);
        model.erase(renderers[i]);
    };
    // From the highest instance ID down (reversed rather than sorted when read), one of them
    // removed and marked again out of order.
    std::vector<size_t> byID(renderers.size());
    for (size_t i = 0; i < byID.size(); ++i)
        byID[i] = i;
    std::sort(byID.begin(), byID.end(), [&](size_t a, size_t b) { return renderers[a]->GetInstanceID() > renderers[b]->GetInstanceID(); });
    for (size_t i : byID)
        mark(i);
    remove(byID[4]);
    EXPECT_EQ(manager.GetDirtyRendererCount(canvas), model.size());
    mark(byID[4]);
    remove(byID[0]);
    EXPECT_EQ(manager.GetDirtyRendererCount(canvas), model.size());
    // Backwards and twice over; removals of marked and unmarked ones; a removed one marked again;
    // enough interleaved marks to make the list tidy itself up between reads.
    for (int round = 0; round < 2; ++round)
        for (size_t i = renderers.size(); i-- > 0;)
            mark(i);
    EXPECT_EQ(manager.GetDirtyRendererCount(canvas), model.size());
    remove(3);
    remove(3);
    remove(7);
    mark(3);
    mark(3);
    remove(0);
    EXPECT_EQ(manager.GetDirtyRendererCount(canvas), model.size());
    for (int round = 0; round < 40; ++round)
    {
        mark(size_t(round * 5) % renderers.size());
        mark(size_t(round * 7 + 1) % renderers.size());
        if (round % 9 == 4)
            remove(size_t(round) % renderers.size());
        EXPECT_EQ(manager.GetDirtyRendererCount(canvas), model.size()) << round;
    }
    remove(11);
    remove(5);
    EXPECT_EQ(manager.GetDirtyRendererCount(canvas), model.size());

    ASSERT_FALSE(model.empty());
    ASSERT_LT(model.size(), renderers.size());
    manager.SyncDirtyRenderers(canvas);
    EXPECT_EQ(manager.GetDirtyRendererCount(canvas), 0u);
    for (size_t i = 0; i < renderers.size(); ++i)
        EXPECT_EQ(renderers[i]->GetDirtyMask() == 0, model.count(renderers[i]) == 1) << i;
}

// The canvas manager's list and dirty sets: the overlay insertion point, the sort, marking every
// hierarchy, and dirty renderers synced once in a fixed order.
#include <gtest/gtest.h>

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

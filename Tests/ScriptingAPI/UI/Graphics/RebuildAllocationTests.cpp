// Once the pools and the renderers' buffers are warm, a frame rebuilding 100 dirty graphics makes
// no managed object and leaves the engine's live allocations as they were, and a frame with
// nothing dirty allocates nothing at all. A rebuilt graphic does allocate on purpose: its
// canvas renderer holds the mesh data it was last given until the canvas has batched it, so
// filling the shared work mesh again makes that mesh new data (copy on write), and the
// renderer's old data is freed once replaced: a handful of blocks per graphic (the data object
// and its arrays), as many in every dirty frame.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Tests/LiveHeapForTests.h"
#include "Tests/ScriptingAPI/UI/Graphics/GraphicsTestClasses.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

namespace
{
struct HeapReading
{
    LiveHeap heap;
    uint64_t objectsMade = 0;
};

class RebuildAllocationTest : public UIFrameworkScene
{
};
}

TEST_F(RebuildAllocationTest, WarmRebuildsAllocateOnlyTheirNewMeshDataAndQuietFramesNothing)
{
    Managed::Ref<VornaEngine::Canvas> canvas = MakeCanvas("canvas");
    std::vector<Managed::Ref<UIFrameworkTests::TestGraphic>> graphics;
    for (int32_t i = 0; i < 100; ++i)
    {
        graphics.push_back(MakeWith<UIFrameworkTests::TestGraphic>("graphic", canvas->GetGameObject().Get()));
        graphics.back()->GetOwnRectTransform()->SetSizeDelta(VornaEngine::Vector2{float(i + 1), 8.0f});
    }
    int32_t frame = 0;
    auto dirtyAll = [&] {
        const float shade = (frame++ % 2) != 0 ? 0.25f : 0.75f;
        for (auto& graphic : graphics)
            graphic->SetTintColor(VornaEngine::Color{shade, shade, shade, 1.0f});
    };
    for (int32_t i = 0; i < 8; ++i)
    {
        dirtyAll();
        Frame();
    }

    // Every frame holds as many allocations; the device's frame buffers cycle over four frames,
    // after which the bytes are the same too.
    const HeapReading before = {ReadSettledLiveHeap(), Managed::GetCreatedObjectCount()};
    HeapReading previous = before;
    for (int32_t i = 0; i < 4; ++i)
    {
        dirtyAll();
        Frame();
        const HeapReading after = {ReadSettledLiveHeap(), Managed::GetCreatedObjectCount()};
        EXPECT_EQ(after.objectsMade, before.objectsMade) << "frame " << i;
        EXPECT_EQ(after.heap.allocations, before.heap.allocations) << "frame " << i;
        const int64_t allocations = after.heap.totalAllocations - previous.heap.totalAllocations;
        EXPECT_GE(allocations, int64_t(graphics.size())) << "frame " << i;
        EXPECT_LE(allocations, 6 * int64_t(graphics.size())) << "frame " << i;
        previous = after;
        if (i == 3)
        {
            EXPECT_EQ(after.heap.bytes, before.heap.bytes);
        }
    }
    EXPECT_EQ(graphics[0]->populated, 12);

    Frame();
    const LiveHeap quiet = ReadSettledLiveHeap();
    Frame();
    EXPECT_EQ(ReadSettledLiveHeap(), quiet);
}

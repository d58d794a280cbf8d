// Once the pools and the renderers' buffers are warm, a frame rebuilding 100 dirty graphics makes
// no managed object and leaves the engine's live allocations as they were (each renderer's new
// mesh data replaces its old one once the canvas has batched).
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

TEST_F(RebuildAllocationTest, AWarmFrameRebuildingAHundredDirtyGraphicsAllocatesNothing)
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
    for (int32_t i = 0; i < 4; ++i)
    {
        dirtyAll();
        Frame();
        const HeapReading after = {ReadSettledLiveHeap(), Managed::GetCreatedObjectCount()};
        EXPECT_EQ(after.objectsMade, before.objectsMade) << "frame " << i;
        EXPECT_EQ(after.heap.allocations, before.heap.allocations) << "frame " << i;
        if (i == 3)
        {
            EXPECT_EQ(after.heap.bytes, before.heap.bytes);
        }
    }
    EXPECT_EQ(graphics[0]->populated, 12);
}

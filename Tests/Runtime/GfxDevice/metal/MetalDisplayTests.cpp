// The headless Metal display's drawables: frames in flight take different drawables, and taking
// one while all are in flight waits for the oldest frame to complete.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/metal/MetalDisplay.h"

TEST(MetalHeadlessDisplay, TheFourthFrameWaitsForTheFirstFramesDrawable)
{
    std::unique_ptr<MetalHeadlessDisplay> display = MetalHeadlessDisplay::Create(8, 8);
    ASSERT_TRUE(display);
    const std::shared_ptr<MetalCommandQueue>& queue = display->GetCommandQueue();
    // No frame completes before three later commits: all three drawables stay in flight.
    queue->HoldCompletionsForTests(3);
    std::vector<MetalTexture*> drawables;
    for (int frame = 0; frame < MetalHeadlessDisplay::kDrawableCount; ++frame)
    {
        display->StartFrameRendering();
        // A second start before the present keeps the drawable.
        display->StartFrameRendering();
        drawables.push_back(display->GetMainColorTexture().get());
        std::shared_ptr<MetalCommandBuffer> commands = queue->CommandBuffer();
        display->NotifyPresent(*commands);
        commands->Commit();
    }
    EXPECT_NE(drawables[0], drawables[1]);
    EXPECT_NE(drawables[1], drawables[2]);
    EXPECT_NE(drawables[0], drawables[2]);

    std::atomic<bool> released{false};
    bool startedAfterRelease = false;
    std::thread taker([&] {
        display->StartFrameRendering();
        startedAfterRelease = released.load();
    });
    // Gives a start that does not wait the time to return early.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    released = true;
    queue->HoldCompletionsForTests(0);
    taker.join();
    EXPECT_TRUE(startedAfterRelease);
    EXPECT_EQ(display->GetMainColorTexture().get(), drawables[0]);
}

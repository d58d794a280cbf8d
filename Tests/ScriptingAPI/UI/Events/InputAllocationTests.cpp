// Once each finger's record exists, a standalone-module frame with ten touches moving over a
// receiver makes no managed object and leaves the engine's live allocations as they were.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Tests/LiveHeapForTests.h"
#include "Tests/ScriptingAPI/UI/Events/InputModuleScene.h"

using UIFrameworkTests::Finger;

namespace
{
class InputAllocationTest : public InputModuleScene
{
};
}

TEST_F(InputAllocationTest, AFrameOfTenMovingTouchesAllocatesNothingOnceEveryFingerIsKnown)
{
    MakeEventSystem();
    Managed::Ref<VornaEngine::GameObject> target = MakeObject("target");
    AddReceiver(target.Get())->quiet = true;
    HitOnly({target.Get()});
    int32_t frame = 0;
    // Filled in place, so that the test's own frames allocate nothing either.
    std::vector<Finger> ten(10);
    auto fingers = [&](int32_t phase) {
        for (int32_t id = 0; id < 10; ++id)
            ten[size_t(id)] = Finger{id, phase, 40.0f * float(id) + float(frame % 7), 100.0f};
        SetFingers(ten);
        ++frame;
        Frame();
    };
    fingers(0);
    for (int32_t i = 0; i < 6; ++i)
        fingers(1);
    const LiveHeap before = ReadSettledLiveHeap();
    const uint64_t objectsBefore = Managed::GetCreatedObjectCount();
    for (int32_t i = 0; i < 4; ++i)
    {
        fingers(1);
        EXPECT_EQ(Managed::GetCreatedObjectCount(), objectsBefore) << "frame " << i;
        const LiveHeap after = ReadSettledLiveHeap();
        EXPECT_EQ(after.totalAllocations, before.totalAllocations) << "frame " << i;
        EXPECT_EQ(after.allocations, before.allocations) << "frame " << i;
    }
    fingers(3);
}

// One whole frame on the null device with every module hook installed (as empty functions)
// against a plain baseline that advances the time, calls the same hooks in a row and does the
// bookkeeping every frame needs, step after step: the fixed steps with the fixed behaviours, the
// three behaviour lists, the main-thread callbacks, messages and job, the device's frame (begun,
// ended, presented, its statistics and dynamic buffers reset), the input events cleared and the
// memory maintained (it once only advanced the time and called the hooks). What is left is the
// loop's own dispatch. The "speedup" counter is baseline time / measured time (below 1: slower
// than the baseline).
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkClassStart.h"
#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/Core/BehaviourManager.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/Object.h"
#include "Runtime/GfxDevice/AsyncUploadQueue.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Misc/InputEventQueue.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Utilities/MainThreadMessageQueue.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

namespace
{
constexpr int kFrames = 2000;
double s_Now = 0.0;
int64_t s_HookCalls = 0;

void EmptyHook()
{
    ++s_HookCalls;
}

void EmptyDisplayHook(int)
{
    ++s_HookCalls;
}

void EnsureClassesRegistered()
{
    StartBenchmarkClassesOnce([] {
        InvokeCoreClassRegistrations();
        InvokeMiscClassRegistrations();
    });
}

void BM_PlayerLoopFrame(benchmark::State& state)
{
    EnsureClassesRegistered();
    SetPlatformClock([] { return s_Now; });
    TimeManager* time = InstallTimeManagerForTests();
    StartGraphicsDevice(0);

    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    PlayerLoopHook* first = reinterpret_cast<PlayerLoopHook*>(&hooks);
    const size_t hookCount = sizeof(PlayerLoopHooks) / sizeof(PlayerLoopHook);
    for (size_t i = 0; i < hookCount; ++i)
        first[i] = &EmptyHook;
    hooks.CanvasRenderOverlays = &EmptyDisplayHook;
    hooks.IMGUIRender = &EmptyDisplayHook;

    // One frame every 1/60 s, so a fixed step falls due on most frames.
    auto measured = [] {
        for (int frame = 0; frame < kFrames; ++frame)
        {
            s_Now += 1.0 / 60.0;
            PlayerLoop(true);
        }
    };
    auto baseline = [&] {
        GfxDevice& device = *CurrentGfxDevice();
        for (int frame = 0; frame < kFrames; ++frame)
        {
            s_Now += 1.0 / 60.0;
            time->Update();
            AsyncUploadQueue::PlayerLoopStep();
            GetBackgroundJobQueue().ExecuteMainThreadCallbacks();
            device.StatsReset();
            ExecuteMainThreadMessages();
            while (time->StepFixedTime())
                GetFixedBehaviourManager().Update();
            GetBehaviourManager().Update();
            GetLateBehaviourManager().Update();
            GetUpdateManager().Update();
            RunMainThreadJob();
            for (size_t i = 0; i < hookCount; ++i)
            {
                PlayerLoopHook hook = first[i];
                benchmark::DoNotOptimize(hook);
                hook();
            }
            device.BeginFrame();
            device.SetActiveDisplay(0);
            device.EndGeometryJobFrame();
            device.EndFrame();
            device.SetProjectionFlipY(false);
            device.PresentFrame();
            GetInputEventQueue().Clear();
            GetMemoryManager().FrameMaintenance(false);
            device.ResetDynamicVBOForFrame(DynamicVBO::BeginFrame());
        }
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 100);
    state.SetItemsProcessed(state.iterations() * kFrames);
    benchmark::DoNotOptimize(s_HookCalls);

    hooks = PlayerLoopHooks{};
    ReleaseGfxDevice();
    SetManagerInContext(kTimeManagerSlot, nullptr);
    time->CleanupBeforeDestroy();
    Object::DeleteLocked(time);
    SetPlatformClock(nullptr);
}
BENCHMARK(BM_PlayerLoopFrame)->Unit(benchmark::kMillisecond);
}

// One whole frame on the null device with every module hook installed (as empty functions)
// against a plain baseline that only advances the time and calls the same hooks in a row: what
// the frame's own bookkeeping costs. The "speedup" counter is baseline time / measured time
// (below 1: slower than the baseline).
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkClassStart.h"
#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/Object.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Misc/TimeManager.h"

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
    TimeManager* time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    time->Reset();
    time->AwakeFromLoad(kAwakeFromLoadDefault);
    time->ResetTime(true);
    SetManagerInContext(kTimeManagerSlot, time);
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
        for (int frame = 0; frame < kFrames; ++frame)
        {
            s_Now += 1.0 / 60.0;
            time->Update();
            while (time->StepFixedTime())
            {
            }
            for (size_t i = 0; i < hookCount; ++i)
            {
                PlayerLoopHook hook = first[i];
                benchmark::DoNotOptimize(hook);
                hook();
            }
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

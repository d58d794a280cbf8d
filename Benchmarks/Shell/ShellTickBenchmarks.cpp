// Headless display-link ticks of an empty scene (run-loop turn, 60 Hz timer, display link,
// repaint, one PlayerLoop and the quit check) against a bare loop that runs the same player frame
// (PlayerLoop and the quit check; it once left the quit check out): what the shell's frame clock
// costs per frame. The run loop's clock is the engine's fake one, and its sleep moves that clock,
// so nothing waits for real time. The "speedup" counter is baseline time / measured time (below
// 1: slower than the baseline).
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkClassStart.h"
#include "Benchmarks/BenchmarkSpeedup.h"

#include "Classes/VornaAppController.h"
#include "Classes/VornaAppControllerRendering.h"
#include "Platform/Shell/ShellDisplayLink.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Platform/Shell/ShellStateFlags.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/Object.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/TimeManager.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

namespace
{
constexpr int kTicks = 2000;
double s_TickNow = 0.0;

double TickClock()
{
    return s_TickNow;
}

void TickSleep(double seconds)
{
    if (seconds > 0.0)
        s_TickNow += seconds;
}

void EnsureTickClassesRegistered()
{
    StartBenchmarkClassesOnce([] {
        InvokeCoreClassRegistrations();
        InvokeMiscClassRegistrations();
    });
}

void BM_HeadlessDisplayLinkTicks(benchmark::State& state)
{
    EnsureTickClassesRegistered();
    SetPlatformClock(&TickClock);
    TimeManager* time = InstallTimeManagerForTests();
    StartGraphicsDevice(0);

    ShellRunLoop loop;
    loop.SetClock(&TickClock, &TickSleep);
    SetShellRunLoop(&loop);
    GetShellStateFlags().started = true;
    SetTargetFrameRate(60);
    CreateDisplayLink();

    auto measured = [&loop] {
        for (int tick = 0; tick < kTicks; ++tick)
            loop.RunOneTurn();
    };
    auto baseline = [] {
        for (int tick = 0; tick < kTicks; ++tick)
        {
            s_TickNow += 1.0 / 60.0;
            RunPlayerLoopAndCheckQuit(false);
        }
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20);
    state.SetItemsProcessed(state.iterations() * kTicks);
    state.counters["ticks"] = (double)GetShellDisplayLink()->GetTickCount();

    ResetShellForTests();
    SetShellRunLoop(nullptr);
    SetTargetFrameRate(-1);
    ReleaseGfxDevice();
    SetManagerInContext(kTimeManagerSlot, nullptr);
    time->CleanupBeforeDestroy();
    Object::DeleteLocked(time);
    SetPlatformClock(nullptr);
}
BENCHMARK(BM_HeadlessDisplayLinkTicks)->Unit(benchmark::kMillisecond);
}

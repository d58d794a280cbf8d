// A frame of ten fingers with four events each: the touch table's callbacks and its per-frame
// update (mouse emulation included) against a plain loop that writes the same forty events into
// ten records and copies them out.
#include <cstring>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Classes/TouchTable.h"
#include "Platform/Shell/ShellStateFlags.h"
#include "Platform/Shell/ShellTouch.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/InputEventQueue.h"

namespace
{
constexpr int kBenchFingers = 10;
constexpr int kBenchEventsPerFinger = 4;
constexpr TouchScreenSize kBenchScreen = {1920.0f, 1080.0f};

struct TouchBenchFrame
{
    TouchBenchFrame()
    {
        GetShellStateFlags().os80 = GetShellStateFlags().os90 = true;
        view.boundsWidth = 960.0;
        view.boundsHeight = 540.0;
        table.Initialize();
        for (int f = 0; f < kBenchFingers; ++f)
        {
            touches[f].Retain();
            touches[f].Begin(&view, ShellTouchPoint {10.0 * f, 20.0}, 1.0);
            all[f] = &touches[f];
        }
        for (int f = 0; f < kBenchFingers; ++f)
        {
            ShellTouch* one = &touches[f];
            table.ProcessTouchEvents(&one, 1, all, kBenchFingers, &view, kBenchScreen);
        }
    }

    void Run()
    {
        for (int e = 0; e < kBenchEventsPerFinger; ++e)
            for (int f = 0; f < kBenchFingers; ++f)
            {
                ShellTouch& touch = touches[f];
                touch.MoveTo(ShellTouchPoint {touch.location.x + 1.0, touch.location.y + 0.5}, touch.timestamp + 0.004);
                touch.phase = kShellTouchMoved;
                ShellTouch* one = &touch;
                table.ProcessTouchEvents(&one, 1, all, kBenchFingers, &view, kBenchScreen);
            }
        table.UpdateTouchesForFrame(&input, queue, kBenchScreen);
        InputEvent event;
        while (queue.PopEvent(event))
            benchmark::DoNotOptimize(event.type);
        input.NewFrame();
    }

    ShellTouchView view;
    ShellTouch touches[kBenchFingers];
    ShellTouch* all[kBenchFingers];
    TouchTable table;
    InputManager input {kMemManager, kCreateObjectDefault};
    InputEventQueue queue;
};

struct PlainTouchRecord
{
    int32_t fingerId;
    float x, y, rawX, rawY, deltaX, deltaY, deltaTime;
    int32_t tapCount, phase, type;
    float pressure, maximumPressure, radius, radiusVariance, altitude, azimuth;
};

void BM_TouchTableTenFingersFourEvents(benchmark::State& state)
{
    TouchBenchFrame frame;
    PlainTouchRecord records[kBenchFingers] = {};
    PlainTouchRecord published[kBenchFingers] = {};
    double locations[kBenchFingers][2] = {};
    auto measured = [&] {
        frame.Run();
        benchmark::DoNotOptimize(frame.table.GetTouchCount());
    };
    auto baseline = [&] {
        for (int e = 0; e < kBenchEventsPerFinger; ++e)
            for (int f = 0; f < kBenchFingers; ++f)
            {
                PlainTouchRecord& record = records[f];
                locations[f][0] += 1.0;
                locations[f][1] += 0.5;
                const float x = 1920.0f * float(locations[f][0] / 960.0);
                const float y = 1080.0f * (1.0f - float(locations[f][1] / 540.0));
                record.deltaX += x - record.x;
                record.deltaY += y - record.y;
                record.x = x;
                record.y = y;
                record.phase = 1;
            }
        std::memcpy(published, records, sizeof(records));
        benchmark::DoNotOptimize(published);
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * kBenchFingers * kBenchEventsPerFinger);
    ReportSpeedup(state, measured, baseline, 20000);
}
BENCHMARK(BM_TouchTableTenFingersFourEvents);
}

// A frame of ten fingers with four events each: the touch table's callbacks and its per-frame
// update (mouse emulation included) against a plain loop that writes the same forty events into
// ten records and copies them out. Per event the plain loop does what delivering one must: find
// the finger's record, carry the location and the previous location to the screen, mark every
// live touch so that a record whose touch went missing is cancelled (it once wrote the records
// by index from one location), and keep the record's taps, kind, radius and time since the last
// event. Per frame it starts each record's deltas afresh, publishes the records, and emulates
// the mouse: buttons 0-2 held by the first touches, the average position, its delta and one drag
// event with the click count, written to a queue and read back (it once left out the times, the
// per-frame reset and the mouse, then the buttons and the read back, and then the clamp of the
// time step and the phase rules: a record's first event of a frame starting it afresh, an end
// held behind a began, a move ending a rest, a record without events resting).
#include <algorithm>
#include <cstring>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Classes/Input/TouchTable.h"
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
    int32_t tapCount, phase, pendingPhase, type;
    uint32_t frameStamp;
    float pressure, maximumPressure, radius, radiusVariance, altitude, azimuth;
};

void BM_TouchTableTenFingersFourEvents(benchmark::State& state)
{
    TouchBenchFrame frame;
    struct PlainTouch
    {
        double x, y, previousX, previousY, timestamp;
        int32_t tapCount, type;
        float radius, radiusTolerance;
        uint64_t mark;
    };
    struct PlainMouseEvent
    {
        int32_t type, button, clickCount;
        float x, y, deltaX, deltaY;
    };
    PlainTouch plainTouches[kBenchFingers] = {};
    const PlainTouch* owners[kBenchFingers] = {};
    for (int f = 0; f < kBenchFingers; ++f)
    {
        owners[f] = &plainTouches[kBenchFingers - 1 - f];
        plainTouches[f].tapCount = 1;
    }
    PlainTouchRecord records[kBenchFingers] = {};
    PlainTouchRecord published[kBenchFingers] = {};
    double lastEventTimes[kBenchFingers] = {};
    uint64_t mark = 0;
    uint32_t frameCounter = 1;
    const auto over = [](int32_t phase) { return phase == 3 || phase == 4; };
    float lastMouseX = 0.0f, lastMouseY = 0.0f;
    PlainMouseEvent mouseQueue[4] = {};
    bool buttonsHeld[3] = {}, buttonsPressed[3] = {};
    const auto toScreen = [](double x, double y, float& outX, float& outY) {
        outX = 1920.0f * float(x / 960.0);
        outY = 1080.0f * (1.0f - float(y / 540.0));
    };
    auto measured = [&] {
        frame.Run();
        benchmark::DoNotOptimize(frame.table.GetTouchCount());
    };
    auto baseline = [&] {
        for (int e = 0; e < kBenchEventsPerFinger; ++e)
            for (int f = 0; f < kBenchFingers; ++f)
            {
                PlainTouch& touch = plainTouches[f];
                touch.previousX = touch.x;
                touch.previousY = touch.y;
                touch.x += 1.0;
                touch.y += 0.5;
                touch.timestamp += 0.004;
                int slot = 0;
                while (slot < kBenchFingers && owners[slot] != &touch)
                    ++slot;
                PlainTouchRecord& record = records[slot];
                // The phase rules: a record's first event of a frame starts its deltas afresh,
                // an end waits behind a began of the same frame, a move ends a rest.
                const int32_t phase = HiddenFromOptimizer(int32_t(1));
                if (phase == 0)
                {
                    lastEventTimes[slot] = touch.timestamp;
                    record.deltaX = record.deltaY = record.deltaTime = 0.0f;
                    record.phase = phase;
                    record.pendingPhase = 0;
                }
                else if (record.frameStamp < frameCounter)
                {
                    record.deltaX = record.deltaY = record.deltaTime = 0.0f;
                    record.phase = phase;
                    record.pendingPhase = 0;
                }
                else if (over(phase))
                {
                    if (record.phase == 0)
                        record.pendingPhase = phase;
                    else
                        record.phase = phase;
                }
                else if (phase == 1 && record.phase == 2)
                    record.phase = 1;
                float x, y, previousX, previousY;
                toScreen(touch.x, touch.y, x, y);
                toScreen(touch.previousX, touch.previousY, previousX, previousY);
                record.deltaX += x - previousX;
                record.deltaY += y - previousY;
                record.x = x;
                record.y = y;
                record.rawX = float(touch.x);
                record.rawY = float(touch.y);
                record.type = touch.type;
                record.tapCount = touch.tapCount;
                record.radius = touch.radius;
                record.radiusVariance = touch.radiusTolerance;
                // The time step is clamped at zero: a touch's clock may step back.
                record.deltaTime += float(std::max(0.0, touch.timestamp - lastEventTimes[slot]));
                lastEventTimes[slot] = touch.timestamp;
                record.frameStamp = frameCounter;
                record.deltaTime = std::max(0.0f, record.deltaTime);
                lastEventTimes[slot] = std::max(0.0, lastEventTimes[slot]);
                ++mark;
                for (PlainTouch& live : plainTouches)
                    live.mark = mark;
                for (int r = 0; r < kBenchFingers; ++r)
                    if (owners[r] != nullptr && records[r].phase < 3 && owners[r]->mark != mark)
                        records[r].phase = 4;
            }
        // Records without events this frame rest, or take the end that waited.
        for (PlainTouchRecord& record : records)
            if (record.frameStamp < frameCounter && !over(record.phase))
            {
                record.phase = over(record.pendingPhase) ? record.pendingPhase : 2;
                record.pendingPhase = 0;
                record.deltaX = record.deltaY = 0.0f;
                record.frameStamp = frameCounter;
            }
        std::memcpy(published, records, sizeof(records));
        ++frameCounter;
        float sumX = 0.0f, sumY = 0.0f;
        int32_t clicks = 1;
        for (const PlainTouchRecord& record : published)
        {
            sumX += record.x;
            sumY += record.y;
            clicks = record.tapCount > clicks ? record.tapCount : clicks;
        }
        for (int b = 0; b < 3; ++b)
        {
            const bool down = b < kBenchFingers;
            buttonsPressed[b] = down && !buttonsHeld[b];
            buttonsHeld[b] = down;
        }
        const float mouseX = sumX * (1.0f / float(kBenchFingers)), mouseY = sumY * (1.0f / float(kBenchFingers));
        mouseQueue[0] = PlainMouseEvent {1, 0, clicks, mouseX, 1080.0f - mouseY, mouseX - lastMouseX, mouseY - lastMouseY};
        lastMouseX = mouseX;
        lastMouseY = mouseY;
        benchmark::DoNotOptimize(published);
        benchmark::DoNotOptimize(buttonsPressed);
        benchmark::DoNotOptimize(mouseQueue[0]);
        PlainMouseEvent read = mouseQueue[0];
        benchmark::DoNotOptimize(read.type);
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * kBenchFingers * kBenchEventsPerFinger);
    ReportSpeedup(state, measured, baseline, 20000);
}
BENCHMARK(BM_TouchTableTenFingersFourEvents);
}

// Where the movie layer's notices run and what its clock reads: the shell hands it its main run
// loop (work posted from any thread, repeating timers) and the engine's monotonic clock, so that
// a run on a virtual clock plays its movies on that clock too. Without them the clock is the
// process's monotonic one, posted work runs at once on the posting thread and no timer fires.
#pragma once

#include <cstdint>
#include <functional>

struct MediaRunLoopHooks
{
    double (*now)();
    // Thread-safe: the work runs on the main run loop.
    void (*post)(std::function<void()> work);
    // Main thread only; a timer first fires one interval from now.
    uint32_t (*addTimer)(double intervalSeconds, std::function<void()> work);
    void (*removeTimer)(uint32_t timer);
};

// The hooks stay their maker's and must outlive their installation; null restores the defaults.
void SetMediaRunLoopHooks(const MediaRunLoopHooks* hooks);
double MediaClockSeconds();
void PostToMediaMainQueue(std::function<void()> work);
// 0 when no run loop was given.
uint32_t AddMediaTimer(double intervalSeconds, std::function<void()> work);
void RemoveMediaTimer(uint32_t timer);

// The audio route changed (the sound layer's devices): every observer hears it on the main run
// loop. Observers are kept by id; main thread only.
uint32_t AddAudioRouteChangeObserver(std::function<void()> observer);
void RemoveAudioRouteChangeObserver(uint32_t observer);
// Any thread.
void PostAudioRouteChange();

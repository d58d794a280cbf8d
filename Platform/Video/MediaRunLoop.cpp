/*
 * Routes the movie layer's clock, posted work and timers through one installed table of function
 * pointers, and keeps the audio route observers. Each call loads the table afresh and tests the
 * entry it needs, so a table may leave an entry null and get the default for it.
 */
#include "Platform/Video/MediaRunLoop.h"

#include <chrono>
#include <map>
#include <atomic>

namespace mediarunloop
{
double MonotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The hooks installed (their maker keeps them): read on every clock reading, from any thread.
std::atomic<const MediaRunLoopHooks*> s_Hooks{nullptr};
// Neither the map nor the counter has a lock, which is why a route change is posted instead of
// walking the map on the calling thread.
std::map<uint32_t, std::function<void()>> s_RouteObservers;
uint32_t s_NextObserver = 1;
}

void SetMediaRunLoopHooks(const MediaRunLoopHooks* hooks)
{
    mediarunloop::s_Hooks.store(hooks);
}

double MediaClockSeconds()
{
    const MediaRunLoopHooks* hooks = mediarunloop::s_Hooks.load(std::memory_order_acquire);
    return hooks != nullptr && hooks->now != nullptr ? hooks->now() : mediarunloop::MonotonicSeconds();
}

// Without a post hook the work has already run when this returns, so a caller must be ready for
// its effects at once.
void PostToMediaMainQueue(std::function<void()> work)
{
    const MediaRunLoopHooks* hooks = mediarunloop::s_Hooks.load(std::memory_order_acquire);
    if (hooks != nullptr && hooks->post != nullptr)
        hooks->post(std::move(work));
    else
        work();
}

uint32_t AddMediaTimer(double intervalSeconds, std::function<void()> work)
{
    const MediaRunLoopHooks* hooks = mediarunloop::s_Hooks.load(std::memory_order_acquire);
    return hooks != nullptr && hooks->addTimer != nullptr ? hooks->addTimer(intervalSeconds, std::move(work)) : 0;
}

void RemoveMediaTimer(uint32_t timer)
{
    const MediaRunLoopHooks* hooks = mediarunloop::s_Hooks.load(std::memory_order_acquire);
    // Ignoring 0 lets a caller pass on whatever AddMediaTimer returned, even when no timer was
    // made.
    if (timer != 0 && hooks != nullptr && hooks->removeTimer != nullptr)
        hooks->removeTimer(timer);
}

uint32_t AddAudioRouteChangeObserver(std::function<void()> observer)
{
    const uint32_t id = mediarunloop::s_NextObserver++;
    mediarunloop::s_RouteObservers[id] = std::move(observer);
    return id;
}

void RemoveAudioRouteChangeObserver(uint32_t observer)
{
    mediarunloop::s_RouteObservers.erase(observer);
}

void PostAudioRouteChange()
{
    PostToMediaMainQueue([] {
        // An observer may remove itself or others while hearing it.
        std::map<uint32_t, std::function<void()>> observers = mediarunloop::s_RouteObservers;
        for (const auto& entry : observers)
            if (mediarunloop::s_RouteObservers.count(entry.first) != 0)
                entry.second();
    });
}

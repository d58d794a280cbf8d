#include "Platform/Video/MediaRunLoop.h"

#include <chrono>
#include <map>
#include <mutex>

namespace mediarunloop
{
double MonotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::mutex s_Mutex;
MediaRunLoopHooks s_Hooks = {};
bool s_HasHooks = false;
std::map<uint32_t, std::function<void()>> s_RouteObservers;
uint32_t s_NextObserver = 1;

MediaRunLoopHooks Hooks(bool& given)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    given = s_HasHooks;
    return s_Hooks;
}
}

void SetMediaRunLoopHooks(const MediaRunLoopHooks* hooks)
{
    std::lock_guard<std::mutex> lock(mediarunloop::s_Mutex);
    mediarunloop::s_HasHooks = hooks != nullptr;
    mediarunloop::s_Hooks = hooks != nullptr ? *hooks : MediaRunLoopHooks{};
}

double MediaClockSeconds()
{
    bool given = false;
    const MediaRunLoopHooks hooks = mediarunloop::Hooks(given);
    return given && hooks.now != nullptr ? hooks.now() : mediarunloop::MonotonicSeconds();
}

void PostToMediaMainQueue(std::function<void()> work)
{
    bool given = false;
    const MediaRunLoopHooks hooks = mediarunloop::Hooks(given);
    if (given && hooks.post != nullptr)
        hooks.post(std::move(work));
    else
        work();
}

uint32_t AddMediaTimer(double intervalSeconds, std::function<void()> work)
{
    bool given = false;
    const MediaRunLoopHooks hooks = mediarunloop::Hooks(given);
    return given && hooks.addTimer != nullptr ? hooks.addTimer(intervalSeconds, std::move(work)) : 0;
}

void RemoveMediaTimer(uint32_t timer)
{
    bool given = false;
    const MediaRunLoopHooks hooks = mediarunloop::Hooks(given);
    if (timer != 0 && given && hooks.removeTimer != nullptr)
        hooks.removeTimer(timer);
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

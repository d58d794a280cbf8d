/*
 * Forwards the movie layer's posts and timers to the installed shell run loop, held in one atomic
 * pointer.
 */
#include "Classes/Video/VideoRunLoop.h"

#include <atomic>

#include "Platform/Shell/ShellRunLoop.h"
#include "Platform/Video/MediaRunLoop.h"
#include "Runtime/Misc/PlatformClock.h"

namespace videorunloop
{
// Read by the threads that post.
std::atomic<ShellRunLoop*> s_Loop{nullptr};

void Post(std::function<void()> work)
{
    // One load serves both the check and the call; with no loop installed the work is dropped.
    if (ShellRunLoop* loop = s_Loop.load())
        loop->Post(std::move(work));
}

uint32_t AddTimer(double interval, std::function<void()> work)
{
    ShellRunLoop* loop = s_Loop.load();
    return loop != nullptr ? loop->AddTimer(interval, std::move(work)) : 0;
}

void RemoveTimer(uint32_t timer)
{
    if (ShellRunLoop* loop = s_Loop.load())
        loop->RemoveTimer(timer);
}

const MediaRunLoopHooks kHooks = {&GetPlatformSeconds, &Post, &AddTimer, &RemoveTimer};
}

void InstallVideoRunLoop(ShellRunLoop* loop)
{
    // The loop is stored before the hooks go in, so their first call finds it.
    videorunloop::s_Loop = loop;
    SetMediaRunLoopHooks(loop != nullptr ? &videorunloop::kHooks : nullptr);
}

/*
 * Gives the media code a run loop that a test turns by hand. The hooks collect posted work and
 * timers in process-wide state, Pump runs the posted work, and Advance moves the clock, fires due
 * timers and then pumps. Posts may come from other threads and are locked; timers are not, so they
 * belong to the test's thread. That state is shared, so only one MovieTestRunLoop may live at a
 * time.
 */
#include "Tests/Platform/Video/MovieLayerForTests.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Video/MediaRunLoop.h"

namespace
{
std::mutex s_Mutex;
std::vector<std::function<void()>> s_Posted;
struct Timer
{
    double interval;
    double due;
    std::function<void()> work;
};
std::map<uint32_t, Timer> s_Timers;
uint32_t s_NextTimer = 1;
double s_Now = 100.0;

double Now()
{
    return s_Now;
}

void Post(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Posted.push_back(std::move(work));
}

uint32_t AddTimer(double interval, std::function<void()> work)
{
    s_Timers[s_NextTimer] = {interval, s_Now + interval, std::move(work)};
    return s_NextTimer++;
}

void RemoveTimer(uint32_t timer)
{
    s_Timers.erase(timer);
}

const MediaRunLoopHooks kHooks = {&Now, &Post, &AddTimer, &RemoveTimer};
}

MovieTestRunLoop::MovieTestRunLoop()
{
    s_Posted.clear();
    s_Timers.clear();
    SetMediaRunLoopHooks(&kHooks);
}

MovieTestRunLoop::~MovieTestRunLoop()
{
    SetMediaRunLoopHooks(nullptr);
    s_Timers.clear();
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Posted.clear();
}

void MovieTestRunLoop::Pump(bool waitForWork)
{
    for (int i = 0; i < 2000; ++i)
    {
        std::vector<std::function<void()>> work;
        {
            std::lock_guard<std::mutex> lock(s_Mutex);
            // The work is taken out under the lock but run without it, so an item can post more
            // without a deadlock; that waits for a later turn.
            work.swap(s_Posted);
        }
        for (std::function<void()>& item : work)
            item();
        if (!work.empty() || !waitForWork)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool MovieTestRunLoop::PumpUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 2000 && !condition(); ++i)
    {
        Pump();
        if (!condition())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

void MovieTestRunLoop::Advance(double seconds)
{
    s_Now += seconds;
    // Timers due by now fire once each (their work may add or remove timers).
    std::vector<uint32_t> due;
    for (const auto& entry : s_Timers)
        if (entry.second.due <= s_Now)
            due.push_back(entry.first);
    for (uint32_t id : due)
    {
        auto timer = s_Timers.find(id);
        if (timer == s_Timers.end())
            continue;
        // Counted from the new time, so a long jump fires a timer once and does not catch up.
        timer->second.due = s_Now + timer->second.interval;
        // A copy, because the work may remove its own timer while running.
        std::function<void()> work = timer->second.work;
        work();
    }
    Pump();
}

double MovieTestRunLoop::Now() const
{
    return s_Now;
}

const std::string& FixtureMoviePath(const MovieFixture& movie, const std::string& name)
{
    // The movies go with the process.
    static struct Paths
    {
        std::map<std::string, std::string> byName;
        ~Paths()
        {
            for (const auto& entry : byName)
                unlink(entry.second.c_str());
        }
    } s_Paths;
    // The name alone is the key: asking again with other settings returns the first movie.
    std::string& path = s_Paths.byName[name];
    if (path.empty())
    {
        path = testing::TempDir() + "vorna-movie-" + std::to_string(getpid()) + "-" + name + ".mp4";
        EXPECT_TRUE(WriteMovieFixture(path, movie)) << path;
    }
    return path;
}

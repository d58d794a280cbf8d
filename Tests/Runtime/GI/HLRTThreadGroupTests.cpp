// The GI worker threads: one task per thread per Execute, a stop query that stops a task after its
// first step, Stop on a group never started, and a second Start that leaves as many threads as
// before (each Start reporting its set-up line).
#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/GI/HLRTThreadGroup.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
class CountingWorker : public Enlighten::IWorker
{
public:
    explicit CountingWorker(int32_t stepsPerTask) : m_StepsPerTask(stepsPerTask) {}
    bool Step(int32_t threadIndex) override
    {
        const int32_t done = m_Steps[threadIndex].fetch_add(1) + 1;
        return done < m_StepsPerTask;
    }
    int32_t Steps(int32_t thread) const { return m_Steps[thread].load(); }

private:
    int32_t m_StepsPerTask;
    std::atomic<int32_t> m_Steps[4] = {};
};

class StopAtOnce : public Enlighten::IStopQuery
{
public:
    bool ShouldStop() const override { return true; }
};

// The workers print from their own threads.
std::mutex s_ConsoleLock;
std::vector<std::string>* s_Console = nullptr;

bool CaptureConsole(int, const char* format, va_list arguments)
{
    char text[256];
    std::vsnprintf(text, sizeof(text), format, arguments);
    const std::lock_guard<std::mutex> lock(s_ConsoleLock);
    if (s_Console != nullptr)
        s_Console->push_back(text);
    return false;
}

TEST(HLRTThreadGroupTest, EachThreadRunsItsOneTaskPerExecute)
{
    HLRTThreadGroup* group = HLRTThreadGroup::Create(1);
    group->Stop();
    EXPECT_EQ(0, group->GetRunningThreadCount());
    group->Start();
    CountingWorker worker(3);
    const Enlighten::TaskRecord task{&worker, nullptr, 0};
    group->Execute(&task);
    EXPECT_EQ(3, worker.Steps(0));
    // Past its three steps the worker has one more to give.
    group->Execute(&task);
    EXPECT_EQ(4, worker.Steps(0));
    group->Release();
}

TEST(HLRTThreadGroupTest, AStopQueryEndsATaskAfterOneStep)
{
    HLRTThreadGroup* group = HLRTThreadGroup::Create(2);
    group->Start();
    CountingWorker worker(100);
    const StopAtOnce stop;
    const Enlighten::TaskRecord tasks[2] = {{&worker, &stop, 0}, {&worker, &stop, 1}};
    group->Execute(tasks);
    EXPECT_EQ(1, worker.Steps(0));
    EXPECT_EQ(1, worker.Steps(1));
    group->Release();
}

TEST(HLRTThreadGroupTest, StartingAgainKeepsTheThreadCountAndReportsEachTime)
{
    std::vector<std::string> console;
    s_Console = &console;
    SetPrintConsoleHook(&CaptureConsole);
    HLRTThreadGroup* group = HLRTThreadGroup::Create(3);
    group->Start();
    group->Start();
    EXPECT_EQ(3, group->GetNumThreads());
    EXPECT_EQ(3, group->GetRunningThreadCount());
    CountingWorker worker(1);
    const Enlighten::TaskRecord tasks[3] = {{&worker, nullptr, 0}, {&worker, nullptr, 1}, {&worker, nullptr, 2}};
    group->Execute(tasks);
    group->Release();
    SetPrintConsoleHook(nullptr);
    s_Console = nullptr;
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(1, worker.Steps(i)) << i;
    EXPECT_EQ(2, std::count(console.begin(), console.end(), "Setting up 3 worker threads for Enlighten.\n"));
    int32_t threadLines = 0;
    for (const std::string& line : console)
        threadLines += line.rfind("  Thread -> id: ", 0) == 0 && line.find(" -> priority: 1 \n") != std::string::npos ? 1 : 0;
    EXPECT_EQ(6, threadLines);
}
} // namespace

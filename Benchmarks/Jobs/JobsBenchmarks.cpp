// Empty jobs and for-each jobs on the main job queue, against a plain std::thread pool
// (mutex, condition variables, a deque of tasks) with as many threads doing the same work;
// the "speedup" counter is baseline time / job-system time over the same work.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Jobs/JobSystem.h"

namespace
{
// One mutex guards the queue, the count and the quit flag. A task counts as outstanding from
// Submit until it has returned, so WaitAll covers running tasks as well as queued ones.
class PlainThreadPool
{
public:
    using Task = void (*)(void* data, uint32_t index);

    explicit PlainThreadPool(uint32_t threads)
    {
        // Threads start in the constructor's body, when the mutex and condition variables declared
        // after m_Threads already exist.
        for (uint32_t i = 0; i < threads; ++i)
            m_Threads.emplace_back([this] { Work(); });
    }
    ~PlainThreadPool()
    {
        {
            // Set under the lock so that a worker between testing its condition and going to sleep
            // cannot miss the change.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Quit = true;
        }
        m_WorkReady.notify_all();
        for (std::thread& thread : m_Threads)
            thread.join();
    }

    // Only the data pointer is stored, so what it points to must live until the task has run.
    void Submit(Task task, void* data, uint32_t index)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Tasks.push_back({ task, data, index });
            ++m_Outstanding;
        }
        m_WorkReady.notify_one();
    }
    void WaitAll()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_AllDone.wait(lock, [this] { return m_Outstanding == 0; });
    }

private:
    struct Entry
    {
        Task task;
        void* data;
        uint32_t index;
    };

    void Work()
    {
        for (;;)
        {
            Entry entry;
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_WorkReady.wait(lock, [this] { return m_Quit || !m_Tasks.empty(); });
                // An empty queue here means m_Quit is set. Tasks still queued at that point are
                // run before the workers leave.
                if (m_Tasks.empty())
                    return;
                entry = m_Tasks.front();
                m_Tasks.pop_front();
            }
            // Runs without the lock, so other workers can take tasks meanwhile.
            entry.task(entry.data, entry.index);
            std::lock_guard<std::mutex> lock(m_Mutex);
            // The worker that brings the count to 0 wakes WaitAll; an emptied queue alone would
            // not do, as tasks may still be running.
            if (--m_Outstanding == 0)
                m_AllDone.notify_all();
        }
    }

    std::vector<std::thread> m_Threads;
    std::deque<Entry> m_Tasks;
    std::mutex m_Mutex;
    std::condition_variable m_WorkReady;
    std::condition_variable m_AllDone;
    uint32_t m_Outstanding = 0;
    bool m_Quit = false;
};

const uint32_t kEmptyJobs = 1000;
const uint32_t kIterations = 1024;
const uint32_t kValuesPerIteration = 256;

void EmptyJob(void*) {}
void EmptyTask(void*, uint32_t) {}

struct SumData
{
    std::vector<float> values;
    std::vector<float> sums;
    // 1024 x 256 = 262144 values of 0.5, so each iteration sums 256 squares of 0.25 to 64.
    SumData() : values(kIterations * kValuesPerIteration, 0.5f), sums(kIterations) {}
};

// Each index reads its own slice and writes its own element of sums, so iterations can run at once
// without a lock.
void SumIteration(void* data, uint32_t index)
{
    SumData* sum = static_cast<SumData*>(data);
    const float* values = &sum->values[index * kValuesPerIteration];
    float total = 0.0f;
    for (uint32_t i = 0; i < kValuesPerIteration; ++i)
        total += values[i] * values[i];
    sum->sums[index] = total;
}

void EmptyJobsOnJobSystem()
{
    // Static, so the fences are allocated once and not on each timed call. All are synced before
    // returning, so the next call can schedule on them again.
    static std::vector<JobFence> fences(kEmptyJobs);
    for (JobFence& fence : fences)
        ScheduleJob(fence, &EmptyJob, nullptr);
    for (JobFence& fence : fences)
        JobFence::Sync(fence);
}

void EmptyJobsOnPool(PlainThreadPool& pool)
{
    for (uint32_t i = 0; i < kEmptyJobs; ++i)
        pool.Submit(&EmptyTask, nullptr, i);
    pool.WaitAll();
}

void ForEachOnJobSystem(SumData& data)
{
    JobFence fence;
    ScheduleJobForEach(fence, &SumIteration, &data, kIterations, nullptr);
    // The wait is needed before returning, as the job works on the caller's data through a
    // pointer.
    JobFence::Sync(fence);
}

void ForEachOnPool(PlainThreadPool& pool, SumData& data)
{
    // Every iteration passes through the pool's lock as a task of its own, where the job system
    // gets one call for all 1024.
    for (uint32_t i = 0; i < kIterations; ++i)
        pool.Submit(&SumIteration, &data, i);
    pool.WaitAll();
}

// The job system lives for the whole program, as it does in the engine.
struct JobSystemScope
{
    JobSystemScope()
    {
        if (!IsMainJobSystemCreated())
            CreateMainJobSystem();
    }
};
}

static void BM_EmptyJobs(benchmark::State& state)
{
    // Constructed on the first call only, and before the pool, which takes its thread count from
    // the job system.
    static JobSystemScope scope;
    PlainThreadPool pool(GetJobWorkerCount());
    for (auto _ : state)
        EmptyJobsOnJobSystem();
    state.SetItemsProcessed(state.iterations() * kEmptyJobs);
    ReportSpeedup(state, [] { EmptyJobsOnJobSystem(); }, [&] { EmptyJobsOnPool(pool); }, 50);
}
// Wall-clock time is used because the work happens on other threads, which the main thread's CPU
// time leaves out.
BENCHMARK(BM_EmptyJobs)->UseRealTime();

static void BM_EmptyJobsPlainPool(benchmark::State& state)
{
    static JobSystemScope scope;
    PlainThreadPool pool(GetJobWorkerCount());
    for (auto _ : state)
        EmptyJobsOnPool(pool);
    state.SetItemsProcessed(state.iterations() * kEmptyJobs);
}
BENCHMARK(BM_EmptyJobsPlainPool)->UseRealTime();

static void BM_ForEach(benchmark::State& state)
{
    static JobSystemScope scope;
    PlainThreadPool pool(GetJobWorkerCount());
    SumData data;
    for (auto _ : state)
        ForEachOnJobSystem(data);
    // An item is one for-each iteration of 256 values, not a single value.
    state.SetItemsProcessed(state.iterations() * kIterations);
    ReportSpeedup(state, [&] { ForEachOnJobSystem(data); }, [&] { ForEachOnPool(pool, data); }, 50);
    benchmark::DoNotOptimize(data.sums.data());
}
BENCHMARK(BM_ForEach)->UseRealTime();

static void BM_ForEachPlainPool(benchmark::State& state)
{
    static JobSystemScope scope;
    PlainThreadPool pool(GetJobWorkerCount());
    SumData data;
    for (auto _ : state)
        ForEachOnPool(pool, data);
    state.SetItemsProcessed(state.iterations() * kIterations);
    // Hands the results to the benchmark library so that the sums count as used.
    benchmark::DoNotOptimize(data.sums.data());
}
BENCHMARK(BM_ForEachPlainPool)->UseRealTime();

// The lock-free stack and queue under four threads against the same containers behind a
// std::mutex, and the command stream between two threads against a mutex-guarded deque;
// the "speedup" counter is baseline time / measured time over the same work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Threads/CommandStreamBuffer.h"

namespace
{
const int kThreads = 4;
const int kOperations = 20000;
const uint32_t kStreamWords = 200000;

template<class Work>
double RunOnThreads(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&work, t] { work(t); });
    for (std::thread& thread : threads)
        thread.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct StackNodes
{
    std::vector<AtomicStackNode> nodes = std::vector<AtomicStackNode>(256);
};

double LockFreeStackRound(AtomicStack& stack)
{
    return RunOnThreads([&stack](int) {
        for (int i = 0; i < kOperations; ++i)
        {
            if (AtomicStackNode* node = stack.Pop())
                stack.Push(node);
        }
    });
}

double MutexStackRound(std::mutex& mutex, std::vector<AtomicStackNode*>& stack)
{
    return RunOnThreads([&](int) {
        for (int i = 0; i < kOperations; ++i)
        {
            AtomicStackNode* node = nullptr;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (!stack.empty())
                {
                    node = stack.back();
                    stack.pop_back();
                }
            }
            if (node != nullptr)
            {
                std::lock_guard<std::mutex> lock(mutex);
                stack.push_back(node);
            }
        }
    });
}

double LockFreeQueueRound(AtomicQueue& queue)
{
    return RunOnThreads([&queue](int) {
        for (int i = 0; i < kOperations; ++i)
        {
            // The node that comes out goes back in: the queue's node count stays fixed.
            if (AtomicNode* node = queue.Dequeue())
                queue.Enqueue(node);
        }
    });
}

double MutexQueueRound(std::mutex& mutex, std::deque<void*>& queue)
{
    return RunOnThreads([&](int) {
        for (int i = 0; i < kOperations; ++i)
        {
            void* item = nullptr;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (!queue.empty())
                {
                    item = queue.front();
                    queue.pop_front();
                }
            }
            if (item != nullptr)
            {
                std::lock_guard<std::mutex> lock(mutex);
                queue.push_back(item);
            }
        }
    });
}

double StreamRound(CommandStreamBuffer& stream)
{
    const auto start = std::chrono::steady_clock::now();
    std::thread reader([&stream] {
        uint32_t value = 0;
        for (uint32_t i = 0; i < kStreamWords; ++i)
        {
            stream.ReadValue(value);
            if ((i & 63) == 63)
                stream.PublishReads();
        }
        stream.PublishReads();
        benchmark::DoNotOptimize(value);
    });
    for (uint32_t i = 0; i < kStreamWords; ++i)
    {
        stream.WriteValue(i);
        if ((i & 63) == 63)
            stream.PublishWrites();
    }
    stream.PublishWrites();
    reader.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double MutexDequeStreamRound()
{
    std::mutex mutex;
    std::deque<uint32_t> words;
    const auto start = std::chrono::steady_clock::now();
    std::thread reader([&] {
        uint32_t value = 0;
        for (uint32_t i = 0; i < kStreamWords;)
        {
            std::lock_guard<std::mutex> lock(mutex);
            while (!words.empty())
            {
                value = words.front();
                words.pop_front();
                ++i;
            }
        }
        benchmark::DoNotOptimize(value);
    });
    for (uint32_t i = 0; i < kStreamWords; ++i)
    {
        std::lock_guard<std::mutex> lock(mutex);
        words.push_back(i);
    }
    reader.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}

static void BM_AtomicStackContended(benchmark::State& state)
{
    StackNodes nodes;
    AtomicStack stack;
    std::mutex mutex;
    std::vector<AtomicStackNode*> locked;
    for (AtomicStackNode& node : nodes.nodes)
    {
        stack.Push(&node);
        locked.push_back(&node);
    }
    double measured = 0.0, baseline = 0.0;
    for (auto _ : state)
    {
        measured += LockFreeStackRound(stack);
        baseline += MutexStackRound(mutex, locked);
    }
    state.counters["speedup"] = baseline / measured;
}
BENCHMARK(BM_AtomicStackContended)->UseRealTime();

static void BM_AtomicQueueContended(benchmark::State& state)
{
    std::vector<AtomicNode> nodes(257);
    AtomicQueue queue(&nodes.back());
    std::mutex mutex;
    std::deque<void*> locked;
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
    {
        queue.Enqueue(&nodes[i]);
        locked.push_back(&nodes[i]);
    }
    double measured = 0.0, baseline = 0.0;
    for (auto _ : state)
    {
        measured += LockFreeQueueRound(queue);
        baseline += MutexQueueRound(mutex, locked);
    }
    state.counters["speedup"] = baseline / measured;
}
BENCHMARK(BM_AtomicQueueContended)->UseRealTime();

static void BM_CommandStreamTwoThreads(benchmark::State& state)
{
    CommandStreamBuffer stream;
    stream.Allocate(CommandStreamBuffer::kModeThreaded, 64 * 1024);
    double measured = 0.0, baseline = 0.0;
    for (auto _ : state)
    {
        measured += StreamRound(stream);
        baseline += MutexDequeStreamRound();
    }
    state.SetItemsProcessed(state.iterations() * kStreamWords);
    state.counters["speedup"] = baseline / measured;
}
BENCHMARK(BM_CommandStreamTwoThreads)->UseRealTime();

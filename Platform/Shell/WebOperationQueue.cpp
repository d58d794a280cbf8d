/*
 * Runs queued operations on detached worker threads, which are started one at a time as operations
 * arrive until the queue's limit is reached. One mutex guards the list and both thread counts; a
 * queue is idle when the list is empty and all started threads are waiting. Two process-wide
 * queues are built together on first use.
 */
#include "Platform/Shell/WebOperationQueue.h"

#include <chrono>
#include <thread>

#include "Platform/Shell/DeviceInfo.h"

WebOperationQueue::WebOperationQueue(const char* name, uint32_t maxConcurrentOperations)
    : m_Name(name), m_MaxConcurrent(maxConcurrentOperations > 0 ? maxConcurrentOperations : 1)
{
}

void WebOperationQueue::AddOperation(std::function<void()> operation)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Operations.push_back(std::move(operation));
    if (m_Idle > 0)
    {
        m_Wake.notify_one();
        return;
    }
    if (m_Threads >= m_MaxConcurrent)
        return;
    // Counted before the thread runs, so WaitUntilIdle cannot report idle between the start and
    // the first pop.
    ++m_Threads;
    // Queue threads wait for work for the life of the process, like the platform's.
    std::thread([this]() { RunWorker(); }).detach();
}

void WebOperationQueue::RunWorker()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        while (m_Operations.empty())
        {
            ++m_Idle;
            if (m_Idle == m_Threads)
                m_Idled.notify_all();
            m_Wake.wait(lock);
            --m_Idle;
        }
        std::function<void()> operation = std::move(m_Operations.front());
        m_Operations.pop_front();
        lock.unlock();
        operation();
        // Frees what the operation captured before the lock is taken again, so a captured object's
        // destructor may itself add operations.
        operation = nullptr;
        lock.lock();
    }
}

bool WebOperationQueue::WaitUntilIdle(double seconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Idled.wait_for(lock, std::chrono::duration<double>(seconds),
                            [this]() { return m_Operations.empty() && m_Idle == m_Threads; });
}

namespace
{
struct WebOperationQueues
{
    WebOperationQueue web;
    WebOperationQueue file;
};

WebOperationQueues& GetQueues()
{
    // Never destroyed: detached queue threads may still wait on them at exit.
    static WebOperationQueues* s_Queues = new WebOperationQueues {
        {"com.vorna.webtransfers", static_cast<uint32_t>(5 * GetCPUCount())},
        {"com.vorna.filetransfers", static_cast<uint32_t>(GetCPUCount())}};
    return *s_Queues;
}
}

bool WaitForWebOperationQueuesIdle(double seconds)
{
    // The queues are waited for in turn with the full time each: with 5 seconds the call can take
    // about 10.
    return GetQueues().web.WaitUntilIdle(seconds) && GetQueues().file.WaitUntilIdle(seconds);
}

WebOperationQueue& GetWebOperationQueue()
{
    return GetQueues().web;
}

WebOperationQueue& GetFileOperationQueue()
{
    return GetQueues().file;
}

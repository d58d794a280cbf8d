// A process-wide queue of operations run on at most a fixed number of threads. Threads are started
// as operations arrive and then wait for more; a queue lives for the whole process.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

class WebOperationQueue
{
public:
    WebOperationQueue(const char* name, uint32_t maxConcurrentOperations);
    WebOperationQueue(const WebOperationQueue&) = delete;
    WebOperationQueue& operator=(const WebOperationQueue&) = delete;

    void AddOperation(std::function<void()> operation);
    // Waits until no operation runs or waits, at most the given seconds; true when idle.
    bool WaitUntilIdle(double seconds);
    uint32_t GetMaxConcurrentOperations() const { return m_MaxConcurrent; }
    const std::string& GetName() const { return m_Name; }

private:
    void RunWorker();

    std::string m_Name;
    uint32_t m_MaxConcurrent;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idled;
    std::deque<std::function<void()>> m_Operations;
    uint32_t m_Threads = 0;
    uint32_t m_Idle = 0;
};

// Both queues idle (see WaitUntilIdle): what the engine waits for before it tears down what the
// transfers' threads use.
bool WaitForWebOperationQueuesIdle(double seconds);

// The two queues of web transfers, made together on first use: web URLs on 5 x processors threads,
// file URLs on one thread per processor.
WebOperationQueue& GetWebOperationQueue();
WebOperationQueue& GetFileOperationQueue();

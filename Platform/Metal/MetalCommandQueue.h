// A queue of command buffers. Committed buffers complete in commit order: one waiter thread waits
// for each in turn and runs its completion handlers, then lets go of what it retained. A thread
// waiting for buffers waits for the GPU's fence too, so that it wakes with the waiter.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "Platform/Metal/MetalCommandResources.h"

class MetalCommandBuffer;
class MetalDevice;
class MetalSamplerState;
class MetalTexture;

class MetalCommandQueue : public std::enable_shared_from_this<MetalCommandQueue>
{
public:
    static std::shared_ptr<MetalCommandQueue> Create(const std::shared_ptr<MetalDevice>& device);
    // Waits for every committed buffer to complete.
    ~MetalCommandQueue();
    MetalCommandQueue(const MetalCommandQueue&) = delete;
    MetalCommandQueue& operator=(const MetalCommandQueue&) = delete;

    // A buffer ready for encoding; null (logged) when Vulkan cannot give one.
    std::shared_ptr<MetalCommandBuffer> CommandBuffer();
    const std::shared_ptr<MetalDevice>& GetDevice() const { return m_Device; }
    // Keeps each committed buffer from completing (its handlers unrun, what it retained held)
    // until commits more buffers were committed after it, as a GPU that many frames behind
    // would; 0 completes as soon as the GPU is done (and lets the held ones go).
    void HoldCompletionsForTests(uint32_t commits);
    // Returns once every buffer committed so far has completed (its handlers run), as committing
    // an empty buffer and waiting for it would, without making one. The caller keeps the queue.
    void WaitUntilCommittedCompleted();
    // What encoders write into texture and sampler slots nothing is bound to: lavapipe reads
    // every descriptor of a bound set, so none may stay unwritten. Made on first use; null
    // (logged) when they cannot be made.
    std::shared_ptr<MetalTexture> GetPlaceholderTexture();
    std::shared_ptr<MetalSamplerState> GetPlaceholderSampler();

private:
    friend class MetalCommandBuffer;
    struct Waiter
    {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::shared_ptr<MetalCommandBuffer>> pending;
        // Buffers committed, and those the waiter has completed and let go of, in commit order
        // (completed is read without the lock by threads waiting for it).
        uint64_t committed = 0;
        std::atomic<uint64_t> completed{0};
        // The last buffer sent to the GPU: once its fence signals, the GPU is done with every
        // buffer committed before it.
        std::weak_ptr<MetalCommandBuffer> lastSubmitted;
        std::condition_variable done;
        bool stop = false;
        size_t held = 0;
    };
    explicit MetalCommandQueue(const std::shared_ptr<MetalDevice>& device) : m_Device(device) {}
    // Submits the buffer (unless it has nothing to run) and queues it for the waiter under one
    // lock, so that completion order is commit order even when threads commit at once.
    bool Submit(const std::shared_ptr<MetalCommandBuffer>& commandBuffer);
    static void WaitForCompletions(std::shared_ptr<Waiter> waiter);
    // For a thread that waited for the GPU itself: the waiter, woken with it, only runs handlers
    // and lets go, and seeing it finish by spinning the little while that takes costs no sleep
    // and wake-up. A waiter held for tests or by a slow handler is then waited for asleep.
    template<class Done>
    static void SpinWhileCompleting(Done done)
    {
        const std::chrono::steady_clock::time_point until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
        while (!done() && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }

    std::shared_ptr<MetalDevice> m_Device;
    // Command pools, fences and descriptor pools of completed buffers, for the next ones.
    std::unique_ptr<MetalCommandResourcePool> m_Resources;
    std::shared_ptr<Waiter> m_Waiter;
    std::thread m_Thread;
    std::mutex m_PlaceholderMutex;
    std::shared_ptr<MetalTexture> m_PlaceholderTexture;
    std::shared_ptr<MetalSamplerState> m_PlaceholderSampler;
};

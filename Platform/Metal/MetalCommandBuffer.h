// A command buffer: recorded by at most one open encoder at a time, committed once, and holding
// every object it uses until the GPU has finished with it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <vulkan/vulkan.h>

#include "Platform/Metal/MetalCommandResources.h"

class MetalBlitEncoder;
class MetalCommandQueue;
class MetalDevice;
class MetalDrawable;
class MetalRenderEncoder;
struct MetalRenderPassDescriptor;

enum class MetalCommandBufferStatus { NotEnqueued, Committed, Completed, Error };

class MetalCommandBuffer : public std::enable_shared_from_this<MetalCommandBuffer>
{
public:
    using CompletedHandler = std::function<void(MetalCommandBuffer&)>;

    static std::shared_ptr<MetalCommandBuffer> Create(const std::shared_ptr<MetalCommandQueue>& queue);
    ~MetalCommandBuffer();
    MetalCommandBuffer(const MetalCommandBuffer&) = delete;
    MetalCommandBuffer& operator=(const MetalCommandBuffer&) = delete;

    // An encoder for one render pass; null (logged) while another encoder is open, after commit,
    // or for a pass the layer cannot render.
    std::shared_ptr<MetalRenderEncoder> RenderCommandEncoder(const MetalRenderPassDescriptor& descriptor);
    // An encoder for copies and mipmap generation; null (logged) as above.
    std::shared_ptr<MetalBlitEncoder> BlitCommandEncoder();
    // Runs on the queue's waiter thread once the GPU has finished, in commit order.
    void AddCompletedHandler(CompletedHandler handler);
    // Shows the drawable once the buffer's work is done (before the completion handlers run); the
    // buffer keeps it until then. False (logged) after commit or for a drawable presented before.
    bool PresentDrawable(std::shared_ptr<MetalDrawable> drawable);
    // Sends the work to the GPU; false (logged) while an encoder is still open or when committed
    // before. A buffer with nothing recorded is not sent, and completes once those committed
    // before it have.
    bool Commit();
    // Returns once committed work has completed, its handlers run (at once when nothing was
    // committed).
    void WaitUntilCompleted();
    MetalCommandBufferStatus GetStatus() const { return m_Status.load(); }
    // Not committed, and nothing recorded, retained, presented or waiting for completion: committing
    // it would only complete once the buffers committed before it have.
    bool IsEmpty() const
    {
        return IsRecording() && !m_EncoderOpen && !m_Recorded && m_Handlers.empty() && m_Drawables.empty() && m_Retained.empty();
    }

    // Keeps object alive until the buffer completes. The object retained last is not added again:
    // a draw retains the constants' buffer it shares with the draws before it.
    template<class T>
    void Retain(const std::shared_ptr<T>& object)
    {
        if (!m_Retained.empty() && m_Retained.back().get() == static_cast<const void*>(object.get()))
            return;
        m_Retained.push_back(object);
    }
    // The Vulkan buffer to record into; a buffer nobody asked this of is not submitted.
    VkCommandBuffer GetVkCommandBuffer()
    {
        m_Recorded = true;
        return m_Resources.commandBuffer;
    }
    const std::shared_ptr<MetalDevice>& GetDevice() const;
    MetalCommandQueue& GetQueue() const { return *m_Queue; }
    bool IsRecording() const { return m_Status.load() == MetalCommandBufferStatus::NotEnqueued; }
    // The open encoder's bookkeeping (set by the encoder itself).
    void SetEncoderOpen(bool open) { m_EncoderOpen = open; }
    bool IsEncoderOpen() const { return m_EncoderOpen; }
    // A descriptor set of the fixed layout's set, valid until the command buffer completes; null
    // (logged) when no pool can be made.
    VkDescriptorSet AllocateDescriptorSet(uint32_t set);

private:
    friend class MetalCommandQueue;
    explicit MetalCommandBuffer(const std::shared_ptr<MetalCommandQueue>& queue) : m_Queue(queue) {}
    // Waits for the GPU, runs the handlers and releases what was retained (on the waiter thread).
    void Complete();
    // Waits for the submission's fence (the handlers may not have run yet); false when the buffer
    // was not sent to the GPU or the wait failed.
    bool WaitForGPU() const;
    bool CheckCanEncode(const char* what) const;

    std::shared_ptr<MetalCommandQueue> m_Queue;
    // Handed back to the queue's pool when the buffer goes, once the GPU is done with them.
    MetalCommandResources m_Resources;
    // The descriptor pool sets are allocated from; the ones before it are full.
    size_t m_DescriptorPoolCursor = 0;
    bool m_EncoderOpen = false;
    // Whether the Vulkan buffer was handed out to be recorded into.
    bool m_Recorded = false;
    // Set on commit: false for a buffer with nothing to run, which completes without the GPU.
    bool m_Submitted = false;
    // Set once the submission succeeded: its fence will signal, so any thread may wait for it.
    std::atomic<bool> m_FenceSubmitted{false};
    std::vector<CompletedHandler> m_Handlers;
    std::vector<std::shared_ptr<MetalDrawable>> m_Drawables;
    std::vector<std::shared_ptr<const void>> m_Retained;
    std::atomic<MetalCommandBufferStatus> m_Status{MetalCommandBufferStatus::NotEnqueued};
    std::mutex m_StatusMutex;
    std::condition_variable m_Completed;
};

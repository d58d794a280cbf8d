// The constant ring: every draw's shader constants live in one block of a 512 KiB shared buffer,
// each program stage in a 256-byte-aligned region of it, bound by offset. After a draw the block
// is copied forward so the next draw starts from the same values. Buffers are reused by frame
// numbers, never by waiting: a slot stamped with a frame the GPU has not finished gets a fresh
// buffer inserted in front of it, and spare buffers are dropped again every 60 frames.
#pragma once

#include <cstdint>
#include <memory>

class MetalBuffer;
class MetalDevice;
class MetalRenderEncoder;

class MetalConstantBufferRing
{
public:
    enum
    {
        kBufferSize = 512 * 1024,
        kMaxSlots = 64,
        kStartSlots = 4,
        kRegionAlignment = 256,
        kStageCount = 6,
        kShrinkPeriod = 60
    };

    explicit MetalConstantBufferRing(const std::shared_ptr<MetalDevice>& device) : m_Device(device) {}

    // Frame start: the next buffer, an empty block.
    void StartFrame(int32_t frame, int32_t lastCompletedFrame);
    // At present: counts the spare buffers and shrinks the ring every kShrinkPeriod frames.
    void EndFrame(int32_t lastCompletedFrame);
    void AcquireNextBuffer(int32_t frame, int32_t lastCompletedFrame);
    // Starts an empty block after the current one.
    void BeginBlock();
    void ReserveStage(int32_t stage, int32_t size);
    // Aligns the block; a block that does not fit moves to the start of the next buffer.
    void FinishLayout(int32_t frame, int32_t lastCompletedFrame);
    // Stage 1 binds at vertex buffer index 0, the others at fragment buffer index 0; a region
    // the stage already bound into the open encoder is not bound again.
    void BindStage(int32_t stage, MetalRenderEncoder& encoder);
    // A new encoder, or state others may have changed: the next BindStage binds every stage.
    void ForgetBindings();
    // The next draw's block: the current block's bytes after it (or at the next buffer's start).
    void CopyForward(int32_t frame, int32_t lastCompletedFrame);

    // The current block's start and a stage's region of it (null before the first buffer).
    uint8_t* GetBlockData() const { return m_Mapped ? m_Mapped + m_WriteOffset : nullptr; }
    uint8_t* GetStageData(int32_t stage) const;
    int32_t GetStageOffset(int32_t stage) const { return m_StageOffsets[stage]; }
    int32_t GetBlockSize() const { return m_BlockSize; }
    int32_t GetWriteOffset() const { return m_WriteOffset; }
    int32_t GetRingSize() const { return m_RingSize; }
    int32_t GetCurrentSlot() const { return m_Current; }
    const std::shared_ptr<MetalBuffer>& GetSlotBuffer(int32_t slot) const { return m_Slots[slot].buffer; }

private:
    struct Slot
    {
        std::shared_ptr<MetalBuffer> buffer;
        int32_t stamp = 0;
    };
    void InsertSlot(int32_t index);
    void RemoveSlot(int32_t index);
    bool IsSpare(const Slot& slot, int32_t lastCompletedFrame) const { return slot.buffer && slot.stamp <= lastCompletedFrame; }

    std::shared_ptr<MetalDevice> m_Device;
    Slot m_Slots[kMaxSlots];
    int32_t m_RingSize = kStartSlots;
    int32_t m_Current = kStartSlots - 1;
    uint8_t* m_Mapped = nullptr;
    int32_t m_WriteOffset = 0;
    int32_t m_StageOffsets[kStageCount] = {};
    int32_t m_BlockSize = 0;
    const MetalBuffer* m_BoundBuffers[kStageCount] = {};
    int32_t m_BoundOffsets[kStageCount] = {};
    int32_t m_FramesSinceCheck = 0;
    int32_t m_MinimumFree = kMaxSlots;
};

#include "Runtime/GfxDevice/metal/MetalConstantBufferRing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalRenderEncoder.h"

static int32_t AlignToRegion(int32_t size)
{
    return (size + MetalConstantBufferRing::kRegionAlignment - 1) & ~(MetalConstantBufferRing::kRegionAlignment - 1);
}

void MetalConstantBufferRing::StartFrame(int32_t frame, int32_t lastCompletedFrame)
{
    AcquireNextBuffer(frame, lastCompletedFrame);
    std::fill(m_StageOffsets, m_StageOffsets + kStageCount, 0);
    m_BlockSize = 0;
}

void MetalConstantBufferRing::EndFrame(int32_t lastCompletedFrame)
{
    int32_t spare = 0;
    for (int32_t i = 0; i < m_RingSize; ++i)
        spare += IsSpare(m_Slots[i], lastCompletedFrame) ? 1 : 0;
    m_MinimumFree = std::min(m_MinimumFree, spare);
    if (++m_FramesSinceCheck < kShrinkPeriod)
        return;
    // Only buffers that stayed spare for the whole period go, a third of them at a time.
    if (m_MinimumFree > 1)
    {
        int32_t removals = std::max(1, (m_MinimumFree - 1) / 3);
        for (int32_t i = 0; i < removals && m_RingSize > 1; ++i)
            RemoveSlot((m_Current + 1) % m_RingSize);
    }
    m_FramesSinceCheck = 0;
    m_MinimumFree = kMaxSlots;
}

void MetalConstantBufferRing::AcquireNextBuffer(int32_t frame, int32_t lastCompletedFrame)
{
    int32_t next = (m_Current + 1) % m_RingSize;
    m_Current = next;
    // An empty slot takes its buffer in place; only a busy one makes room in front of itself
    // (inserting before empty slots too would grow the ring every frame).
    if (m_Slots[next].buffer && m_Slots[next].stamp > lastCompletedFrame)
        InsertSlot(next);
    Slot& slot = m_Slots[next];
    if (!slot.buffer || slot.stamp > lastCompletedFrame)
    {
        // With 64 slots the insert moves nothing: the busy buffer stays alive through the
        // command buffers that use it, only the ring lets go of it.
        slot.buffer = MetalBuffer::Create(m_Device, kBufferSize, nullptr);
        if (slot.buffer)
        {
            char label[32];
            std::snprintf(label, sizeof(label), "ConstBuffer_%i", frame);
            slot.buffer->SetLabel(label);
        }
    }
    slot.stamp = frame;
    m_Mapped = slot.buffer ? static_cast<uint8_t*>(slot.buffer->GetContents()) : nullptr;
    m_WriteOffset = 0;
}

void MetalConstantBufferRing::InsertSlot(int32_t index)
{
    if (m_RingSize >= kMaxSlots)
        return;
    std::move_backward(m_Slots + index, m_Slots + m_RingSize, m_Slots + m_RingSize + 1);
    m_Slots[index] = Slot();
    ++m_RingSize;
}

void MetalConstantBufferRing::RemoveSlot(int32_t index)
{
    std::move(m_Slots + index + 1, m_Slots + m_RingSize, m_Slots + index);
    --m_RingSize;
    m_Slots[m_RingSize] = Slot();
    if (index < m_Current)
        --m_Current;
}

void MetalConstantBufferRing::BeginBlock()
{
    m_WriteOffset += m_BlockSize;
    m_BlockSize = 0;
    std::fill(m_StageOffsets, m_StageOffsets + kStageCount, 0);
}

void MetalConstantBufferRing::ReserveStage(int32_t stage, int32_t size)
{
    m_StageOffsets[stage] = m_BlockSize;
    m_BlockSize = AlignToRegion(m_BlockSize + size);
}

void MetalConstantBufferRing::FinishLayout(int32_t frame, int32_t lastCompletedFrame)
{
    m_BlockSize = AlignToRegion(m_BlockSize);
    if (m_WriteOffset + m_BlockSize > kBufferSize)
        AcquireNextBuffer(frame, lastCompletedFrame);
}

void MetalConstantBufferRing::BindStage(int32_t stage, MetalRenderEncoder& encoder)
{
    const std::shared_ptr<MetalBuffer>& buffer = m_Slots[m_Current].buffer;
    if (!buffer)
        return;
    const int32_t offset = m_WriteOffset + m_StageOffsets[stage == 1 ? 1 : 2];
    // Every draw with constants moves the block (copied forward), so only empty blocks stay:
    // binding those again made the encoder bind the same set and offsets before every draw.
    if (m_BoundBuffers[stage] == buffer.get() && m_BoundOffsets[stage] == offset)
        return;
    // A refused region (past the buffer's end) is offered again, so each draw logs it.
    m_BoundBuffers[stage] = size_t(offset) < buffer->GetLength() ? buffer.get() : nullptr;
    m_BoundOffsets[stage] = offset;
    if (stage == 1)
        encoder.SetVertexBuffer(buffer, size_t(offset), 0);
    else
        encoder.SetFragmentBuffer(buffer, size_t(offset), 0);
}

void MetalConstantBufferRing::ForgetBindings()
{
    std::fill(m_BoundBuffers, m_BoundBuffers + kStageCount, nullptr);
}

void MetalConstantBufferRing::CopyForward(int32_t frame, int32_t lastCompletedFrame)
{
    int32_t size = m_BlockSize;
    if (size <= 0 || !m_Mapped)
        return;
    const uint8_t* used = m_Mapped + m_WriteOffset;
    m_WriteOffset += size;
    if (m_WriteOffset + size > kBufferSize)
    {
        // The old buffer stays alive (and mapped) while the ring keeps it in its slot.
        AcquireNextBuffer(frame, lastCompletedFrame);
        if (!m_Mapped)
            return;
    }
    std::memmove(m_Mapped + m_WriteOffset, used, size);
}

uint8_t* MetalConstantBufferRing::GetStageData(int32_t stage) const
{
    return m_Mapped ? m_Mapped + m_WriteOffset + m_StageOffsets[stage] : nullptr;
}

/*
 * Backs one buffer with a ring of Metal allocations, so the CPU can write one slot while the GPU
 * may still read another. Write fills every slot of a non-static buffer but only the first of a
 * static one. Map moves a non-static buffer to its next slot when the frame number changes, and
 * Unmap clears the range Map recorded.
 */
#include "Runtime/GfxDevice/metal/BufferMetal.h"

#include <cstring>

#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalDevice.h"

bool BufferMetal::Write(MetalDevice& device, GfxBufferMode mode, uint32_t bytes, const void* data)
{
    // Storage is reused only for a repeated Dynamic or Stream write in the same mode, and then
    // only in slots whose length still matches.
    const bool recreate = !m_Written || uint32_t(mode) != usageMode || (mode != GfxBufferMode::Dynamic && mode != GfxBufferMode::Stream);
    m_Dynamic = mode != GfxBufferMode::Static;
    m_Written = true;
    usageMode = uint32_t(mode);
    const int32_t used = m_Dynamic ? kSlotCount : 1;
    bool ok = true;
    for (int32_t i = 0; i < used; ++i)
    {
        Slot& slot = m_Slots[i];
        if (!slot.buffer || slot.buffer->GetLength() != bytes || recreate)
        {
            // The layer has no empty buffers: a size of 0 leaves the slot without storage.
            slot.buffer = bytes != 0 ? device.NewBuffer(bytes, data) : nullptr;
            ok = ok && (slot.buffer || bytes == 0);
        }
        else if (data != nullptr)
            std::memcpy(slot.buffer->GetContents(), data, bytes);
    }
    if (!m_Dynamic)
    {
        for (int32_t i = 1; i < kSlotCount; ++i)
            m_Slots[i] = Slot();
        m_Current = 0;
    }
    size = m_Slots[m_Current].buffer ? uint32_t(m_Slots[m_Current].buffer->GetLength()) : 0;
    return ok;
}

void* BufferMetal::Map(MetalDevice& device, uint32_t offset, uint32_t bytes, uint32_t frameNumber, int32_t lastCompletedFrame)
{
    // Later maps in the same frame stay on this slot and so keep what that frame already wrote.
    if (m_Dynamic && m_LastRotation != int32_t(frameNumber))
    {
        m_LastRotation = int32_t(frameNumber);
        m_Current = (m_Current + 1) % kSlotCount;
        Slot& slot = m_Slots[m_Current];
        // The GPU may still read the slot: it gets a copy instead, the old one stays with the frames using it.
        if (slot.buffer && slot.stamp > lastCompletedFrame)
            slot.buffer = device.NewBuffer(slot.buffer->GetLength(), slot.buffer->GetContents());
        // With stamp 7, the slot is copied on its next turn if the last completed frame is 6, and
        // reused directly if it is 7.
        slot.stamp = int32_t(frameNumber);
    }
    Slot& slot = m_Slots[m_Current];
    // Adding in 64 bits keeps a large offset plus size from wrapping past the length test.
    if (!slot.buffer || uint64_t(offset) + bytes > slot.buffer->GetLength())
        return nullptr;
    slot.mappedOffset = offset;
    slot.mappedSize = bytes;
    return static_cast<uint8_t*>(slot.buffer->GetContents()) + offset;
}

void BufferMetal::Unmap()
{
    m_Slots[m_Current].mappedOffset = -1;
    m_Slots[m_Current].mappedSize = -1;
}

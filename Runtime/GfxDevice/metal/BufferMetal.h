// A vertex or index buffer of the Metal device. Static data has one layer buffer; data written
// every frame rotates through four, each stamped with the frame that last wrote it, so a frame
// never overwrites what the GPU may still read (a busy buffer is replaced by a copy instead of
// waited for).
#pragma once

#include <cstdint>
#include <memory>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class MetalBuffer;
class MetalDevice;

class BufferMetal final : public GfxBuffer
{
public:
    enum { kSlotCount = 4 };

    explicit BufferMetal(GfxBufferTarget target) : GfxBuffer(target) {}

    // Fills the used slots with size bytes (copied in place when the length and mode allow);
    // false (logged) when a layer buffer cannot be made.
    bool Write(MetalDevice& device, GfxBufferMode mode, uint32_t size, const void* data);
    // The current slot's contents at offset, after rotating once per frame for dynamic data;
    // null when the range passes the buffer or there is no storage yet.
    void* Map(MetalDevice& device, uint32_t offset, uint32_t size, uint32_t frameNumber, int32_t lastCompletedFrame);
    void Unmap();
    // The layer buffer draws read.
    const std::shared_ptr<MetalBuffer>& GetCurrent() const { return m_Slots[m_Current].buffer; }
    int32_t GetCurrentSlot() const { return m_Current; }

private:
    struct Slot
    {
        std::shared_ptr<MetalBuffer> buffer;
        int64_t mappedOffset = -1;
        int64_t mappedSize = -1;
        int32_t stamp = 0;
    };
    Slot m_Slots[kSlotCount];
    bool m_Dynamic = false;
    bool m_Written = false;
    int32_t m_Current = 0;
    int32_t m_LastRotation = 0;
};

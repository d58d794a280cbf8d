/*
 * Ties a device buffer's life to a reference-counted holder: creation asks the device first and
 * makes a holder only for a buffer it got, and the destructor hands the buffer back if there is
 * still a device.
 */
#include "Runtime/Mesh/SharedGfxBuffer.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Memory/Allocation.h"

SharedGfxBuffer::~SharedGfxBuffer()
{
    GfxDevice* device = CurrentGfxDevice();
    if (m_Buffer != nullptr && device != nullptr)
        device->FreeBuffer(m_Buffer);
}

SharedGfxBuffer* SharedGfxBuffer::CreateVertexBuffer()
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    GfxBuffer* buffer = device != nullptr ? device->NewVertexBuffer() : nullptr;
    return buffer != nullptr ? VORNA_NEW(SharedGfxBuffer, kMemGeometry)(buffer) : nullptr;
}

SharedGfxBuffer* SharedGfxBuffer::MakeUnique(SharedGfxBuffer* buffer)
{
    if (buffer == nullptr || buffer->GetRefCount() == 1)
        return buffer;
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    // Without a device, or when it yields no buffer, the caller gets the shared holder back with
    // its reference intact.
    if (device == nullptr)
        return buffer;
    const bool index = buffer->m_Buffer != nullptr && buffer->m_Buffer->target == GfxBufferTarget::Index;
    GfxBuffer* fresh = index ? device->NewIndexBuffer() : device->NewVertexBuffer();
    if (fresh == nullptr)
        return buffer;
    // Given up only once the replacement exists, since the earlier returns still hand this
    // reference back.
    buffer->Release(kMemGeometry);
    return VORNA_NEW(SharedGfxBuffer, kMemGeometry)(fresh);
}

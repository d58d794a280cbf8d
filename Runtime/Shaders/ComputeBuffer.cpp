/*
 * Wraps a GPU buffer by keeping its id and sizes and passing them to the current device's compute
 * interface. InitBuffer takes the id from the back-end device and DestroyBuffer gives it back; in
 * between, an id of 0 means there is no live buffer, and SetData and CopyCount then do nothing.
 */
#include "Runtime/Shaders/ComputeBuffer.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCompute.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"

namespace
{
// The current device's compute, or null (then the buffer keeps its id and sizes only).
GfxDeviceCompute* CurrentCompute()
{
    GfxDevice* device = CurrentGfxDevice();
    return device != nullptr ? device->GetCompute() : nullptr;
}
}

void ComputeBuffer::InitBuffer(uint64_t count, uint64_t stride, uint32_t type)
{
    // Stored before the device check, so the count, stride and type can be read even when no
    // device exists and no id is taken.
    m_Count = count;
    m_Stride = stride;
    m_Type = type;
    GfxDevice* backend = BackendGfxDevice();
    GfxDevice* device = CurrentGfxDevice();
    if (backend == nullptr || device == nullptr)
        return;
    m_BufferId = backend->NewComputeBufferId();
    if (GfxDeviceCompute* compute = device->GetCompute())
        compute->NewComputeBuffer(m_BufferId, uint32_t(count), uint32_t(stride), nullptr, type);
}

void ComputeBuffer::DestroyBuffer()
{
    if (m_BufferId == 0)
        return;
    // The delete comes first, while this buffer still holds the id; after the release the id may
    // belong to another buffer.
    if (GfxDeviceCompute* compute = CurrentCompute())
        compute->DeleteComputeBuffer(m_BufferId);
    if (GfxDevice* backend = BackendGfxDevice())
        backend->ReleaseComputeBufferId(m_BufferId);
    // Makes a second DestroyBuffer return at its first test.
    m_BufferId = 0;
}

void ComputeBuffer::SetData(const void* data, uint64_t length)
{
    GfxDeviceCompute* compute = CurrentCompute();
    if (data == nullptr || length == 0 || m_BufferId == 0 || compute == nullptr)
        return;
    const uint64_t size = m_Count * m_Stride;
    uint64_t bytes = length < size ? length : size;
    // Drops a partial last element: with 10 elements of 16 bytes and a length of 100, 100 % 16 is
    // 4 and 96 bytes are written. A zero stride is tested first, as the remainder would divide by
    // it.
    bytes = m_Stride == 0 ? 0 : bytes - bytes % m_Stride;
    compute->WriteComputeBuffer(m_BufferId, data, uint32_t(bytes));
}

void ComputeBuffer::CopyCount(const ComputeBuffer* source, const ComputeBuffer* destination, uint32_t offset)
{
    GfxDeviceCompute* compute = CurrentCompute();
    if (source == nullptr || destination == nullptr || compute == nullptr || source->m_BufferId == 0 ||
        destination->m_BufferId == 0 || !source->HasCounter())
        return;
    compute->CopyComputeBufferCounter(source->m_BufferId, destination->m_BufferId, offset);
}

void SetRandomWriteTargetBuffer(int32_t slot, const ComputeBuffer* buffer, bool keepCounter)
{
    GfxDeviceCompute* compute = CurrentCompute();
    if (buffer == nullptr || compute == nullptr)
        return;
    if (!keepCounter && buffer->GetBufferId() != 0 && buffer->HasCounter())
        compute->SetComputeBufferCounter(buffer->GetBufferId(), 0);
    // Unlike SetData, this passes an id of 0 on.
    compute->SetRandomWriteTargetBuffer(slot, buffer->GetBufferId());
}

#include "Runtime/Shaders/ComputeBuffer.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"

void ComputeBuffer::InitBuffer(uint64_t count, uint64_t stride, uint32_t type)
{
    m_Count = count;
    m_Stride = stride;
    m_Type = type;
    GfxDevice* backend = BackendGfxDevice();
    GfxDevice* device = CurrentGfxDevice();
    if (backend == nullptr || device == nullptr)
        return;
    m_BufferId = backend->NewComputeBufferId();
    device->NewComputeBuffer(m_BufferId, uint32_t(count), uint32_t(stride), nullptr, type);
}

void ComputeBuffer::DestroyBuffer()
{
    if (m_BufferId == 0)
        return;
    if (GfxDevice* device = CurrentGfxDevice())
        device->DeleteComputeBuffer(m_BufferId);
    if (GfxDevice* backend = BackendGfxDevice())
        backend->ReleaseComputeBufferId(m_BufferId);
    m_BufferId = 0;
}

void ComputeBuffer::SetData(const void* data, uint64_t length)
{
    GfxDevice* device = CurrentGfxDevice();
    if (data == nullptr || length == 0 || m_BufferId == 0 || device == nullptr)
        return;
    const uint64_t size = m_Count * m_Stride;
    uint64_t bytes = length < size ? length : size;
    bytes = m_Stride == 0 ? 0 : bytes - bytes % m_Stride;
    device->WriteComputeBuffer(m_BufferId, data, uint32_t(bytes));
}

void ComputeBuffer::CopyCount(const ComputeBuffer* source, const ComputeBuffer* destination, uint32_t offset)
{
    GfxDevice* device = CurrentGfxDevice();
    if (source == nullptr || destination == nullptr || device == nullptr || source->m_BufferId == 0 ||
        destination->m_BufferId == 0 || !source->HasCounter())
        return;
    device->CopyComputeBufferCounter(source->m_BufferId, destination->m_BufferId, offset);
}

void SetRandomWriteTargetBuffer(int32_t slot, const ComputeBuffer* buffer, bool keepCounter)
{
    GfxDevice* device = CurrentGfxDevice();
    if (buffer == nullptr || device == nullptr)
        return;
    if (!keepCounter && buffer->GetBufferId() != 0 && buffer->HasCounter())
        device->SetComputeBufferCounter(buffer->GetBufferId(), 0);
    device->SetRandomWriteTargetBuffer(slot, buffer->GetBufferId());
}

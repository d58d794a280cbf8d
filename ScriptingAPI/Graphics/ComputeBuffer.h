// VornaEngine.ComputeBuffer: a managed handle over one engine compute buffer (its address in the
// first field) of fixed element count and stride. Dispose or Release frees it; a buffer never
// released is only reported by the finalizer, which must not touch the device off the main thread.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
}

namespace VornaEngine
{
class ComputeBuffer : public System::Object
{
    VORNA_CLASS(ComputeBuffer, System::Object)
public:
    // Bits 2 and 4 of the type mark the kinds that carry a counter.
    enum : int32_t
    {
        kTypeDefault = 0,
        kTypeAppend = 2,
        kTypeCounter = 4,
    };

    // ArgumentException for count <= 0 or stride < 0.
    void ConstructChecked(int32_t count, int32_t stride, int32_t type);
    void ConstructDefault(int32_t count, int32_t stride) { ConstructChecked(count, stride, kTypeDefault); }
    static void InitBuffer(ComputeBuffer* buffer, int32_t count, int32_t stride, int32_t type);
    // Either may be called any number of times.
    void Dispose();
    void Release() { Dispose(); }
    void Finalize() override;
    void DisposeInternal(bool explicitly);
    static void DestroyBuffer(ComputeBuffer* buffer);
    // NullReferenceException for a null array; "GetRef" once released.
    void SetDataFromArray(System::Array* data);
    void InternalSetData(System::Array* data, int32_t elementSize);
    static void CopyCount(ComputeBuffer* source, ComputeBuffer* destination, int32_t destinationOffset);

    void* GetNativeBuffer() const noexcept { return m_Buffer; }

private:
    void* m_Buffer;
};
}

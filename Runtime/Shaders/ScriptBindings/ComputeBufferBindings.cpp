// A managed compute buffer holds its native ComputeBuffer's address in its first field; the
// managed side clears the field after DestroyBuffer.
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ScriptBindings/ShaderScriptBindings.h"

namespace ComputeBufferBindings
{
// Gives null when the managed field is empty, which DestroyBuffer takes as nothing to do and
// InternalSetData turns into a null exception.
ComputeBuffer* Native(ScriptingObjectPtr buffer)
{
    return static_cast<ComputeBuffer*>(GetCachedPtrFromScriptingObject(buffer));
}

void InitBuffer(ScriptingObjectPtr buffer, int32_t count, int32_t stride, uint32_t type)
{
    if (buffer == nullptr)
        RaiseNullException("GetRef");
    // The address goes into the managed field last, so the field never points at a record that is
    // not set up yet. DestroyBuffer frees with the same memory label.
    ComputeBuffer* native = VORNA_NEW(ComputeBuffer, kMemDefault)();
    native->InitBuffer(uint64_t(count), uint64_t(stride), type);
    SetCachedPtrInScriptingObject(buffer, native);
}

void DestroyBuffer(ScriptingObjectPtr buffer)
{
    ComputeBuffer* native = Native(buffer);
    if (native == nullptr)
        return;
    // The record's own teardown needs a live object, so it runs before the memory is freed.
    native->DestroyBuffer();
    VORNA_DELETE(native, kMemDefault);
}

void InternalSetData(ScriptingObjectPtr buffer, ScriptingArrayPtr data, int32_t elementSize)
{
    ComputeBuffer* native = Native(buffer);
    if (native == nullptr)
        RaiseNullException("GetRef");
    if (data == nullptr || elementSize <= 0)
        return;
    // Both factors are widened before the multiplication: 65536 elements of 65536 bytes give
    // 4294967296, where a 32-bit product would wrap to 0.
    native->SetData(ScriptingArrayElementPtr(data, 0, elementSize), uint64_t(elementSize) * uint64_t(ScriptingArrayLength(data)));
}

void CopyCount(ScriptingObjectPtr source, ScriptingObjectPtr destination, int32_t offset)
{
    ComputeBuffer::CopyCount(Native(source), Native(destination), uint32_t(offset));
}
}

void RegisterComputeBufferBindings()
{
// The function name is also the registered managed name, so the two must be renamed together.
#define COMPUTE_BUFFER_BINDING(name) \
    RegisterInternalCall("VornaEngine.ComputeBuffer::" #name, reinterpret_cast<const void*>(&ComputeBufferBindings::name))
    COMPUTE_BUFFER_BINDING(InitBuffer);
    COMPUTE_BUFFER_BINDING(DestroyBuffer);
    COMPUTE_BUFFER_BINDING(InternalSetData);
    COMPUTE_BUFFER_BINDING(CopyCount);
#undef COMPUTE_BUFFER_BINDING
}

/*
 * Wraps an engine compute buffer in a managed object and passes creation, upload, counter copy and
 * release on to engine calls. Construction checks its arguments, clears the pointer and then asks
 * the engine to initialise the object. Release and finalization share DisposeInternal, whose flag
 * decides between destroying the buffer and logging a warning. The pointer field is the shared
 * state: non-null at finalization means the buffer was never released.
 */
#include "ScriptingAPI/Graphics/ComputeBuffer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void ComputeBuffer::ConstructChecked(int32_t count, int32_t stride, int32_t type)
{
    // Both checks run before the engine is called, so a rejected request creates no buffer. A
    // count of 1 with stride 0 passes here.
    if (count <= 0)
        Managed::ThrowArgument("A compute buffer needs at least one element.", "count");
    if (stride < 0)
        Managed::ThrowArgument("A compute buffer's stride cannot be negative.", "stride");
    // Cleared before the engine call, so that if no buffer gets stored the finalizer finds null
    // and stays silent.
    m_Buffer = nullptr;
    InitBuffer(this, count, stride, type);
}

void ComputeBuffer::InitBuffer(ComputeBuffer* buffer, int32_t count, int32_t stride, int32_t type)
{
    // Constructed when control first gets here and reused by later calls; the string has to match
    // the engine's name for the call, parameter types included.
    static Managed::InternalCall<void(ComputeBuffer*, int32_t, int32_t, int32_t)> s_Call(
        "VornaEngine.ComputeBuffer::InitBuffer(VornaEngine.ComputeBuffer,System.Int32,System.Int32,VornaEngine.ComputeBufferType)");
    s_Call(buffer, count, stride, type);
}

void ComputeBuffer::Dispose()
{
    DisposeInternal(true);
    // Nothing is left for the finalizer.
    SetStateBits(Managed::kStateFinalized);
}

void ComputeBuffer::Finalize()
{
    // Passing false selects the warning path, so finalization does not free the engine buffer.
    Managed::FinalizeAfter(*this, [&] { DisposeInternal(false); });
}

// The finalizer runs where the device may not be reached: it only reports the forgotten buffer.
void ComputeBuffer::DisposeInternal(bool explicitly)
{
    // There is no null test on this path: a repeated Dispose calls DestroyBuffer again, then with
    // m_Buffer already null.
    if (explicitly)
        DestroyBuffer(this);
    else if (m_Buffer != nullptr)
        Debug::LogWarningMessage(
            System::String::New("A compute buffer was not released. Call Release() or Dispose() once it is no longer used.").Get());
    // Must stay after DestroyBuffer, which is given the wrapper and not the address; clearing it
    // earlier would lose the buffer to be freed.
    m_Buffer = nullptr;
}

void ComputeBuffer::DestroyBuffer(ComputeBuffer* buffer)
{
    static Managed::InternalCall<void(ComputeBuffer*)> s_Call("VornaEngine.ComputeBuffer::DestroyBuffer(VornaEngine.ComputeBuffer)");
    s_Call(buffer);
}

void ComputeBuffer::SetDataFromArray(System::Array* data)
{
    if (data == nullptr)
        Managed::ThrowNullReference();
    // The size of one element comes from the array's own class, so a float array passes 4 whatever
    // its length. The null check above is needed because this reads the array.
    InternalSetData(data, int32_t(data->GetElementClass().GetArrayElementSize()));
}

// An instance method, so the name string lists just the array and the size, while the C++
// signature also carries this as its first argument.
void ComputeBuffer::InternalSetData(System::Array* data, int32_t elementSize)
{
    static Managed::InternalCall<void(ComputeBuffer*, System::Array*, int32_t)> s_Call(
        "VornaEngine.ComputeBuffer::InternalSetData(System.Array,System.Int32)");
    s_Call(this, data, elementSize);
}

// Static, with both buffers passed on as given; no null or offset check is made here.
void ComputeBuffer::CopyCount(ComputeBuffer* source, ComputeBuffer* destination, int32_t destinationOffset)
{
    static Managed::InternalCall<void(ComputeBuffer*, ComputeBuffer*, int32_t)> s_Call(
        "VornaEngine.ComputeBuffer::CopyCount(VornaEngine.ComputeBuffer,VornaEngine.ComputeBuffer,System.Int32)");
    s_Call(source, destination, destinationOffset);
}
}

VORNA_CLASS_BEGIN(VornaEngine::ComputeBuffer, "VornaEngine", "ComputeBuffer", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("m_Ptr", m_Buffer);
    VORNA_CONSTRUCTOR(ConstructChecked);
    VORNA_CONSTRUCTOR(ConstructDefault);
    VORNA_FINALIZER();
    VORNA_METHOD(InitBuffer);
    VORNA_METHOD(Dispose);
    VORNA_METHOD(Release);
    VORNA_METHOD(DisposeInternal);
    VORNA_METHOD(DestroyBuffer);
    VORNA_NAMED_METHOD("SetData", SetDataFromArray);
    VORNA_METHOD(InternalSetData);
    VORNA_METHOD(CopyCount);
VORNA_CLASS_END

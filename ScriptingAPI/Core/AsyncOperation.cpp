/*
 * Forwards polling, priority and scene activation of a background operation to the engine, and
 * releases the native operation when the handle is collected. The handle's one field, m_Ptr, is
 * the link to that operation, and the methods here pass the whole handle rather than the pointer.
 * Finalize is the only method that reads the field itself.
 */
#include "ScriptingAPI/Core/AsyncOperation.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void AsyncOperation::InternalDestroy()
{
    static Managed::InternalCall<void(AsyncOperation*)> s_Call("VornaEngine.AsyncOperation::InternalDestroy()");
    s_Call(this);
}

bool AsyncOperation::GetIsDone()
{
    static Managed::InternalCall<bool(AsyncOperation*)> s_Call("VornaEngine.AsyncOperation::get_isDone()");
    return s_Call(this);
}

float AsyncOperation::GetProgress()
{
    static Managed::InternalCall<float(AsyncOperation*)> s_Call("VornaEngine.AsyncOperation::get_progress()");
    return s_Call(this);
}

int32_t AsyncOperation::GetPriority()
{
    static Managed::InternalCall<int32_t(AsyncOperation*)> s_Call("VornaEngine.AsyncOperation::get_priority()");
    return s_Call(this);
}

void AsyncOperation::SetPriority(int32_t priority)
{
    // The value goes on unchanged: -5 leaves here as -5 and becomes 0 on the engine's side, so
    // read the priority back to learn what was stored.
    static Managed::InternalCall<void(AsyncOperation*, int32_t)> s_Call("VornaEngine.AsyncOperation::set_priority(System.Int32)");
    s_Call(this, priority);
}

bool AsyncOperation::GetAllowSceneActivation()
{
    static Managed::InternalCall<bool(AsyncOperation*)> s_Call("VornaEngine.AsyncOperation::get_allowSceneActivation()");
    return s_Call(this);
}

void AsyncOperation::SetAllowSceneActivation(bool allow)
{
    static Managed::InternalCall<void(AsyncOperation*, bool)> s_Call(
        "VornaEngine.AsyncOperation::set_allowSceneActivation(System.Boolean)");
    s_Call(this, allow);
}

void AsyncOperation::Finalize()
{
    // A handle whose operation was released already (or never had one) holds nothing to release.
    Managed::FinalizeAfter(*this, [&] {
        // Without this test, finalising a handle made by the managed constructor would call the
        // engine with no operation and raise. The lambda only reads m_Ptr; it does not clear it
        // after the release.
        if (m_Ptr != nullptr)
            InternalDestroy();
    });
}
}

// The field is published as "ptr" and must stay the first one, since that is where the native
// operation is held.
VORNA_CLASS_BEGIN(VornaEngine::AsyncOperation, "VornaEngine", "AsyncOperation", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("ptr", m_Ptr);
    VORNA_METHOD(InternalDestroy);
    VORNA_NAMED_METHOD("get_isDone", GetIsDone);
    VORNA_NAMED_METHOD("get_progress", GetProgress);
    VORNA_NAMED_METHOD("get_priority", GetPriority);
    VORNA_NAMED_METHOD("set_priority", SetPriority);
    VORNA_NAMED_METHOD("get_allowSceneActivation", GetAllowSceneActivation);
    VORNA_NAMED_METHOD("set_allowSceneActivation", SetAllowSceneActivation);
    VORNA_FINALIZER();
VORNA_CLASS_END

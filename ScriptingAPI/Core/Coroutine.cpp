/*
 * Releases the engine's side of a coroutine handle, normally from the finaliser, and publishes the
 * handle's pointer field and release method to the managed runtime.
 */
#include "ScriptingAPI/Core/Coroutine.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void Coroutine::ReleaseCoroutine()
{
    static Managed::InternalCall<void(Coroutine*)> s_Call("VornaEngine.Coroutine::ReleaseCoroutine()");
    s_Call(this);
}

void Coroutine::Finalize()
{
    // The release goes through FinalizeAfter so that the base finaliser still runs if it throws.
    Managed::FinalizeAfter(*this, [&] { ReleaseCoroutine(); });
}
}

VORNA_CLASS_BEGIN(VornaEngine::Coroutine, "VornaEngine", "Coroutine", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("ptr", m_Ptr);
    VORNA_METHOD(ReleaseCoroutine);
    VORNA_FINALIZER();
VORNA_CLASS_END

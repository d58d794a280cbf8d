/*
 * Gives scripts a clip's length by forwarding to an engine internal call, and registers Motion and
 * its sealed subclass AnimationClip with the managed runtime.
 */
#include "ScriptingAPI/Animation/AnimationClip.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"

namespace VornaEngine
{
float AnimationClip::GetLength()
{
    // A function-local static, so the call object is built once, on the first read.
    static Managed::InternalCall<float(AnimationClip*)> s_Call("VornaEngine.AnimationClip::get_length()");
    return s_Call(this);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Motion, "VornaEngine", "Motion", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::AnimationClip, "VornaEngine", "AnimationClip", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_length", GetLength);
VORNA_CLASS_END

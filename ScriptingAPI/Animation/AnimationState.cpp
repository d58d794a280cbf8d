/*
 * Each property accessor forwards to the engine internal call of the same managed name and passes
 * the handle object itself. No values are cached here, so a property read asks the engine again
 * each time. The call objects are function-local statics, built on first use and shared by all
 * handles. The signature text has to agree with the C++ function type beside it, because the
 * compiler cannot check one against the other.
 */
#include "ScriptingAPI/Animation/AnimationState.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Animation/AnimationClip.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
// m_Ptr is not tested before the call; the exception for a cleared handle comes out of the
// internal call, and the same holds for the other accessors.
float AnimationState::GetTime()
{
    static Managed::InternalCall<float(AnimationState*)> s_Call("VornaEngine.AnimationState::get_time()");
    return s_Call(this);
}

void AnimationState::SetTime(float time)
{
    static Managed::InternalCall<void(AnimationState*, float)> s_Call("VornaEngine.AnimationState::set_time(System.Single)");
    s_Call(this, time);
}

float AnimationState::GetNormalizedTime()
{
    static Managed::InternalCall<float(AnimationState*)> s_Call("VornaEngine.AnimationState::get_normalizedTime()");
    return s_Call(this);
}

void AnimationState::SetNormalizedTime(float time)
{
    static Managed::InternalCall<void(AnimationState*, float)> s_Call("VornaEngine.AnimationState::set_normalizedTime(System.Single)");
    s_Call(this, time);
}

float AnimationState::GetSpeed()
{
    static Managed::InternalCall<float(AnimationState*)> s_Call("VornaEngine.AnimationState::get_speed()");
    return s_Call(this);
}

void AnimationState::SetSpeed(float speed)
{
    static Managed::InternalCall<void(AnimationState*, float)> s_Call("VornaEngine.AnimationState::set_speed(System.Single)");
    s_Call(this, speed);
}

float AnimationState::GetLength()
{
    static Managed::InternalCall<float(AnimationState*)> s_Call("VornaEngine.AnimationState::get_length()");
    return s_Call(this);
}

// The layer is a whole number, System.Int32 in the signature text, unlike the System.Single taken
// by the setters above.
void AnimationState::SetLayer(int32_t layer)
{
    static Managed::InternalCall<void(AnimationState*, int32_t)> s_Call("VornaEngine.AnimationState::set_layer(System.Int32)");
    s_Call(this, layer);
}

// The internal call yields a raw pointer, which the return statement turns into a Ref. The header
// only forward-declares AnimationClip, so its full definition is included in this file.
Managed::Ref<AnimationClip> AnimationState::GetClip()
{
    static Managed::InternalCall<AnimationClip*(AnimationState*)> s_Call("VornaEngine.AnimationState::get_clip()");
    return s_Call(this);
}

Managed::Ref<System::String> AnimationState::GetName()
{
    static Managed::InternalCall<System::String*(AnimationState*)> s_Call("VornaEngine.AnimationState::get_name()");
    return s_Call(this);
}
}

VORNA_CLASS_BEGIN(VornaEngine::AnimationState, "VornaEngine", "AnimationState", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("ptr", m_Ptr);
    // These get_ and set_ names are the ones used in the signature texts above; change both
    // together.
    VORNA_NAMED_METHOD("get_time", GetTime);
    VORNA_NAMED_METHOD("set_time", SetTime);
    VORNA_NAMED_METHOD("get_normalizedTime", GetNormalizedTime);
    VORNA_NAMED_METHOD("set_normalizedTime", SetNormalizedTime);
    VORNA_NAMED_METHOD("get_speed", GetSpeed);
    VORNA_NAMED_METHOD("set_speed", SetSpeed);
    VORNA_NAMED_METHOD("get_length", GetLength);
    VORNA_NAMED_METHOD("set_layer", SetLayer);
    VORNA_NAMED_METHOD("get_clip", GetClip);
    VORNA_NAMED_METHOD("get_name", GetName);
VORNA_CLASS_END

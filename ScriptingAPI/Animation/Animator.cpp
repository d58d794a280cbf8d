/*
 * Forwards triggers, playback and state queries to engine internal calls. Playing by name takes
 * one extra step: the name is hashed first and the call goes on through Play, so both forms start
 * a state through the same engine entry. StringToHash is static and needs no Animator, which lets
 * the animator information structs use it for their comparisons.
 */
#include "ScriptingAPI/Animation/Animator.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"

namespace VornaEngine
{
void Animator::SetTriggerByName(System::String* name)
{
    // The engine's name for this call is SetTriggerString, while scripts see the method as
    // SetTrigger.
    static Managed::InternalCall<void(Animator*, System::String*)> s_Call("VornaEngine.Animator::SetTriggerString(System.String)");
    s_Call(this, name);
}

void Animator::ResetTriggerByName(System::String* name)
{
    static Managed::InternalCall<void(Animator*, System::String*)> s_Call("VornaEngine.Animator::ResetTriggerString(System.String)");
    s_Call(this, name);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer)
{
    static Managed::InternalCall<AnimatorStateInfo(Animator*, int32_t)> s_Call(
        "VornaEngine.Animator::GetCurrentAnimatorStateInfo(System.Int32)");
    return s_Call(this, layer);
}

void Animator::PlayByStateName(System::String* stateName, int32_t layer, float normalizedTime)
{
    // The layer and time pass through unchanged, so kAnyLayer (-1) and kCurrentTime (minus
    // infinity) reach the engine call as they are.
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int32_t stateNameHash, int32_t layer, float normalizedTime)
{
    static Managed::InternalCall<void(Animator*, int32_t, int32_t, float)> s_Call(
        "VornaEngine.Animator::Play(System.Int32,System.Int32,System.Single)");
    s_Call(this, stateNameHash, layer, normalizedTime);
}

int32_t Animator::StringToHash(System::String* name)
{
    static Managed::InternalCall<int32_t(System::String*)> s_Call("VornaEngine.Animator::StringToHash(System.String)");
    return s_Call(name);
}

// Typed as the base Object, so a caller that needs a more specific type has to cast.
Managed::Ref<Object> Animator::GetRuntimeAnimatorController()
{
    static Managed::InternalCall<Object*(Animator*)> s_Call("VornaEngine.Animator::get_runtimeAnimatorController()");
    return s_Call(this);
}

void Animator::Update(float deltaTime)
{
    static Managed::InternalCall<void(Animator*, float)> s_Call("VornaEngine.Animator::Update(System.Single)");
    s_Call(this, deltaTime);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Animator, "VornaEngine", "Animator", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("SetTrigger", SetTriggerByName);
    VORNA_NAMED_METHOD("ResetTrigger", ResetTriggerByName);
    VORNA_METHOD(GetCurrentAnimatorStateInfo);
    // Both overloads are registered as Play; the first parameter, a string or an integer hash,
    // tells them apart.
    VORNA_NAMED_METHOD("Play", PlayByStateName);
    VORNA_METHOD(Play);
    VORNA_METHOD(StringToHash);
    VORNA_NAMED_METHOD("get_runtimeAnimatorController", GetRuntimeAnimatorController);
    VORNA_METHOD(Update);
VORNA_CLASS_END

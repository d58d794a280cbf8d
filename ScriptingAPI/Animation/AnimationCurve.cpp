/*
 * Forwards the managed curve's operations to engine internal calls named by signature text, then
 * registers the class. Both constructors go through Init, which receives the key array or null,
 * and the finalizer goes through Cleanup, so the native curve lives between those two calls.
 * Single keys cross to the engine by address through the two INTERNAL_CALL methods, while numbers
 * and arrays are passed directly.
 */
#include "ScriptingAPI/Animation/AnimationCurve.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void AnimationCurve::Finalize()
{
    Managed::FinalizeAfter(*this, [&] { Cleanup(); });
}

float AnimationCurve::Evaluate(float time)
{
    static Managed::InternalCall<float(AnimationCurve*, float)> s_Call("VornaEngine.AnimationCurve::Evaluate(System.Single)");
    return s_Call(this, time);
}

Managed::Ref<System::Array> AnimationCurve::GetKeys()
{
    static Managed::InternalCall<System::Array*(AnimationCurve*)> s_Call("VornaEngine.AnimationCurve::GetKeys()");
    return s_Call(this);
}

Keyframe AnimationCurve::GetKey_Internal(int32_t index)
{
    // Zeroed first, so the key has defined contents before the engine writes through its address.
    Keyframe key{};
    INTERNAL_CALL_GetKey_Internal(this, index, key);
    return key;
}

int32_t AnimationCurve::GetLength()
{
    static Managed::InternalCall<int32_t(AnimationCurve*)> s_Call("VornaEngine.AnimationCurve::get_length()");
    return s_Call(this);
}

// With keys at times 0 and 2, adding one at time 1 gives index 1; adding another at time 2 gives
// -1 and leaves the curve as it was.
int32_t AnimationCurve::INTERNAL_CALL_AddKey_Internal(AnimationCurve* curve, const Keyframe& key)
{
    // A by-reference managed parameter, written with & in the signature text, is a pointer in the
    // C++ function type, hence &key below.
    static Managed::InternalCall<int32_t(AnimationCurve*, const Keyframe*)> s_Call(
        "VornaEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal(VornaEngine.AnimationCurve,VornaEngine.Keyframe&)");
    return s_Call(curve, &key);
}

void AnimationCurve::INTERNAL_CALL_GetKey_Internal(AnimationCurve* curve, int32_t index, Keyframe& key)
{
    static Managed::InternalCall<void(AnimationCurve*, int32_t, Keyframe*)> s_Call(
        "VornaEngine.AnimationCurve::INTERNAL_CALL_GetKey_Internal(VornaEngine.AnimationCurve,System.Int32,VornaEngine.Keyframe&)");
    s_Call(curve, index, &key);
}

void AnimationCurve::Init(System::Array* keys)
{
    static Managed::InternalCall<void(AnimationCurve*, System::Array*)> s_Call("VornaEngine.AnimationCurve::Init(VornaEngine.Keyframe[])");
    s_Call(this, keys);
}

void AnimationCurve::Cleanup()
{
    static Managed::InternalCall<void(AnimationCurve*)> s_Call("VornaEngine.AnimationCurve::Cleanup()");
    s_Call(this);
}
}

VORNA_CLASS_BEGIN(VornaEngine::AnimationCurve, "VornaEngine", "AnimationCurve", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("ptr", m_Ptr);
    // The two constructors are told apart by their parameters: this one takes the key array, the
    // next takes nothing.
    VORNA_CONSTRUCTOR(ConstructWithKeys);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_FINALIZER();
    VORNA_METHOD(Evaluate);
    VORNA_NAMED_METHOD("get_keys", GetKeys);
    VORNA_METHOD(AddKey);
    VORNA_METHOD(AddKey_Internal);
    VORNA_NAMED_METHOD("get_Item", GetItem);
    VORNA_METHOD(GetKey_Internal);
    VORNA_NAMED_METHOD("get_length", GetLength);
    VORNA_METHOD(INTERNAL_CALL_AddKey_Internal);
    VORNA_METHOD(INTERNAL_CALL_GetKey_Internal);
    VORNA_METHOD(Init);
    VORNA_METHOD(Cleanup);
VORNA_CLASS_END

/*
 * Gives scripts delayed calls by method name, coroutines, a layout flag and printing. PrintMessage
 * goes through Debug and StartCoroutineByName through StartCoroutine; the other methods each make
 * one native call with this as the first argument. Nothing is stored in the object here, and names
 * and routines are passed on without being checked. The rows at the end register the methods for
 * the managed side.
 */
#include "ScriptingAPI/Core/GameBehaviour.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"

namespace VornaEngine
{
void GameBehaviour::Invoke(System::String* methodName, float time)
{
    // The signature string lists the managed parameters alone, while the function type starts with
    // the receiver, so it has one parameter more. A change to one must be matched in the other.
    static Managed::InternalCall<void(GameBehaviour*, System::String*, float)> s_Call(
        "VornaEngine.GameBehaviour::Invoke(System.String,System.Single)");
    s_Call(this, methodName, time);
}

// The repeat rate is passed on as given; its allowed range is not tested in this method.
void GameBehaviour::InvokeRepeating(System::String* methodName, float time, float repeatRate)
{
    static Managed::InternalCall<void(GameBehaviour*, System::String*, float, float)> s_Call(
        "VornaEngine.GameBehaviour::InvokeRepeating(System.String,System.Single,System.Single)");
    s_Call(this, methodName, time, repeatRate);
}

void GameBehaviour::CancelInvoke(System::String* methodName)
{
    static Managed::InternalCall<void(GameBehaviour*, System::String*)> s_Call("VornaEngine.GameBehaviour::CancelInvoke(System.String)");
    s_Call(this, methodName);
}

bool GameBehaviour::IsInvoking(System::String* methodName)
{
    static Managed::InternalCall<bool(GameBehaviour*, System::String*)> s_Call("VornaEngine.GameBehaviour::IsInvoking(System.String)");
    return s_Call(this, methodName);
}

// Has a native call of its own, so it needs no name and does not go through CancelInvoke.
void GameBehaviour::CancelAllInvokes()
{
    static Managed::InternalCall<void(GameBehaviour*)> s_Call("VornaEngine.GameBehaviour::Internal_CancelInvokeAll()");
    s_Call(this);
}

bool GameBehaviour::IsInvokingAny()
{
    static Managed::InternalCall<bool(GameBehaviour*)> s_Call("VornaEngine.GameBehaviour::Internal_IsInvokingAll()");
    return s_Call(this);
}

Managed::Ref<Coroutine> GameBehaviour::StartCoroutineFromEnumerator(System::Object* routine)
{
    static Managed::InternalCall<Coroutine*(GameBehaviour*, System::Object*)> s_Call(
        "VornaEngine.GameBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)");
    // The engine answers with a raw pointer, which the return wraps in the Ref that the caller
    // then holds.
    return s_Call(this, routine);
}

Managed::Ref<Coroutine> GameBehaviour::StartCoroutineByName(System::String* methodName)
{
    // A null value stands for no argument, which lets both by-name forms share one native call.
    return StartCoroutine(methodName, nullptr);
}

Managed::Ref<Coroutine> GameBehaviour::StartCoroutine(System::String* methodName, System::Object* value)
{
    static Managed::InternalCall<Coroutine*(GameBehaviour*, System::String*, System::Object*)> s_Call(
        "VornaEngine.GameBehaviour::StartCoroutine(System.String,System.Object)");
    return s_Call(this, methodName, value);
}

// A coroutine can be stopped by name, by its enumerator or by its handle. Each way has its own
// native call, so the method must match the kind of key the caller holds.
void GameBehaviour::StopCoroutine(System::String* methodName)
{
    static Managed::InternalCall<void(GameBehaviour*, System::String*)> s_Call("VornaEngine.GameBehaviour::StopCoroutine(System.String)");
    s_Call(this, methodName);
}

void GameBehaviour::StopCoroutineFromEnumerator(System::Object* routine)
{
    static Managed::InternalCall<void(GameBehaviour*, System::Object*)> s_Call(
        "VornaEngine.GameBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)");
    s_Call(this, routine);
}

void GameBehaviour::StopCoroutineHandle(Coroutine* routine)
{
    static Managed::InternalCall<void(GameBehaviour*, Coroutine*)> s_Call(
        "VornaEngine.GameBehaviour::StopCoroutine_Auto(VornaEngine.Coroutine)");
    s_Call(this, routine);
}

void GameBehaviour::StopAllCoroutines()
{
    static Managed::InternalCall<void(GameBehaviour*)> s_Call("VornaEngine.GameBehaviour::StopAllCoroutines()");
    s_Call(this);
}

void GameBehaviour::PrintMessage(System::Object* message)
{
    // Takes the whole Debug path: the entry has type kLog and no context, so a type filter below 3
    // drops it, and a null message is logged as "Null".
    Debug::LogMessage(message);
}

bool GameBehaviour::GetUseGUILayout()
{
    static Managed::InternalCall<bool(GameBehaviour*)> s_Call("VornaEngine.GameBehaviour::get_useGUILayout()");
    return s_Call(this);
}

void GameBehaviour::SetUseGUILayout(bool value)
{
    static Managed::InternalCall<void(GameBehaviour*, bool)> s_Call("VornaEngine.GameBehaviour::set_useGUILayout(System.Boolean)");
    s_Call(this, value);
}
}

VORNA_CLASS_BEGIN(VornaEngine::GameBehaviour, "VornaEngine", "GameBehaviour", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_METHOD(PrintMessage);
    VORNA_METHOD(Invoke);
    VORNA_METHOD(InvokeRepeating);
    VORNA_METHOD(CancelInvoke);
    VORNA_METHOD(IsInvoking);
    VORNA_METHOD(CancelAllInvokes);
    VORNA_METHOD(IsInvokingAny);
    VORNA_METHOD(StartCoroutineFromEnumerator);
    VORNA_METHOD(StartCoroutineByName);
    VORNA_METHOD(StartCoroutine);
    VORNA_METHOD(StopCoroutine);
    VORNA_METHOD(StopCoroutineFromEnumerator);
    VORNA_METHOD(StopCoroutineHandle);
    VORNA_METHOD(StopAllCoroutines);
    // These two rows give the accessor names of a managed property, get_ and set_, which differ
    // from the C++ names; the rows above give no separate name.
    VORNA_NAMED_METHOD("get_useGUILayout", GetUseGUILayout);
    VORNA_NAMED_METHOD("set_useGUILayout", SetUseGUILayout);
VORNA_CLASS_END

// Engine side of VornaEngine.GameBehaviour's and VornaEngine.Coroutine's internal calls. The
// coroutine calls check in this order: the argument's null test, then this is resolved, then
// the script-component test, then the script host's operation.
#include "Runtime/GameScripts/Coroutine.h"
#include "Runtime/GameScripts/DelayedScriptCalls.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace GameBehaviourBindings
{
// Relies on the resolver raising instead of returning null, since the result is dereferenced at
// once.
GameBehaviour& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<GameBehaviour>(self);
}

// this resolved, then tested for being a script component (a live object of the script class
// or one derived from it); anything else raises the argument exception with the given text.
GameBehaviour& ScriptComponentOrRaise(ScriptingObjectPtr self, const char* text)
{
    // Resolved as a plain Object, not as GameBehaviour, so that an object of another class gets as
    // far as the test below and raises the caller's text.
    Object* native = GetNativeObjectOrThrow<Object>(self);
    if (native->GetInstanceID() == 0 || !native->IsDerivedFromClassID(GameBehaviour::kClassID))
        RaiseArgumentException("%s", text);
    return *static_cast<GameBehaviour*>(native);
}

// Passed as an argument to the "%s" format, so a percent sign in these texts would be harmless.
constexpr const char* kStartText = "Coroutines can only be started from a GameBehaviour";
constexpr const char* kStopText = "Coroutines can only be stopped on a GameBehaviour";

void Internal_CancelInvokeAll(ScriptingObjectPtr self)
{
    // The overload without a name covers the behaviour's pending calls as a whole;
    // CancelInvokeByName uses the one with a name.
    CancelInvoke(Self(self));
}

bool Internal_IsInvokingAll(ScriptingObjectPtr self)
{
    return IsInvoking(Self(self));
}

// Shares InvokeDelayed with InvokeRepeating; the last argument is what sets them apart. A time of
// 2 gives (2, 0) here, while InvokeRepeating with time 2 and rate 0.5 gives (2, 0.5).
void Invoke(ScriptingObjectPtr self, ScriptingStringPtr methodName, float time)
{
    // Resolved in a statement of its own, so a bad this raises before the name is converted.
    GameBehaviour& behaviour = Self(self);
    // The temporary string lives until the end of the full expression, which keeps the pointer
    // valid during the call but not after it.
    InvokeDelayed(behaviour, ICallString::ToUTF8(methodName).c_str(), time, 0.0f);
}

void InvokeRepeating(ScriptingObjectPtr self, ScriptingStringPtr methodName, float time, float repeatRate)
{
    GameBehaviour& behaviour = Self(self);
    // A rate of 0 makes this the same call as Invoke.
    InvokeDelayed(behaviour, ICallString::ToUTF8(methodName).c_str(), time, repeatRate);
}

void CancelInvokeByName(ScriptingObjectPtr self, ScriptingStringPtr methodName)
{
    GameBehaviour& behaviour = Self(self);
    CancelInvoke(behaviour, ICallString::ToUTF8(methodName).c_str());
}

bool IsInvokingByName(ScriptingObjectPtr self, ScriptingStringPtr methodName)
{
    GameBehaviour& behaviour = Self(self);
    return IsInvoking(behaviour, ICallString::ToUTF8(methodName).c_str());
}

// Starts from an enumerator object the script has already created; StartCoroutineNamed starts from
// a method name instead.
ScriptingObjectPtr StartCoroutine_Auto(ScriptingObjectPtr self, ScriptingObjectPtr routine)
{
    // Tested before this is resolved, so with both bad the null exception is the one raised. The
    // raise must not return, as the code below would go on with the null routine.
    if (routine == nullptr)
        RaiseNullExceptionObjectNull();
    return StartCoroutineFromEnumerator(ScriptComponentOrRaise(self, kStartText), routine);
}

ScriptingObjectPtr StartCoroutineNamed(ScriptingObjectPtr self, ScriptingStringPtr methodName, ScriptingObjectPtr value)
{
    // Tests the managed reference itself: a null name raises, an empty one goes on to the lookup
    // by name.
    if (methodName == nullptr)
        RaiseNullExceptionObjectNull();
    GameBehaviour& behaviour = ScriptComponentOrRaise(self, kStartText);
    // The zero-terminated copy lives for the call.
    const core::string name = ICallString::ToUTF8(methodName);
    return StartCoroutineByName(behaviour, name.c_str(), value);
}

// Resolves this through Self, so unlike the stops by enumerator or handle it does not raise
// kStopText, and it has no null test of its own for the name.
void StopCoroutineNamed(ScriptingObjectPtr self, ScriptingStringPtr methodName)
{
    GameBehaviour& behaviour = Self(self);
    StopCoroutineByName(behaviour, ICallString::ToUTF8(methodName).c_str());
}

// Identifies the coroutine by the enumerator object it was started from, whereas
// StopCoroutine_Auto takes the handle.
void StopCoroutineViaEnumerator_Auto(ScriptingObjectPtr self, ScriptingObjectPtr routine)
{
    if (routine == nullptr)
        RaiseNullExceptionObjectNull();
    StopCoroutineByEnumerator(ScriptComponentOrRaise(self, kStopText), routine);
}

void StopCoroutine_Auto(ScriptingObjectPtr self, ScriptingObjectPtr routine)
{
    // The test is on the native pointer behind the handle, not on the managed reference, so a
    // handle already cleared by ReleaseCoroutine raises here.
    Coroutine* coroutine = GetCoroutineFromScriptingObject(routine);
    if (coroutine == nullptr)
        RaiseNullExceptionObjectNull();
    StopCoroutine(ScriptComponentOrRaise(self, kStopText), coroutine);
}

void StopAllCoroutinesOfThis(ScriptingObjectPtr self)
{
    StopAllCoroutines(Self(self));
}

bool get_useGUILayout(ScriptingObjectPtr self)
{
    return Self(self).GetUseGUILayout();
}

void set_useGUILayout(ScriptingObjectPtr self, bool value)
{
    Self(self).SetUseGUILayout(value);
}

// The handle forgets its native coroutine, so a later stop through it raises "(null)" instead
// of reaching a record that may be gone.
void ReleaseCoroutine(ScriptingObjectPtr self)
{
    // Read before the handle is cleared, because the next line wipes the one place this pointer is
    // taken from. The release comes last and works on the local copy.
    Coroutine* coroutine = GetCoroutineFromScriptingObject(self);
    SetCachedPtrInScriptingObject(self, nullptr);
    ReleaseCoroutineFromScript(coroutine);
}
}

void RegisterGameBehaviourBindings()
{
    using namespace GameBehaviourBindings;
    // One managed method: its full name and the function's address with the type erased, so the
    // compiler cannot check a signature against the managed side.
    struct Row
    {
        const char* name;
        const void* function;
    };
    // The name string is what binds, not the C++ name: CancelInvoke maps to CancelInvokeByName and
    // StartCoroutine to StartCoroutineNamed. The array has no fixed size, so a new row is enough
    // to register another call.
    static const Row kRows[] = {
        {"VornaEngine.GameBehaviour::Internal_CancelInvokeAll", reinterpret_cast<const void*>(&Internal_CancelInvokeAll)},
        {"VornaEngine.GameBehaviour::Internal_IsInvokingAll", reinterpret_cast<const void*>(&Internal_IsInvokingAll)},
        {"VornaEngine.GameBehaviour::Invoke", reinterpret_cast<const void*>(&Invoke)},
        {"VornaEngine.GameBehaviour::InvokeRepeating", reinterpret_cast<const void*>(&InvokeRepeating)},
        {"VornaEngine.GameBehaviour::CancelInvoke", reinterpret_cast<const void*>(&CancelInvokeByName)},
        {"VornaEngine.GameBehaviour::IsInvoking", reinterpret_cast<const void*>(&IsInvokingByName)},
        {"VornaEngine.GameBehaviour::StartCoroutine_Auto", reinterpret_cast<const void*>(&StartCoroutine_Auto)},
        {"VornaEngine.GameBehaviour::StartCoroutine", reinterpret_cast<const void*>(&StartCoroutineNamed)},
        {"VornaEngine.GameBehaviour::StopCoroutine", reinterpret_cast<const void*>(&StopCoroutineNamed)},
        {"VornaEngine.GameBehaviour::StopCoroutineViaEnumerator_Auto", reinterpret_cast<const void*>(&StopCoroutineViaEnumerator_Auto)},
        {"VornaEngine.GameBehaviour::StopCoroutine_Auto", reinterpret_cast<const void*>(&StopCoroutine_Auto)},
        {"VornaEngine.GameBehaviour::StopAllCoroutines", reinterpret_cast<const void*>(&StopAllCoroutinesOfThis)},
        {"VornaEngine.GameBehaviour::get_useGUILayout", reinterpret_cast<const void*>(&get_useGUILayout)},
        {"VornaEngine.GameBehaviour::set_useGUILayout", reinterpret_cast<const void*>(&set_useGUILayout)},
    };
    for (const Row& row : kRows)
        RegisterInternalCall(row.name, row.function);
}

void RegisterCoroutineBindings()
{
    // Registered apart from the table because the method belongs to the managed Coroutine class,
    // though its function shares the namespace above.
    RegisterInternalCall("VornaEngine.Coroutine::ReleaseCoroutine", reinterpret_cast<const void*>(&GameBehaviourBindings::ReleaseCoroutine));
}

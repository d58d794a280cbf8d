// VornaEngine.GameBehaviour: the base class of every game and UI script: delayed calls of its
// own methods by name and coroutines, all through the engine's internal calls. The engine
// creates script components and binds their managed objects.
#pragma once

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/Coroutine.h"

namespace System
{
class String;
}

namespace VornaEngine
{
class GameBehaviour : public Behaviour
{
    VORNA_CLASS(GameBehaviour, Behaviour)
public:
    void Invoke(System::String* methodName, float time);
    // A repeat rate of 0 calls once; otherwise it must be above 0.00001.
    void InvokeRepeating(System::String* methodName, float time, float repeatRate);
    void CancelInvoke(System::String* methodName);
    bool IsInvoking(System::String* methodName);
    void CancelAllInvokes();
    bool IsInvokingAny();

    Managed::Ref<Coroutine> StartCoroutineFromEnumerator(System::Object* routine);
    Managed::Ref<Coroutine> StartCoroutineByName(System::String* methodName);
    Managed::Ref<Coroutine> StartCoroutine(System::String* methodName, System::Object* value);
    void StopCoroutine(System::String* methodName);
    void StopCoroutineFromEnumerator(System::Object* routine);
    void StopCoroutineHandle(Coroutine* routine);
    void StopAllCoroutines();

    // A plain log message (Debug's Log) of the message's text.
    static void PrintMessage(System::Object* message);

    bool GetUseGUILayout();
    void SetUseGUILayout(bool value);
};
}

// The managed classes the behaviour-script tests run against: stand-ins for the parts of the
// engine assembly the script host reads (script bases, yield instructions, the coroutine
// handle, the coroutine entry points), and scripts written as a game writes them.
#pragma once

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/VornaException.h"

class GameBehaviour;

// What the scripts did, in order ("Class.Method" or free text).
std::vector<std::string>& ScriptJournal();
void Note(const std::string& entry);

namespace VornaEngine
{
class Coroutine : public System::Object
{
    VORNA_CLASS(Coroutine, System::Object)
public:
    void Finalize() override;
    void* m_Ptr;
};

class AsyncOperation : public System::Object
{
    VORNA_CLASS(AsyncOperation, System::Object)
public:
    void* ptr;
};

class WaitForSeconds : public System::Object
{
    VORNA_CLASS(WaitForSeconds, System::Object)
public:
    explicit WaitForSeconds(float seconds) : m_Seconds(seconds) {}
    float m_Seconds;
};

class WaitForFixedUpdate : public System::Object
{
    VORNA_CLASS(WaitForFixedUpdate, System::Object)
};

class WaitForEndOfFrame : public System::Object
{
    VORNA_CLASS(WaitForEndOfFrame, System::Object)
};



// The script API members the test scripts use, calling the engine entry points directly.
class GameBehaviour : public Behaviour
{
    VORNA_CLASS(GameBehaviour, Behaviour)
public:
    ::GameBehaviour& Native() const;
    Managed::Ref<Coroutine> StartCoroutine(Managed::Enumerator routine);
    Managed::Ref<Coroutine> StartCoroutine(const char* name, System::Object* argument = nullptr);
    void StopCoroutine(const char* name);
    void StopAllCoroutines();
    void Invoke(const char* name, float time);
    void InvokeRepeating(const char* name, float time, float rate);
    void CancelInvoke(const char* name);
    bool SendMessage(const char* name, System::Object* argument = nullptr);
    void SetEnabled(bool enabled);
};

class ScriptableObject : public Object
{
    VORNA_CLASS(ScriptableObject, Object)
};

class RenderTexture : public Object
{
    VORNA_CLASS(RenderTexture, Object)
};

class Collision : public System::Object
{
    VORNA_CLASS(Collision, System::Object)
};

class SetupCoroutine : public System::Object
{
    VORNA_CLASS(SetupCoroutine, System::Object)
public:
    static void InvokeMoveNext(System::Object* enumerator, void* result);
    static System::Object* InvokeMember(System::Object* target, System::String* name, System::Object* argument);
    static inline std::vector<std::string> s_InvokedMembers;
};

}

#include "Tests/Runtime/GameScripts/GameScriptsTestClasses.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/Coroutine.h"
#include "Runtime/GameScripts/DelayedScriptCalls.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/ScriptMessageDispatch.h"

std::vector<std::string>& ScriptJournal()
{
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

void Note(const std::string& entry)
{
    ScriptJournal().push_back(entry);
}

namespace VornaEngine
{
void Coroutine::Finalize()
{
    ReleaseCoroutineFromScript(static_cast<::Coroutine*>(m_Ptr));
}

::GameBehaviour& GameBehaviour::Native() const
{
    return *static_cast<::GameBehaviour*>(GetCachedPtr());
}

Managed::Ref<Coroutine> GameBehaviour::StartCoroutine(Managed::Enumerator routine)
{
    return static_cast<Coroutine*>(StartCoroutineFromEnumerator(Native(), AsObject(routine.Get())));
}

Managed::Ref<Coroutine> GameBehaviour::StartCoroutine(const char* name, System::Object* argument)
{
    return static_cast<Coroutine*>(StartCoroutineByName(Native(), name, argument));
}

void GameBehaviour::StopCoroutine(const char* name)
{
    StopCoroutineByName(Native(), name);
}

void GameBehaviour::StopAllCoroutines()
{
    ::StopAllCoroutines(Native());
}

void GameBehaviour::Invoke(const char* name, float time)
{
    InvokeDelayed(Native(), name, time, 0.0f);
}

void GameBehaviour::InvokeRepeating(const char* name, float time, float rate)
{
    InvokeDelayed(Native(), name, time, rate);
}

void GameBehaviour::CancelInvoke(const char* name)
{
    ::CancelInvoke(Native(), name);
}

bool GameBehaviour::SendMessage(const char* name, System::Object* argument)
{
    return SendMessageToScripts(Native().GetGameObject(), name, argument);
}

void GameBehaviour::SetEnabled(bool enabled)
{
    Native().SetEnabled(enabled);
}

void SetupCoroutine::InvokeMoveNext(System::Object* enumerator, void* result)
{
    *static_cast<bool*>(result) = Managed::EnumeratorMoveNext(enumerator);
}

System::Object* SetupCoroutine::InvokeMember(System::Object*, System::String* name, System::Object*)
{
    s_InvokedMembers.push_back(System::String::ToUTF8(name));
    return nullptr;
}
}

using namespace Managed;

VORNA_CLASS_BEGIN(VornaEngine::Coroutine, "VornaEngine", "Coroutine", VornaEngine::GetEngineAssembly, kClassPublic | kClassSealed)
    VORNA_FIELD(m_Ptr);
    VORNA_FINALIZER();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::AsyncOperation, "VornaEngine", "AsyncOperation", VornaEngine::GetEngineAssembly, kClassPublic)
    VORNA_FIELD(ptr);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::WaitForSeconds, "VornaEngine", "WaitForSeconds", VornaEngine::GetEngineAssembly, kClassPublic)
    VORNA_FIELD(m_Seconds);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::WaitForFixedUpdate, "VornaEngine", "WaitForFixedUpdate", VornaEngine::GetEngineAssembly, kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::WaitForEndOfFrame, "VornaEngine", "WaitForEndOfFrame", VornaEngine::GetEngineAssembly, kClassPublic)
VORNA_CLASS_END



VORNA_CLASS_BEGIN(VornaEngine::GameBehaviour, "VornaEngine", "GameBehaviour", VornaEngine::GetEngineAssembly, kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::ScriptableObject, "VornaEngine", "ScriptableObject", VornaEngine::GetEngineAssembly, kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::RenderTexture, "VornaEngine", "RenderTexture", VornaEngine::GetEngineAssembly, kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::Collision, "VornaEngine", "Collision", VornaEngine::GetEngineAssembly, kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::SetupCoroutine, "VornaEngine", "SetupCoroutine", VornaEngine::GetEngineAssembly, kClassPublic)
    VORNA_METHOD(InvokeMoveNext);
    VORNA_METHOD(InvokeMember);
VORNA_CLASS_END

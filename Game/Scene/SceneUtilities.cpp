/*
 * Three unrelated helpers share this code. The logger and the singleton write fixed lines through
 * one small log function, and the singleton is reached through a static reference that is filled
 * on demand. The remover acts once and takes its own object with it.
 */
#include "Game/Scene/SceneUtilities.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"

using gamerequire::Require;
namespace SceneNames = GameNames::SceneScripts;

namespace sceneutilities
{
// Wraps the plain C string in a managed one, which the engine's log call takes.
void Log(const char* line)
{
    VornaEngine::Debug::LogMessage(System::String::New(line).Get());
}
}

// The one reference shared by all callers of get_Instance; it is also registered below as the
// class's static field.
Managed::Ref<PersistentSingletonFactory> PersistentSingletonFactory::s_Instance;

void EventLogger::Construct()
{
    // The second flag starts set, so after construction a single SetFirst is enough for ClearBoth
    // to act.
    secondFlag = true;
}

void EventLogger::LogFirst()
{
    sceneutilities::Log(SceneNames::kEventLogA);
}

void EventLogger::LogSecond()
{
    sceneutilities::Log(SceneNames::kEventLogB);
}

void EventLogger::ClearSecond()
{
    secondFlag = false;
    sceneutilities::Log(SceneNames::kEventLogCleared);
}

void EventLogger::SetSecond()
{
    secondFlag = true;
    sceneutilities::Log(SceneNames::kEventLogSet);
}

void EventLogger::ClearBoth()
{
    // The flags are cleared only as a pair: with just one of them set, the call changes nothing.
    if (firstFlag && secondFlag)
        firstFlag = secondFlag = false;
}

void PersistentSingletonFactory::Construct()
{
    text = System::String::New("");
}

Managed::Ref<PersistentSingletonFactory> PersistentSingletonFactory::get_Instance()
{
    // The test runs on each call, so a new host is made whenever the kept reference tests false,
    // not just the first time. Later calls return the same component.
    if (!VornaEngine::Object::OperatorBool(s_Instance.Get()))
    {
        Managed::Ref<VornaEngine::GameObject> host = Managed::New<VornaEngine::GameObject>();
        host->ConstructNamed(System::String::New(SceneNames::kSingletonObject).Get());
        s_Instance = host->AddComponentOfType<PersistentSingletonFactory>();
    }
    return s_Instance;
}

void PersistentSingletonFactory::Log()
{
    sceneutilities::Log(SceneNames::kSingletonLog);
}

void ActivateAndRemove::Run()
{
    Require(target).SetActive(true);
    // Removal comes last because it destroys the object this component sits on at once; no member
    // may be used after it.
    VornaEngine::Object::DestroyImmediateDefault(GetGameObject().Get());
}

VORNA_CLASS_BEGIN(EventLogger, "", "EventLogger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(firstFlag);
    VORNA_FIELD(secondFlag);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(LogFirst);
    VORNA_METHOD(LogSecond);
    VORNA_METHOD(ClearSecond);
    VORNA_METHOD(SetSecond);
    VORNA_METHOD(SetFirst);
    VORNA_METHOD(ClearBoth);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(PersistentSingletonFactory, "", "PersistentSingletonFactory", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(text).Public();
    VORNA_FIELD(reference);
    // Binds the managed name to the same storage get_Instance reads and writes, so both see one
    // instance.
    c.Static("instance", &s_Instance);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(get_Instance);
    VORNA_METHOD(Log);
    VORNA_METHOD(get_Reference);
    VORNA_METHOD(set_Reference);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ActivateAndRemove, "", "ActivateAndRemove", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(target).Public();
    VORNA_METHOD(set_Target);
    VORNA_METHOD(Run);
VORNA_CLASS_END

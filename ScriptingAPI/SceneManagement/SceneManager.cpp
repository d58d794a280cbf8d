#include "ScriptingAPI/SceneManagement/SceneManager.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine::SceneManagement
{
namespace
{
void StoreSceneLoadedHandlers(Managed::Ref<System::MulticastDelegate> combined)
{
    if (combined && !combined->GetClass().IsSubclassOf(SceneLoadedCallback::StaticClass()))
        Managed::ThrowInvalidCast(combined->GetClass(), SceneLoadedCallback::StaticClass());
    SceneManager::s_SceneLoaded = combined;
}
}

Scene SceneManager::GetActiveScene()
{
    Scene scene{0};
    INTERNAL_CALL_GetActiveScene(scene);
    return scene;
}

void SceneManager::INTERNAL_CALL_GetActiveScene(Scene& scene)
{
    static Managed::InternalCall<void(Scene*)> s_Call(
        "VornaEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetActiveScene(VornaEngine.SceneManagement.Scene&)");
    s_Call(&scene);
}

Managed::Ref<AsyncOperation> SceneManager::LoadSceneAsyncNameIndexInternal(System::String* sceneName, int32_t buildIndex, bool additive,
                                                                           bool mustCompleteNextFrame)
{
    static Managed::InternalCall<AsyncOperation*(System::String*, int32_t, bool, bool)> s_Call(
        "VornaEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal(System.String,System.Int32,System.Boolean,"
        "System.Boolean)");
    return s_Call(sceneName, buildIndex, additive, mustCompleteNextFrame);
}

void SceneManager::LoadSceneByName(System::String* sceneName)
{
    LoadSceneAsyncNameIndexInternal(sceneName, -1, false, true);
}

void SceneManager::LoadSceneByNameWithMode(System::String* sceneName, int32_t mode)
{
    LoadSceneAsyncNameIndexInternal(sceneName, -1, mode == kLoadSceneModeAdditive, true);
}

void SceneManager::AddSceneLoadedHandler(System::MulticastDelegate* handler)
{
    StoreSceneLoadedHandlers(System::MulticastDelegate::Combine(s_SceneLoaded.Get(), handler));
}

void SceneManager::RemoveSceneLoadedHandler(System::MulticastDelegate* handler)
{
    StoreSceneLoadedHandlers(System::MulticastDelegate::Remove(s_SceneLoaded.Get(), handler));
}

void SceneManager::Internal_SceneLoaded(Scene scene, int32_t mode)
{
    if (s_SceneLoaded)
    {
        void* arguments[] = {&scene, &mode};
        s_SceneLoaded->Invoke(arguments);
    }
}

void SceneManager::Internal_SceneUnloaded(Scene scene)
{
    if (s_SceneUnloaded)
    {
        void* arguments[] = {&scene};
        s_SceneUnloaded->Invoke(arguments);
    }
}

void SceneManager::Internal_ActiveSceneChanged(Scene previous, Scene next)
{
    if (s_ActiveSceneChanged)
    {
        void* arguments[] = {&previous, &next};
        s_ActiveSceneChanged->Invoke(arguments);
    }
}
}

VORNA_CLASS_BEGIN(VornaEngine::SceneManagement::SceneManager, "VornaEngine.SceneManagement", "SceneManager", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    c.Static("sceneLoaded", &Self::s_SceneLoaded).Type(VornaEngine::SceneManagement::SceneLoadedCallback::StaticClass());
    c.Static("sceneUnloaded", &Self::s_SceneUnloaded).Type(VornaEngine::SceneManagement::SceneUnloadedCallback::StaticClass());
    c.Static("activeSceneChanged", &Self::s_ActiveSceneChanged).Type(VornaEngine::SceneManagement::ActiveSceneChangedCallback::StaticClass());
    VORNA_METHOD(GetActiveScene);
    VORNA_METHOD(INTERNAL_CALL_GetActiveScene);
    VORNA_METHOD(LoadSceneByName);
    VORNA_METHOD(LoadSceneByNameWithMode);
    VORNA_METHOD(LoadSceneAsyncNameIndexInternal);
    VORNA_METHOD(AddSceneLoadedHandler);
    VORNA_METHOD(RemoveSceneLoadedHandler);
    VORNA_METHOD(Internal_SceneLoaded);
    VORNA_METHOD(Internal_SceneUnloaded);
    VORNA_METHOD(Internal_ActiveSceneChanged);
VORNA_CLASS_END

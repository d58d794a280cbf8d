// Engine side of VornaEngine.SceneManagement.SceneManager's internal calls (the active scene,
// loading by name or build index) and the forwarding of the engine's scene events to it.
#include "Runtime/SceneManager/PreloadManagerOperation.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/ScriptBindings/AsyncOperationHandle.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace SceneManagerBindings
{
void INTERNAL_CALL_GetActiveScene(int32_t* scene)
{
    const RuntimeSceneManager* manager = GetSceneManagerPtr();
    const SceneRecord* active = manager != nullptr ? manager->GetActiveScene() : nullptr;
    *scene = active != nullptr ? active->handle : 0;
}

// Null after the resolver's logged error for a scene the build does not know.
ScriptingObjectPtr LoadSceneAsyncNameIndexInternal(ScriptingStringPtr sceneName, int32_t buildIndex, bool additive,
                                                   bool mustCompleteNextFrame)
{
    const core::string name = ICallString::ToUTF8(sceneName);
    SceneResolution resolution;
    if (!ResolveSceneForLoad(name, buildIndex, resolution))
        return nullptr;
    RuntimeSceneManager* manager = GetSceneManagerPtr();
    if (manager == nullptr)
        return nullptr;
    const uint8_t identifier[16] = {};
    SceneRecord* scene = nullptr;
    PreloadManagerOperation* operation =
        manager->LoadSceneAsync(resolution.path, resolution.levelPath, resolution.sharedAssetsPath, identifier, resolution.buildIndex,
                                additive ? kLoadSceneAdditive : kLoadSceneSingle, mustCompleteNextFrame, &scene);
    if (buildIndex == -1 && scene != nullptr)
        scene->name = name;
    return NewAsyncOperationHandle(operation);
}

// The engine's scene events reach the scripts through the common-class table's entry points.
void InvokeSceneEvent(ScriptingMethodPtr method, int32_t first, int32_t second, int32_t argumentCount)
{
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddInt(first);
    if (argumentCount > 1)
        invocation.Arguments().AddInt(second);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

void ForwardSceneLoaded(int32_t handle, int32_t mode)
{
    InvokeSceneEvent(GetCommonScriptingClasses().sceneManagerInternalSceneLoaded, handle, mode, 2);
}

void ForwardSceneUnloaded(int32_t handle)
{
    InvokeSceneEvent(GetCommonScriptingClasses().sceneManagerInternalSceneUnloaded, handle, 0, 1);
}

// The previous scene is 0 when there was none.
void ForwardActiveSceneChanged(SceneRecord* previous, SceneRecord* next)
{
    InvokeSceneEvent(GetCommonScriptingClasses().sceneManagerInternalActiveSceneChanged, previous != nullptr ? previous->handle : 0,
                     next != nullptr ? next->handle : 0, 2);
}
}

void RegisterSceneManagerBindings()
{
    using namespace SceneManagerBindings;
    RegisterInternalCall("VornaEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetActiveScene",
                         reinterpret_cast<const void*>(&INTERNAL_CALL_GetActiveScene));
    RegisterInternalCall("VornaEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal",
                         reinterpret_cast<const void*>(&LoadSceneAsyncNameIndexInternal));
    // The calls and the events the class answers come up together, before any managed code runs.
    RegisterSceneEventForwarders();
}

void RegisterSceneEventForwarders()
{
    using namespace SceneManagerBindings;
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    if (!registry.sceneLoaded.IsRegistered(&ForwardSceneLoaded))
        registry.sceneLoaded.Register(&ForwardSceneLoaded);
    if (!registry.sceneUnloaded.IsRegistered(&ForwardSceneUnloaded))
        registry.sceneUnloaded.Register(&ForwardSceneUnloaded);
    if (!registry.activeSceneChanged.IsRegistered(&ForwardActiveSceneChanged))
        registry.activeSceneChanged.Register(&ForwardActiveSceneChanged);
}

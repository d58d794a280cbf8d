// Engine side of VornaEngine.Resources' internal calls: assets of the build's resource container
// by path, built-in resources, every object of a type and the unloading of unused assets.
#include <algorithm>
#include <vector>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Misc/ProceduralWorkHooks.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/SceneManager/LoadSceneOperation.h"
#include "Runtime/ScriptBindings/AsyncOperationHandle.h"
#include "Runtime/ScriptBindings/BuiltinResourceForScript.h"
#include "Runtime/ScriptBindings/ComponentSearch.h"
#include "Runtime/ScriptBindings/FindAllObjectsOfType.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace ResourcesBindings
{
// Loaded procedural materials queue their textures as they awake: they are made before the
// objects are handed out.
void WaitForProceduralTextures()
{
    if (GetProceduralWorkHooks().waitForAll != nullptr)
        GetProceduralWorkHooks().waitForAll();
}

core::string NormalisedPath(ScriptingStringPtr path)
{
    core::string text = ICallString::ToUTF8(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// The entry's object (its dependencies loaded first) when its managed class is the requested
// one or derives from it, else the first such component of a game object stored there.
ScriptingObjectPtr MatchEntry(ResourceManager& manager, const PPtr<Object>& entry, ScriptingObjectPtr systemType, ScriptingClassPtr klass)
{
    Object* object = entry;
    if (object == nullptr)
        return nullptr;
    manager.PreloadDependencies(entry.GetInstanceID());
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(object);
    if (wrapper != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass))
        return wrapper;
    if (!IsDerivedFrom(object->GetClassID(), GameObject::kClassID))
        return nullptr;
    ComponentSearch search;
    search.gameObject = static_cast<GameObject*>(object);
    search.requestedType = systemType;
    search.firstOnly = true;
    search.includeInactive = true;
    search.arrayOfRequestedType = true;
    return FindComponentsOfManagedType(search);
}

ScriptingClassPtr ClassOfTypeOrRaise(ScriptingObjectPtr systemType)
{
    ScriptingClassPtr klass = systemType != nullptr ? ScriptingClassFromSystemType(systemType) : nullptr;
    if (klass == nullptr)
        RaiseNullExceptionObjectNull();
    return klass;
}

ScriptingObjectPtr Load(ScriptingStringPtr path, ScriptingObjectPtr systemType)
{
    ScriptingClassPtr klass = ClassOfTypeOrRaise(systemType);
    ResourceManager* manager = GetResourceManager();
    if (manager == nullptr)
        return nullptr;
    const ResourceManager::Range range = manager->GetPathRange(NormalisedPath(path));
    for (auto it = range.first; it != range.second; ++it)
        if (ScriptingObjectPtr match = MatchEntry(*manager, it->second, systemType, klass))
        {
            WaitForProceduralTextures();
            return match;
        }
    return nullptr;
}

ScriptingArrayPtr LoadAll(ScriptingStringPtr path, ScriptingObjectPtr systemType)
{
    if (ICallString::IsNull(path))
        RaiseArgumentException("Input path is null.");
    ScriptingClassPtr klass = ClassOfTypeOrRaise(systemType);
    std::vector<ScriptingObjectPtr> kept;
    if (ResourceManager* manager = GetResourceManager())
    {
        const core::string folder = NormalisedPath(path);
        for (const auto& entry : manager->GetContainer())
            if (ResourceManager::IsInFolder(entry.first, folder))
                if (ScriptingObjectPtr match = MatchEntry(*manager, entry.second, systemType, klass))
                    kept.push_back(match);
    }
    if (!kept.empty())
        WaitForProceduralTextures();
    return NewManagedObjectArray(kept.data(), static_cast<int32_t>(kept.size()), GetCommonScriptingClasses().vornaEngineObject);
}

ScriptingArrayPtr FindObjectsOfTypeAll(ScriptingObjectPtr systemType)
{
    return FindAllObjectsOfType(systemType, kFindAllObjects);
}

// The null type is refused here; the empty path and the lookup are the built-in resource's.
ScriptingObjectPtr GetBuiltinResource(ScriptingObjectPtr systemType, ScriptingStringPtr path)
{
    if (systemType == nullptr)
        RaiseNullExceptionObjectNull();
    return GetBuiltinResourceForScript(systemType, ICallString::ToUTF8(path));
}

ScriptingObjectPtr UnloadUnusedAssets()
{
    UnloadUnusedAssetsOperation* operation = QueueUnloadUnusedAssetsOperation(1);
    return NewAsyncOperationHandle(operation);
}
}

void RegisterResourcesBindings()
{
    using namespace ResourcesBindings;
#define RESOURCES_BINDING(name) RegisterInternalCall("VornaEngine.Resources::" #name, reinterpret_cast<const void*>(&name))
    RESOURCES_BINDING(Load);
    RESOURCES_BINDING(LoadAll);
    RESOURCES_BINDING(FindObjectsOfTypeAll);
    RESOURCES_BINDING(GetBuiltinResource);
    RESOURCES_BINDING(UnloadUnusedAssets);
#undef RESOURCES_BINDING
}

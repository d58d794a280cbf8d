// Engine side of VornaEngine.SceneManagement.Scene's internal call: a scene's name by handle.
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace SceneBindings
{
// Null when no scene has the handle (0 included).
ScriptingStringPtr GetNameInternal(int32_t handle)
{
    const RuntimeSceneManager* manager = GetSceneManagerPtr();
    const SceneRecord* scene = manager != nullptr && handle != 0 ? manager->FindSceneByHandle(handle) : nullptr;
    return scene != nullptr ? ScriptingStringNew(scene->name.c_str()) : nullptr;
}
}

void RegisterSceneBindings()
{
    RegisterInternalCall("VornaEngine.SceneManagement.Scene::GetNameInternal", reinterpret_cast<const void*>(&SceneBindings::GetNameInternal));
}

// Engine side of VornaEngine.Component's internal calls.
#include "Runtime/Core/Component.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameObjectUtility/GameObjectLookup.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace ComponentBindings
{
ScriptingObjectPtr get_transform(ScriptingObjectPtr self)
{
    GameObject* gameObject = GetNativeObjectOrThrow<Vorna::Component>(self)->GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseVornaException("The component is not attached to any game object!");
    return GetOrCreateScriptingWrapper(gameObject->GetTransformComponent());
}

ScriptingObjectPtr get_gameObject(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(GetNativeObjectOrThrow<Vorna::Component>(self)->GetGameObjectPtr());
}

// An unattached component has no tag to match; the tag name is still checked first.
bool CompareTag(ScriptingObjectPtr self, ScriptingStringPtr tag)
{
    GameObject* gameObject = GetNativeObjectOrThrow<Vorna::Component>(self)->GetGameObjectPtr();
    const int32_t number = StringToTag(tag);
    return gameObject != nullptr && number == gameObject->GetTag();
}
}

void RegisterComponentBindings()
{
    using namespace ComponentBindings;
    RegisterInternalCall("VornaEngine.Component::get_transform", reinterpret_cast<const void*>(&get_transform));
    RegisterInternalCall("VornaEngine.Component::get_gameObject", reinterpret_cast<const void*>(&get_gameObject));
    RegisterInternalCall("VornaEngine.Component::CompareTag", reinterpret_cast<const void*>(&CompareTag));
}

// Engine side of VornaEngine.GameObject's internal calls.
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/GameObjectUtility/GameObjectLookup.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"

namespace GameObjectBindings
{
GameObject& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<GameObject>(self);
}

ScriptingObjectPtr get_transform(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(Self(self).GetTransformComponent());
}

int32_t get_layer(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Self(self).GetLayer());
}

// The game object logs values outside 0 to 31 and keeps its layer.
void set_layer(ScriptingObjectPtr self, int32_t layer)
{
    Self(self).SetLayer(static_cast<uint32_t>(layer));
}

void SetActive(ScriptingObjectPtr self, bool active)
{
    Self(self).SetActive(active);
}

bool get_activeSelf(ScriptingObjectPtr self)
{
    return Self(self).IsSelfActive();
}

bool get_activeInHierarchy(ScriptingObjectPtr self)
{
    return Self(self).IsActive();
}

bool get_isStatic(ScriptingObjectPtr self)
{
    return Self(self).IsStatic();
}

ScriptingStringPtr get_tag(ScriptingObjectPtr self)
{
    const GameObject& gameObject = Self(self);
    const TagManager* tagManager = GetTagManager();
    const core::string name = tagManager != nullptr ? tagManager->TagToString(gameObject.GetTag()) : core::string();
    if (name.empty())
        RaiseVornaException("GameObject has undefined tag!");
    return ScriptingStringNew(name.c_str());
}

void set_tag(ScriptingObjectPtr self, ScriptingStringPtr tag)
{
    GameObject& gameObject = Self(self);
    gameObject.SetTag(static_cast<uint16_t>(StringToTag(tag)));
}

ScriptingObjectPtr Find(ScriptingStringPtr path)
{
    Transform* found = FindGameObjectByPath(ICallString::ToUTF8(path).c_str());
    return found != nullptr ? GetOrCreateScriptingWrapper(found->GetGameObjectPtr()) : nullptr;
}
}

void RegisterGameObjectBindings()
{
    using namespace GameObjectBindings;
#define GAME_OBJECT_BINDING(Name) RegisterInternalCall("VornaEngine.GameObject::" #Name, reinterpret_cast<const void*>(&Name))
    GAME_OBJECT_BINDING(get_transform);
    GAME_OBJECT_BINDING(get_layer);
    GAME_OBJECT_BINDING(set_layer);
    GAME_OBJECT_BINDING(SetActive);
    GAME_OBJECT_BINDING(get_activeSelf);
    GAME_OBJECT_BINDING(get_activeInHierarchy);
    GAME_OBJECT_BINDING(get_isStatic);
    GAME_OBJECT_BINDING(get_tag);
    GAME_OBJECT_BINDING(set_tag);
    GAME_OBJECT_BINDING(Find);
#undef GAME_OBJECT_BINDING
}

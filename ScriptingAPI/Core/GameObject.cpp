#include "ScriptingAPI/Core/GameObject.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Transform.h"

namespace VornaEngine
{
Managed::Ref<Transform> GameObject::GetTransform()
{
    static Managed::InternalCall<Transform*(GameObject*)> s_Call("VornaEngine.GameObject::get_transform()");
    return s_Call(this);
}

int32_t GameObject::GetLayer()
{
    static Managed::InternalCall<int32_t(GameObject*)> s_Call("VornaEngine.GameObject::get_layer()");
    return s_Call(this);
}

void GameObject::SetLayer(int32_t layer)
{
    static Managed::InternalCall<void(GameObject*, int32_t)> s_Call("VornaEngine.GameObject::set_layer(System.Int32)");
    s_Call(this, layer);
}

void GameObject::SetActive(bool active)
{
    static Managed::InternalCall<void(GameObject*, bool)> s_Call("VornaEngine.GameObject::SetActive(System.Boolean)");
    s_Call(this, active);
}

bool GameObject::GetActiveSelf()
{
    static Managed::InternalCall<bool(GameObject*)> s_Call("VornaEngine.GameObject::get_activeSelf()");
    return s_Call(this);
}

bool GameObject::GetActiveInHierarchy()
{
    static Managed::InternalCall<bool(GameObject*)> s_Call("VornaEngine.GameObject::get_activeInHierarchy()");
    return s_Call(this);
}

bool GameObject::GetIsStatic()
{
    static Managed::InternalCall<bool(GameObject*)> s_Call("VornaEngine.GameObject::get_isStatic()");
    return s_Call(this);
}

Managed::Ref<System::String> GameObject::GetTag()
{
    static Managed::InternalCall<System::String*(GameObject*)> s_Call("VornaEngine.GameObject::get_tag()");
    return s_Call(this);
}

void GameObject::SetTag(System::String* tag)
{
    static Managed::InternalCall<void(GameObject*, System::String*)> s_Call("VornaEngine.GameObject::set_tag(System.String)");
    s_Call(this, tag);
}

Managed::Ref<GameObject> GameObject::Find(System::String* path)
{
    static Managed::InternalCall<GameObject*(System::String*)> s_Call("VornaEngine.GameObject::Find(System.String)");
    return s_Call(path);
}
}

VORNA_CLASS_BEGIN(VornaEngine::GameObject, "VornaEngine", "GameObject", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_transform", GetTransform);
    VORNA_NAMED_METHOD("get_layer", GetLayer);
    VORNA_NAMED_METHOD("set_layer", SetLayer);
    VORNA_METHOD(SetActive);
    VORNA_NAMED_METHOD("get_activeSelf", GetActiveSelf);
    VORNA_NAMED_METHOD("get_activeInHierarchy", GetActiveInHierarchy);
    VORNA_NAMED_METHOD("get_isStatic", GetIsStatic);
    VORNA_NAMED_METHOD("get_tag", GetTag);
    VORNA_NAMED_METHOD("set_tag", SetTag);
    VORNA_METHOD(Find);
VORNA_CLASS_END

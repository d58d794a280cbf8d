#include "ScriptingAPI/Core/Component.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace VornaEngine
{
Managed::Ref<Transform> Component::GetTransform()
{
    static Managed::InternalCall<Transform*(Component*)> s_Call("VornaEngine.Component::get_transform()");
    return s_Call(this);
}

Managed::Ref<GameObject> Component::GetGameObject()
{
    static Managed::InternalCall<GameObject*(Component*)> s_Call("VornaEngine.Component::get_gameObject()");
    return s_Call(this);
}

bool Component::CompareTag(System::String* tag)
{
    static Managed::InternalCall<bool(Component*, System::String*)> s_Call("VornaEngine.Component::CompareTag(System.String)");
    return s_Call(this, tag);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Component, "VornaEngine", "Component", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_transform", GetTransform);
    VORNA_NAMED_METHOD("get_gameObject", GetGameObject);
    VORNA_METHOD(CompareTag);
VORNA_CLASS_END

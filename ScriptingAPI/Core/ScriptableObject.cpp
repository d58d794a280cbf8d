/*
 * Gives script data objects their native side and makes new ones by class name or by type. An
 * object made by the engine reaches Construct already bound, while one made with the managed
 * constructor reaches it unbound and is handed to the engine there. The creation methods return
 * the engine's object as it comes, which may be null.
 */
#include "ScriptingAPI/Core/ScriptableObject.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace VornaEngine
{
// The engine binds the objects it makes before their constructor runs; only an object made
// with the managed constructor needs the engine's adoption.
void ScriptableObject::Construct()
{
    // The cached pointer is the sign of an existing native side. Without this test an object the
    // engine is just making would be sent for a second one.
    if (GetCachedPtr() == nullptr)
        Internal_CreateScriptableObject(this);
}

void ScriptableObject::Internal_CreateScriptableObject(ScriptableObject* self)
{
    static Managed::InternalCall<void(ScriptableObject*)> s_Call(
        "VornaEngine.ScriptableObject::Internal_CreateScriptableObject(VornaEngine.ScriptableObject)");
    s_Call(self);
}

Managed::Ref<ScriptableObject> ScriptableObject::CreateInstance(System::String* className)
{
    static Managed::InternalCall<ScriptableObject*(System::String*)> s_Call("VornaEngine.ScriptableObject::CreateInstance(System.String)");
    return s_Call(className);
}

Managed::Ref<ScriptableObject> ScriptableObject::CreateInstanceFromType(System::Type* type)
{
    static Managed::InternalCall<ScriptableObject*(System::Type*)> s_Call(
        "VornaEngine.ScriptableObject::CreateInstanceFromType(System.Type)");
    return s_Call(type);
}
}

VORNA_CLASS_BEGIN(VornaEngine::ScriptableObject, "VornaEngine", "ScriptableObject", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Internal_CreateScriptableObject);
    VORNA_METHOD(CreateInstance);
    VORNA_METHOD(CreateInstanceFromType);
    VORNA_METHOD(CreateInstanceOfType);
VORNA_CLASS_END

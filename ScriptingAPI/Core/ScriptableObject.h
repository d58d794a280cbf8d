// VornaEngine.ScriptableObject: a data object defined by a script class, a script component
// without a game object. The engine makes them (CreateInstance); one made with the managed
// constructor is adopted with a warning and gets its native side all the same.
#pragma once

#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemType.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
class ScriptableObject : public Object
{
    VORNA_CLASS(ScriptableObject, Object)
public:
    void Construct();
    static void Internal_CreateScriptableObject(ScriptableObject* self);
    // Null (with the reason logged) when no script class of that name can be made.
    static Managed::Ref<ScriptableObject> CreateInstance(System::String* className);
    // Null for a null type.
    static Managed::Ref<ScriptableObject> CreateInstanceFromType(System::Type* type);
    static Managed::Ref<ScriptableObject> CreateInstanceOfType(System::Type* type) { return CreateInstanceFromType(type); }
    template<class T>
    static Managed::Ref<T> CreateInstanceOf()
    {
        return Managed::Cast<T>(CreateInstanceOfType(T::StaticClass().GetTypeObject()).Get());
    }
};
}

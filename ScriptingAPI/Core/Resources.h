// VornaEngine.Resources: assets the build placed in the resource container, loaded by path;
// the engine's built-in resources; every loaded object of a type; unloading unused assets.
// VornaEngine.ResourceRequest: an operation whose asset is a plain load of its path and type.
#pragma once

#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemType.h"
#include "ScriptingAPI/Core/AsyncOperation.h"
#include "ScriptingAPI/Core/Object.h"

namespace System
{
class String;
}

namespace VornaEngine
{
class Resources final : public System::Object
{
    VORNA_CLASS(Resources, System::Object)
public:
    // '\' reads as '/', letter case is ignored; the first entry of the type (or such a
    // component of a game object stored there) or null. A null type raises "(null)".
    static Managed::Ref<VornaEngine::Object> Load(System::String* path, System::Type* type);
    static Managed::Ref<VornaEngine::Object> LoadAnyType(System::String* path);
    // Every entry under the path (at a '/' boundary) of the type, as an array of Object.
    static Managed::Ref<System::Array> LoadAll(System::String* path, System::Type* type);
    static Managed::Ref<System::Array> FindObjectsOfTypeAll(System::Type* type);
    static Managed::Ref<VornaEngine::Object> GetBuiltinResource(System::Type* type, System::String* path);
    static Managed::Ref<AsyncOperation> UnloadUnusedAssets();

    // The generic forms: the call with T's type, cast to T.
    template<class T>
    static Managed::Ref<T> LoadOf(System::String* path)
    {
        return Managed::Cast<T>(Load(path, T::StaticClass().GetTypeObject()).Get());
    }
    template<class T>
    static Managed::Ref<T> GetBuiltinResourceOf(System::String* path)
    {
        return Managed::Cast<T>(GetBuiltinResource(T::StaticClass().GetTypeObject(), path).Get());
    }
    // Null stays null; each element is cast to T (an element that is not a T raises
    // InvalidCastException, a null element stays null).
    template<class T>
    static Managed::Ref<System::Array> CastObjectArray(System::Array* objects)
    {
        if (objects == nullptr)
            return nullptr;
        Managed::Ref<System::Array> cast = System::Array::New(T::StaticClass(), objects->GetLength());
        for (int32_t i = 0; i < objects->GetLength(); ++i)
            cast->SetRef(i, Managed::Cast<T>(objects->GetRef(i)));
        return cast;
    }
    template<class T>
    static Managed::Ref<System::Array> LoadAllOf(System::String* path)
    {
        return CastObjectArray<T>(LoadAll(path, T::StaticClass().GetTypeObject()).Get());
    }
};

class ResourceRequest final : public AsyncOperation
{
    VORNA_CLASS(ResourceRequest, AsyncOperation)
public:
    void Construct() {}
    // A synchronous load at every read; the operation is neither waited on nor kept.
    Managed::Ref<VornaEngine::Object> GetAsset();

    Managed::Ref<System::String> m_Path;
    Managed::Ref<System::Type> m_Type;
};
}

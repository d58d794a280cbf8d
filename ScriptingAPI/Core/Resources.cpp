/*
 * Loads assets and finds objects by passing the paths and types of scripts on to the engine, whose
 * answers come back as managed references. Load is the shared path: LoadAnyType and a
 * ResourceRequest's asset both go through it, so its rules for paths and types hold for them too.
 * The request class carries only the path and the type as state.
 */
#include "ScriptingAPI/Core/Resources.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace VornaEngine
{
Managed::Ref<Object> Resources::Load(System::String* path, System::Type* type)
{
    static Managed::InternalCall<VornaEngine::Object*(System::String*, System::Type*)> s_Call(
        "VornaEngine.Resources::Load(System.String,System.Type)");
    return s_Call(path, type);
}

Managed::Ref<Object> Resources::LoadAnyType(System::String* path)
{
    // The base Object type as the filter lets an entry of whatever asset type match; a null type
    // would not mean "any", since Load raises for it.
    return Load(path, VornaEngine::Object::StaticClass().GetTypeObject());
}

Managed::Ref<System::Array> Resources::LoadAll(System::String* path, System::Type* type)
{
    static Managed::InternalCall<System::Array*(System::String*, System::Type*)> s_Call(
        "VornaEngine.Resources::LoadAll(System.String,System.Type)");
    return s_Call(path, type);
}

Managed::Ref<System::Array> Resources::FindObjectsOfTypeAll(System::Type* type)
{
    static Managed::InternalCall<System::Array*(System::Type*)> s_Call("VornaEngine.Resources::FindObjectsOfTypeAll(System.Type)");
    return s_Call(type);
}

Managed::Ref<Object> Resources::GetBuiltinResource(System::Type* type, System::String* path)
{
    // The type comes first here and the path second, the reverse of Load, both in the signature
    // text and in the arguments.
    static Managed::InternalCall<VornaEngine::Object*(System::Type*, System::String*)> s_Call(
        "VornaEngine.Resources::GetBuiltinResource(System.Type,System.String)");
    return s_Call(type, path);
}

Managed::Ref<AsyncOperation> Resources::UnloadUnusedAssets()
{
    static Managed::InternalCall<AsyncOperation*()> s_Call("VornaEngine.Resources::UnloadUnusedAssets()");
    return s_Call();
}

Managed::Ref<Object> ResourceRequest::GetAsset()
{
    // The fields are read at each call, so changing either one changes what the next read loads.
    return Resources::Load(m_Path.Get(), m_Type.Get());
}
}

VORNA_CLASS_BEGIN(VornaEngine::Resources, "VornaEngine", "Resources", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(Load);
    VORNA_METHOD(LoadAnyType);
    VORNA_METHOD(LoadAll);
    VORNA_METHOD(FindObjectsOfTypeAll);
    VORNA_METHOD(GetBuiltinResource);
    VORNA_METHOD(UnloadUnusedAssets);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::ResourceRequest, "VornaEngine", "ResourceRequest", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("m_Path", m_Path);
    VORNA_NAMED_FIELD("m_Type", m_Type);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_asset", GetAsset);
VORNA_CLASS_END

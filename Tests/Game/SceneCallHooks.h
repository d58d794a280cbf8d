// The scene calls game scripts make, seen through forwarding hooks: while a test sets a scene
// name, the active scene answers it, and scene loads and releases of unused assets are recorded
// in order (a release as kUnloadEntry) instead of run.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/AsyncOperation.h"

namespace scenehooks
{
using NameCall = System::String* (*)(int32_t);
using LoadCall = VornaEngine::AsyncOperation* (*)(System::String*, int32_t, bool, bool);
// Each string serves both the lookup of the real call and the registration of its hook, so a
// changed name has to stay one the runtime knows.
inline constexpr const char kNameCall[] = "VornaEngine.SceneManagement.Scene::GetNameInternal";
inline constexpr const char kLoadCall[] = "VornaEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal";
using UnloadCall = VornaEngine::AsyncOperation* (*)();
inline constexpr const char kUnloadCall[] = "VornaEngine.Resources::UnloadUnusedAssets()";
inline constexpr const char kUnloadEntry[] = "<unload unused assets>";
inline NameCall s_RealName = nullptr;
inline UnloadCall s_RealUnload = nullptr;
inline LoadCall s_RealLoad = nullptr;
// This pointer is the switch for all three hooks: null forwards to the real calls, and a non-null
// value, even an empty string, turns recording on. The text is not copied, so it must outlive the
// test's use of it.
inline const char* s_ActiveName = nullptr;
inline std::vector<std::string> s_Loads;

inline System::String* Name(int32_t handle)
{
    if (s_ActiveName == nullptr)
        return s_RealName(handle);
    // A new managed string is built on each call, so a test can change the active name between two
    // calls.
    return System::String::NewRawFromUTF8(s_ActiveName, std::strlen(s_ActiveName));
}

inline VornaEngine::AsyncOperation* Load(System::String* name, int32_t index, bool additive, bool mustComplete)
{
    if (s_ActiveName == nullptr)
        return s_RealLoad(name, index, additive, mustComplete);
    // Only the name is kept; the index and both flags are dropped. The null result means the
    // calling script gets no operation to wait on.
    s_Loads.push_back(System::String::ToUTF8(name));
    return nullptr;
}

inline VornaEngine::AsyncOperation* Unload()
{
    if (s_ActiveName == nullptr)
        return s_RealUnload();
    s_Loads.push_back(kUnloadEntry);
    return nullptr;
}

inline void Install()
{
    // A second pass would look the names up again after the hooks were registered. The saved
    // pointers could then lead back to the hooks, and forwarding would recurse without end.
    if (s_RealName != nullptr)
        return;
    // Each real pointer is saved before its hook takes over the name, because the lookup goes by
    // that same name.
    s_RealName = reinterpret_cast<NameCall>(const_cast<void*>(Managed::ResolveInternalCall(kNameCall)));
    s_RealLoad = reinterpret_cast<LoadCall>(const_cast<void*>(Managed::ResolveInternalCall(kLoadCall)));
    Managed::RegisterInternalCall(kNameCall, reinterpret_cast<const void*>(&Name));
    s_RealUnload = reinterpret_cast<UnloadCall>(const_cast<void*>(Managed::ResolveInternalCall(kUnloadCall)));
    Managed::RegisterInternalCall(kLoadCall, reinterpret_cast<const void*>(&Load));
    Managed::RegisterInternalCall(kUnloadCall, reinterpret_cast<const void*>(&Unload));
}

inline void Reset()
{
    // The hooks stay registered after this; with the name null they simply forward again.
    s_ActiveName = nullptr;
    s_Loads.clear();
}
}

/*
 * Keeps one map from 128-bit identifiers to interface pointers and hands it to plug-ins as a
 * static table of two function pointers. The map is made by the lifetime registrar or by the first
 * registration, whichever comes first, and cleanup deletes it, after which lookups return null
 * again.
 */
#include "Runtime/GfxDevice/NativePluginRegistry.h"

#include <map>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace nativepluginregistry
{
struct IdLess
{
    bool operator()(const NativePluginInterfaceId& a, const NativePluginInterfaceId& b) const
    {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    }
};
using InterfaceMap = std::map<NativePluginInterfaceId, void*, IdLess>;

InterfaceMap* s_Interfaces = nullptr;

void CreateInterfaceMap(void*)
{
    if (s_Interfaces == nullptr)
        s_Interfaces = VORNA_NEW(InterfaceMap, kMemPermanent)();
}

void DestroyInterfaceMap(void*)
{
    VORNA_DELETE(s_Interfaces, kMemPermanent);
    s_Interfaces = nullptr;
}

void* GetInterface(NativePluginInterfaceId id)
{
    if (s_Interfaces == nullptr)
        return nullptr;
    const InterfaceMap::const_iterator found = s_Interfaces->find(id);
    return found != s_Interfaces->end() ? found->second : nullptr;
}

void RegisterInterface(NativePluginInterfaceId id, void* pluginInterface)
{
    // A registration may run before the registrar's callback, so the map is made on demand; the
    // callback then finds it and keeps it.
    CreateInterfaceMap(nullptr);
    // emplace leaves an existing entry as it is.
    s_Interfaces->emplace(id, pluginInterface);
}

NativePluginRegistry s_Registry = {&GetInterface, &RegisterInterface};

// Before every other registration.
const InitCleanupPairRegistrar s_InterfaceMapLifetime(&CreateInterfaceMap, &DestroyInterfaceMap, -1);
} // namespace nativepluginregistry

NativePluginRegistry* GetNativePluginRegistry()
{
    return &nativepluginregistry::s_Registry;
}

// VornaEngine.NetworkPlayer: a connected peer by its index in the engine's player table; -1 is the
// unassigned player. The player whose index is this peer's own answers with the local address,
// port and identifier.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace System
{
class Object;
class String;
}

namespace VornaEngine
{
struct NetworkPlayer
{
    int32_t index;

    void ConstructFromAddress(System::String* ip, int32_t port);
    Managed::Ref<System::String> GetIPAddress() const;
    int32_t GetPort() const;
    Managed::Ref<System::String> GetGUID() const;
    static Managed::Ref<System::String> GetExternalIP();
    static int32_t GetExternalPort();
    static NetworkPlayer GetUnassigned() { return NetworkPlayer{-1}; }
    bool EqualsObject(System::Object* other) const;
    int32_t HashValue() const { return index; }
    Managed::Ref<System::String> FormatIndex() const;
    static bool OpEquality(NetworkPlayer a, NetworkPlayer b) { return a.index == b.index; }
    static bool OpInequality(NetworkPlayer a, NetworkPlayer b) { return a.index != b.index; }

    static Managed::Ref<System::String> Internal_GetIPAddress(int32_t index);
    static int32_t Internal_GetPort(int32_t index);
    static Managed::Ref<System::String> Internal_GetExternalIP();
    static int32_t Internal_GetExternalPort();
    static Managed::Ref<System::String> Internal_GetLocalIP();
    static int32_t Internal_GetLocalPort();
    static int32_t Internal_GetPlayerIndex();
    static Managed::Ref<System::String> Internal_GetGUID(int32_t index);
    static Managed::Ref<System::String> Internal_GetLocalGUID();
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::NetworkPlayer)

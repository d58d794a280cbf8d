// VornaEngine.NetworkViewID: the identity of a network view, laid out as the engine's: the level
// prefix of a scene identity, the number, and the kind (1 for a view saved in a scene). The
// unassigned identity is all zero; ownership, text and comparison are the engine's.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Networking/NetworkPlayer.h"

namespace VornaEngine
{
struct NetworkViewID
{
    int32_t levelPrefix;
    int32_t id;
    int32_t kind;

    static NetworkViewID GetUnassigned();
    bool GetIsMine() const;
    NetworkPlayer GetOwner() const;
    Managed::Ref<System::String> FormatID() const;
    bool EqualsObject(System::Object* other) const;
    int32_t HashValue() const { return levelPrefix ^ id ^ kind; }
    static bool OpEquality(NetworkViewID a, NetworkViewID b) { return INTERNAL_CALL_Internal_Compare(a, b); }
    static bool OpInequality(NetworkViewID a, NetworkViewID b) { return !INTERNAL_CALL_Internal_Compare(a, b); }

    static void INTERNAL_get_unassigned(NetworkViewID& value);
    static bool INTERNAL_CALL_Internal_IsMine(NetworkViewID& value);
    static void INTERNAL_CALL_Internal_GetOwner(NetworkViewID& value, NetworkPlayer& player);
    static Managed::Ref<System::String> INTERNAL_CALL_Internal_GetString(NetworkViewID& value);
    static bool INTERNAL_CALL_Internal_Compare(NetworkViewID& a, NetworkViewID& b);
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::NetworkViewID)

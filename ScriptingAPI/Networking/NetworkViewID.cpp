#include "ScriptingAPI/Networking/NetworkViewID.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
NetworkViewID NetworkViewID::GetUnassigned()
{
    NetworkViewID value{0, 0, 0};
    INTERNAL_get_unassigned(value);
    return value;
}

bool NetworkViewID::GetIsMine() const
{
    NetworkViewID copy = *this;
    return INTERNAL_CALL_Internal_IsMine(copy);
}

NetworkPlayer NetworkViewID::GetOwner() const
{
    NetworkViewID copy = *this;
    NetworkPlayer player{-1};
    INTERNAL_CALL_Internal_GetOwner(copy, player);
    return player;
}

Managed::Ref<System::String> NetworkViewID::FormatID() const
{
    NetworkViewID copy = *this;
    return INTERNAL_CALL_Internal_GetString(copy);
}

bool NetworkViewID::EqualsObject(System::Object* other) const
{
    if (other == nullptr || &other->GetClass() != &Managed::ClassOf<NetworkViewID>::Get())
        return false;
    NetworkViewID copy = *this;
    return INTERNAL_CALL_Internal_Compare(copy, Managed::UnboxAs<NetworkViewID>(other));
}

void NetworkViewID::INTERNAL_get_unassigned(NetworkViewID& value)
{
    static Managed::InternalCall<void(NetworkViewID*)> s_Call("VornaEngine.NetworkViewID::INTERNAL_get_unassigned(VornaEngine.NetworkViewID&)");
    s_Call(&value);
}

bool NetworkViewID::INTERNAL_CALL_Internal_IsMine(NetworkViewID& value)
{
    static Managed::InternalCall<bool(NetworkViewID*)> s_Call("VornaEngine.NetworkViewID::INTERNAL_CALL_Internal_IsMine(VornaEngine.NetworkViewID&)");
    return s_Call(&value);
}

void NetworkViewID::INTERNAL_CALL_Internal_GetOwner(NetworkViewID& value, NetworkPlayer& player)
{
    static Managed::InternalCall<void(NetworkViewID*, NetworkPlayer*)> s_Call(
        "VornaEngine.NetworkViewID::INTERNAL_CALL_Internal_GetOwner(VornaEngine.NetworkViewID&,VornaEngine.NetworkPlayer&)");
    s_Call(&value, &player);
}

Managed::Ref<System::String> NetworkViewID::INTERNAL_CALL_Internal_GetString(NetworkViewID& value)
{
    static Managed::InternalCall<System::String*(NetworkViewID*)> s_Call(
        "VornaEngine.NetworkViewID::INTERNAL_CALL_Internal_GetString(VornaEngine.NetworkViewID&)");
    return s_Call(&value);
}

bool NetworkViewID::INTERNAL_CALL_Internal_Compare(NetworkViewID& a, NetworkViewID& b)
{
    static Managed::InternalCall<bool(NetworkViewID*, NetworkViewID*)> s_Call(
        "VornaEngine.NetworkViewID::INTERNAL_CALL_Internal_Compare(VornaEngine.NetworkViewID&,VornaEngine.NetworkViewID&)");
    return s_Call(&a, &b);
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::NetworkViewID, "VornaEngine", "NetworkViewID", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("levelPrefix", levelPrefix);
    VORNA_NAMED_FIELD("id", id);
    VORNA_NAMED_FIELD("kind", kind);
    VORNA_NAMED_METHOD("get_unassigned", GetUnassigned);
    VORNA_NAMED_METHOD("get_isMine", GetIsMine);
    VORNA_NAMED_METHOD("get_owner", GetOwner);
    VORNA_NAMED_METHOD("ToString", FormatID).Override();
    VORNA_NAMED_METHOD("Equals", EqualsObject).Override();
    VORNA_NAMED_METHOD("GetHashCode", HashValue).Override();
    VORNA_NAMED_METHOD("op_Equality", OpEquality);
    VORNA_NAMED_METHOD("op_Inequality", OpInequality);
    VORNA_METHOD(INTERNAL_get_unassigned);
    VORNA_METHOD(INTERNAL_CALL_Internal_IsMine);
    VORNA_METHOD(INTERNAL_CALL_Internal_GetOwner);
    VORNA_METHOD(INTERNAL_CALL_Internal_GetString);
    VORNA_METHOD(INTERNAL_CALL_Internal_Compare);
VORNA_CLASS_END

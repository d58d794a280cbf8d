#include "ScriptingAPI/Networking/NetworkPlayer.h"

#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Networking/NetworkLogTexts.h"

namespace VornaEngine
{
void NetworkPlayer::ConstructFromAddress(System::String*, int32_t)
{
    Debug::LogErrorMessage(System::String::New(kNetworkPlayerFromAddressText).Get());
    index = 0;
}

Managed::Ref<System::String> NetworkPlayer::GetIPAddress() const
{
    return index == Internal_GetPlayerIndex() ? Internal_GetLocalIP() : Internal_GetIPAddress(index);
}

int32_t NetworkPlayer::GetPort() const
{
    return index == Internal_GetPlayerIndex() ? Internal_GetLocalPort() : Internal_GetPort(index);
}

Managed::Ref<System::String> NetworkPlayer::GetGUID() const
{
    return index == Internal_GetPlayerIndex() ? Internal_GetLocalGUID() : Internal_GetGUID(index);
}

Managed::Ref<System::String> NetworkPlayer::GetExternalIP()
{
    return Internal_GetExternalIP();
}

int32_t NetworkPlayer::GetExternalPort()
{
    return Internal_GetExternalPort();
}

bool NetworkPlayer::EqualsObject(System::Object* other) const
{
    return other != nullptr && &other->GetClass() == &Managed::ClassOf<NetworkPlayer>::Get() && Managed::UnboxAs<NetworkPlayer>(other).index == index;
}

Managed::Ref<System::String> NetworkPlayer::FormatIndex() const
{
    return System::String::New(std::to_string(index).c_str());
}

Managed::Ref<System::String> NetworkPlayer::Internal_GetIPAddress(int32_t index)
{
    static Managed::InternalCall<System::String*(int32_t)> s_Call("VornaEngine.NetworkPlayer::Internal_GetIPAddress(System.Int32)");
    return s_Call(index);
}

int32_t NetworkPlayer::Internal_GetPort(int32_t index)
{
    static Managed::InternalCall<int32_t(int32_t)> s_Call("VornaEngine.NetworkPlayer::Internal_GetPort(System.Int32)");
    return s_Call(index);
}

Managed::Ref<System::String> NetworkPlayer::Internal_GetExternalIP()
{
    static Managed::InternalCall<System::String*()> s_Call("VornaEngine.NetworkPlayer::Internal_GetExternalIP()");
    return s_Call();
}

int32_t NetworkPlayer::Internal_GetExternalPort()
{
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.NetworkPlayer::Internal_GetExternalPort()");
    return s_Call();
}

Managed::Ref<System::String> NetworkPlayer::Internal_GetLocalIP()
{
    static Managed::InternalCall<System::String*()> s_Call("VornaEngine.NetworkPlayer::Internal_GetLocalIP()");
    return s_Call();
}

int32_t NetworkPlayer::Internal_GetLocalPort()
{
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.NetworkPlayer::Internal_GetLocalPort()");
    return s_Call();
}

int32_t NetworkPlayer::Internal_GetPlayerIndex()
{
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.NetworkPlayer::Internal_GetPlayerIndex()");
    return s_Call();
}

Managed::Ref<System::String> NetworkPlayer::Internal_GetGUID(int32_t index)
{
    static Managed::InternalCall<System::String*(int32_t)> s_Call("VornaEngine.NetworkPlayer::Internal_GetGUID(System.Int32)");
    return s_Call(index);
}

Managed::Ref<System::String> NetworkPlayer::Internal_GetLocalGUID()
{
    static Managed::InternalCall<System::String*()> s_Call("VornaEngine.NetworkPlayer::Internal_GetLocalGUID()");
    return s_Call();
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::NetworkPlayer, "VornaEngine", "NetworkPlayer", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("index", index);
    VORNA_METHOD(ConstructFromAddress);
    VORNA_NAMED_METHOD("get_ipAddress", GetIPAddress);
    VORNA_NAMED_METHOD("get_port", GetPort);
    VORNA_NAMED_METHOD("get_guid", GetGUID);
    VORNA_NAMED_METHOD("get_externalIP", GetExternalIP);
    VORNA_NAMED_METHOD("get_externalPort", GetExternalPort);
    VORNA_NAMED_METHOD("get_unassigned", GetUnassigned);
    VORNA_NAMED_METHOD("Equals", EqualsObject).Override();
    VORNA_NAMED_METHOD("GetHashCode", HashValue).Override();
    VORNA_NAMED_METHOD("ToString", FormatIndex).Override();
    VORNA_NAMED_METHOD("op_Equality", OpEquality);
    VORNA_NAMED_METHOD("op_Inequality", OpInequality);
    VORNA_METHOD(Internal_GetIPAddress);
    VORNA_METHOD(Internal_GetPort);
    VORNA_METHOD(Internal_GetExternalIP);
    VORNA_METHOD(Internal_GetExternalPort);
    VORNA_METHOD(Internal_GetLocalIP);
    VORNA_METHOD(Internal_GetLocalPort);
    VORNA_METHOD(Internal_GetPlayerIndex);
    VORNA_METHOD(Internal_GetGUID);
    VORNA_METHOD(Internal_GetLocalGUID);
VORNA_CLASS_END

#include "Runtime/Network/ScriptBindings/NetworkBindings.h"

#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkPlayerAccessors.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace networkbindings
{
ScriptingStringPtr NewString(const std::string& text)
{
    return ScriptingStringNewWithLength(text.data(), text.size());
}

ScriptingStringPtr Internal_GetIPAddress(int32_t player)
{
    return NewString(NetworkPlayerIPAddress(player));
}

int32_t Internal_GetPort(int32_t player)
{
    return NetworkPlayerPort(player);
}

ScriptingStringPtr Internal_GetExternalIP()
{
    return NewString(NetworkPlayerExternalIP());
}

int32_t Internal_GetExternalPort()
{
    return NetworkPlayerExternalPort();
}

int32_t Internal_GetLocalPort()
{
    return NetworkPlayerLocalPort();
}

int32_t Internal_GetPlayerIndex()
{
    return NetworkPlayerIndex();
}

ScriptingStringPtr Internal_GetGUID(int32_t player)
{
    return NewString(NetworkPlayerGUID(player));
}

ScriptingStringPtr Internal_GetLocalGUID()
{
    return NewString(NetworkPlayerLocalGUID());
}

bool INTERNAL_CALL_Internal_IsMine(const NetworkViewID* viewID)
{
    NetworkManager* manager = GetNetworkManager();
    return manager != nullptr && viewID != nullptr && manager->IsMine(*viewID);
}

// The owner as a NetworkPlayer (its index); -1 without a manager.
void INTERNAL_CALL_Internal_GetOwner(const NetworkViewID* viewID, int32_t* player)
{
    NetworkManager* manager = GetNetworkManager();
    if (player != nullptr)
        *player = manager != nullptr && viewID != nullptr ? manager->GetOwner(*viewID) : -1;
}
} // namespace networkbindings

void RegisterNetworkPlayerBindings()
{
    using namespace networkbindings;
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetIPAddress", reinterpret_cast<const void*>(&Internal_GetIPAddress));
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetPort", reinterpret_cast<const void*>(&Internal_GetPort));
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetExternalIP", reinterpret_cast<const void*>(&Internal_GetExternalIP));
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetExternalPort", reinterpret_cast<const void*>(&Internal_GetExternalPort));
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetLocalPort", reinterpret_cast<const void*>(&Internal_GetLocalPort));
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetPlayerIndex", reinterpret_cast<const void*>(&Internal_GetPlayerIndex));
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetGUID", reinterpret_cast<const void*>(&Internal_GetGUID));
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetLocalGUID", reinterpret_cast<const void*>(&Internal_GetLocalGUID));
}

void RegisterNetworkViewIDBindings()
{
    using namespace networkbindings;
    RegisterInternalCall("VornaEngine.NetworkViewID::INTERNAL_CALL_Internal_IsMine", reinterpret_cast<const void*>(&INTERNAL_CALL_Internal_IsMine));
    RegisterInternalCall("VornaEngine.NetworkViewID::INTERNAL_CALL_Internal_GetOwner", reinterpret_cast<const void*>(&INTERNAL_CALL_Internal_GetOwner));
}

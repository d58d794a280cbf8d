#include "Runtime/Network/ScriptBindings/NetworkBindings.h"

#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/LocalAddresses.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkPlayerAccessors.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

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

ScriptingStringPtr Internal_GetLocalIP()
{
    return NewString(GetLocalIP());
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
void INTERNAL_get_unassigned(NetworkViewID* viewID)
{
    if (viewID != nullptr)
        *viewID = NetworkViewID();
}

ScriptingStringPtr INTERNAL_CALL_Internal_GetString(const NetworkViewID* viewID)
{
    return NewString(viewID != nullptr ? viewID->ToString() : std::string());
}

bool INTERNAL_CALL_Internal_Compare(const NetworkViewID* a, const NetworkViewID* b)
{
    return a != nullptr && b != nullptr && *a == *b;
}

ScriptingObjectPtr INTERNAL_CALL_Find(const NetworkViewID* viewID)
{
    NetworkManager* manager = GetNetworkManager();
    NetworkView* view = manager != nullptr && viewID != nullptr ? manager->FindView(*viewID) : nullptr;
    return view != nullptr ? GetOrCreateScriptingWrapper(view) : nullptr;
}

ScriptingObjectPtr NullNetworkView(const void*)
{
    return nullptr;
}
} // namespace networkbindings

// The managed stream's packer; a stream outside its serialisation call raises.
namespace BitStreamBindings
{
BitstreamPacker& PackerOf(ScriptingObjectPtr stream)
{
    auto* packer = static_cast<BitstreamPacker*>(GetCachedPtrFromScriptingObject(stream));
    if (packer == nullptr)
        RaiseNullException("CHECK_PTR");
    return *packer;
}

void Serializeb(ScriptingObjectPtr stream, int32_t* value)
{
    bool flag = *value != 0;
    PackerOf(stream).Serialize(flag);
    *value = flag ? 1 : 0;
}

void Serializec(ScriptingObjectPtr stream, char16_t* value)
{
    char byte = char(*value & 0xFF);
    PackerOf(stream).Serialize(byte);
    *value = char16_t(uint8_t(byte));
}

void Serializes(ScriptingObjectPtr stream, int16_t* value)
{
    PackerOf(stream).Serialize(*value);
}

void Serializei(ScriptingObjectPtr stream, int32_t* value)
{
    PackerOf(stream).Serialize(*value);
}

void Serializef(ScriptingObjectPtr stream, float* value, float maxDelta)
{
    PackerOf(stream).Serialize(*value, maxDelta);
}

void INTERNAL_CALL_Serializeq(ScriptingObjectPtr stream, Quaternionf* value, float maxDelta)
{
    PackerOf(stream).Serialize(*value, maxDelta);
}

void INTERNAL_CALL_Serializev(ScriptingObjectPtr stream, Vector3f* value, float maxDelta)
{
    PackerOf(stream).Serialize(*value, maxDelta);
}

void INTERNAL_CALL_Serializen(ScriptingObjectPtr stream, NetworkViewID* value)
{
    PackerOf(stream).Serialize(*value);
}

void Serialize(ScriptingObjectPtr stream, ScriptingStringPtr* value)
{
    BitstreamPacker& packer = PackerOf(stream);
    std::string text = packer.IsReading() ? std::string() : std::string(ScriptingStringToUTF8(*value).c_str());
    packer.Serialize(text);
    if (packer.IsReading())
        ScriptingStoreReference(reinterpret_cast<ScriptingObjectPtr*>(value), reinterpret_cast<ScriptingObjectPtr>(networkbindings::NewString(text)));
}

bool get_isReading(ScriptingObjectPtr stream)
{
    return PackerOf(stream).IsReading();
}

bool get_isWriting(ScriptingObjectPtr stream)
{
    return PackerOf(stream).IsWriting();
}
} // namespace BitStreamBindings

void RegisterNetworkPlayerBindings()
{
    using namespace networkbindings;
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetIPAddress", reinterpret_cast<const void*>(&Internal_GetIPAddress));
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetPort", reinterpret_cast<const void*>(&Internal_GetPort));
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetLocalIP", reinterpret_cast<const void*>(&Internal_GetLocalIP));
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetExternalIP", reinterpret_cast<const void*>(&Internal_GetExternalIP));
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetExternalPort", reinterpret_cast<const void*>(&Internal_GetExternalPort));
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetLocalPort", reinterpret_cast<const void*>(&Internal_GetLocalPort));
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetPlayerIndex", reinterpret_cast<const void*>(&Internal_GetPlayerIndex));
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetGUID", reinterpret_cast<const void*>(&Internal_GetGUID));
    RegisterInternalCall("VornaEngine.NetworkPlayer::Internal_GetLocalGUID", reinterpret_cast<const void*>(&Internal_GetLocalGUID));
}

void RegisterBitStreamBindings()
{
    using namespace BitStreamBindings;
    RegisterInternalCall("VornaEngine.BitStream::Serializeb", reinterpret_cast<const void*>(&Serializeb));
    RegisterInternalCall("VornaEngine.BitStream::Serializec", reinterpret_cast<const void*>(&Serializec));
    RegisterInternalCall("VornaEngine.BitStream::Serializes", reinterpret_cast<const void*>(&Serializes));
    RegisterInternalCall("VornaEngine.BitStream::Serializei", reinterpret_cast<const void*>(&Serializei));
    RegisterInternalCall("VornaEngine.BitStream::Serializef", reinterpret_cast<const void*>(&Serializef));
    RegisterInternalCall("VornaEngine.BitStream::INTERNAL_CALL_Serializeq", reinterpret_cast<const void*>(&INTERNAL_CALL_Serializeq));
    RegisterInternalCall("VornaEngine.BitStream::INTERNAL_CALL_Serializev", reinterpret_cast<const void*>(&INTERNAL_CALL_Serializev));
    RegisterInternalCall("VornaEngine.BitStream::INTERNAL_CALL_Serializen", reinterpret_cast<const void*>(&INTERNAL_CALL_Serializen));
    RegisterInternalCall("VornaEngine.BitStream::Serialize", reinterpret_cast<const void*>(&Serialize));
    RegisterInternalCall("VornaEngine.BitStream::get_isReading", reinterpret_cast<const void*>(&get_isReading));
    RegisterInternalCall("VornaEngine.BitStream::get_isWriting", reinterpret_cast<const void*>(&get_isWriting));
}

void RegisterNetworkMessageInfoBindings()
{
    RegisterInternalCall("VornaEngine.NetworkMessageInfo::NullNetworkView", reinterpret_cast<const void*>(&networkbindings::NullNetworkView));
}

void RegisterNetworkViewBindings()
{
    RegisterInternalCall("VornaEngine.NetworkView::INTERNAL_CALL_Find", reinterpret_cast<const void*>(&networkbindings::INTERNAL_CALL_Find));
}

void RegisterNetworkViewIDBindings()
{
    using namespace networkbindings;
    RegisterInternalCall("VornaEngine.NetworkViewID::INTERNAL_get_unassigned", reinterpret_cast<const void*>(&INTERNAL_get_unassigned));
    RegisterInternalCall("VornaEngine.NetworkViewID::INTERNAL_CALL_Internal_GetString", reinterpret_cast<const void*>(&INTERNAL_CALL_Internal_GetString));
    RegisterInternalCall("VornaEngine.NetworkViewID::INTERNAL_CALL_Internal_Compare", reinterpret_cast<const void*>(&INTERNAL_CALL_Internal_Compare));
    RegisterInternalCall("VornaEngine.NetworkViewID::INTERNAL_CALL_Internal_IsMine", reinterpret_cast<const void*>(&INTERNAL_CALL_Internal_IsMine));
    RegisterInternalCall("VornaEngine.NetworkViewID::INTERNAL_CALL_Internal_GetOwner", reinterpret_cast<const void*>(&INTERNAL_CALL_Internal_GetOwner));
}

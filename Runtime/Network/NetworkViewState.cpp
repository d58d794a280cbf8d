// A network view's state synchronisation: one full initial state (128) to each player that comes
// into scope, then updates (127) — in mode 1 only the values that moved past their thresholds,
// reliably; in mode 2 whole states, unreliably — and the unpacking of arriving states into the
// observed rigid body, transform, animation or script.
#include <vector>

#include "Platform/RakNet/RakPeerInterface.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/ScriptMessageNames.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/NetworkViewRPC.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace networkviewstate
{
constexpr uint8_t kProxyMarker = 133;
constexpr float kPositionThreshold = 1e-5f;
constexpr float kRotationThreshold = 1e-4f;
constexpr float kAnimationThreshold = 0.01f;

void SerializeRigidbody(Vorna::Component& body, BitstreamPacker& packer)
{
    IPhysics* physics = GetPhysicsModule();
    if (physics == nullptr)
        return;
    Rigidbody& rigidbody = static_cast<Rigidbody&>(body);
    RigidbodyState state;
    physics->GetRigidbodyState(rigidbody, state);
    packer.Serialize(state.position, kPositionThreshold);
    packer.Serialize(state.rotation, kRotationThreshold);
    packer.Serialize(state.velocity, kPositionThreshold);
    packer.Serialize(state.angularVelocity, kPositionThreshold);
    // A state cut short changes nothing.
    if (packer.IsReading() && packer.NoErrors())
        physics->SetRigidbodyState(rigidbody, state);
}

void SerializeTransform(Vorna::Component& component, BitstreamPacker& packer)
{
    Transform& transform = static_cast<Transform&>(component);
    Vector3f position = transform.GetLocalPosition();
    Quaternionf rotation = transform.GetLocalRotation();
    Vector3f scale = transform.GetLocalScale();
    packer.Serialize(position, kPositionThreshold);
    packer.Serialize(rotation, kRotationThreshold);
    packer.Serialize(scale, kPositionThreshold);
    // A state cut short changes nothing.
    if (packer.IsReading() && packer.NoErrors())
        transform.SetLocalTRS(position, rotation, scale);
}

void SerializeAnimation(Vorna::Component& component, BitstreamPacker& packer)
{
    IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
    if (provider == nullptr)
        return;
    Animation& animation = static_cast<Animation&>(component);
    const int32_t count = provider->GetStateCount(animation);
    std::vector<AnimationStateNetworkRecord> states(size_t(count > 0 ? count : 0));
    if (states.empty())
        return;
    provider->SerializeStates(animation, states.data(), count);
    for (AnimationStateNetworkRecord& state : states)
    {
        bool enabled = state.enabled != 0;
        packer.Serialize(enabled);
        packer.Serialize(state.weight, kAnimationThreshold);
        packer.Serialize(state.time, kAnimationThreshold);
        state.enabled = enabled ? 1 : 0;
    }
    // A state cut short changes nothing.
    if (packer.IsReading() && packer.NoErrors())
        provider->DeserializeStates(animation, states.data(), count);
}

// The script's "OnSerializeNetworkView" with a managed BitStream bound to the packer for the call.
void SerializeScript(GameBehaviour& script, BitstreamPacker& packer, const NetworkMessageInfoRecord& info)
{
    ScriptingMethodPtr method = script.GetMethod(kScriptOnSerializeNetworkView);
    ScriptingClassPtr bitStreamClass = GetCommonScriptingClasses().bitStream;
    if (method == nullptr || bitStreamClass == nullptr || script.GetInstance() == nullptr || !script.GetGameObject().IsActive())
        return;
    ScriptingObjectPtr stream = ScriptingObjectNew(bitStreamClass);
    if (stream == nullptr)
        return;
    ScriptingGCHandle handle = ScriptingGCHandleNew(stream);
    void** nativePointer = reinterpret_cast<void**>(reinterpret_cast<char*>(stream) + kScriptingObjectHeaderSize);
    *nativePointer = &packer;
    NetworkMessageInfoRecord copy = info;
    void* arguments[] = {stream, &copy};
    ScriptingExceptionPtr exception = nullptr;
    ScriptingMethodInvoke(method, script.GetInstance(), arguments, &exception);
    *nativePointer = nullptr;
    ScriptingGCHandleFree(handle);
    if (exception != nullptr)
        LogScriptingException(exception, script.GetInstanceID());
}

enum class Observed
{
    kNone,
    kSerialized,
    kUnsupported,
};

Observed Serialize(Vorna::Component* observed, BitstreamPacker& packer, const NetworkMessageInfoRecord& info)
{
    if (observed == nullptr)
        return Observed::kNone;
    if (observed->IsDerivedFromClassID(Rigidbody::kClassID))
        SerializeRigidbody(*observed, packer);
    else if (observed->IsDerivedFromClassID(Transform::kClassID))
        SerializeTransform(*observed, packer);
    else if (observed->IsDerivedFromClassID(Animation::kClassID))
        SerializeAnimation(*observed, packer);
    else if (observed->IsDerivedFromClassID(GameBehaviour::kClassID))
        SerializeScript(static_cast<GameBehaviour&>(*observed), packer, info);
    else
        return Observed::kUnsupported;
    return Observed::kSerialized;
}
} // namespace networkviewstate

void NetworkView::SendStateToAll()
{
    SendState(m_OwnerAddress, true);
}

void NetworkView::SendState(const RakNet::SystemAddress& address, bool broadcast)
{
    NetworkManager* manager = GetNetworkManager();
    if (manager == nullptr || manager->GetPeer() == nullptr)
        return;
    const bool client = manager->IsClient();
    std::vector<NetworkPlayerRecord> updates;
    std::vector<NetworkPlayerRecord> initials;
    const std::vector<NetworkPlayerRecord> players = manager->GetPlayers();
    for (const NetworkPlayerRecord& player : players)
    {
        if (!client)
        {
            if (broadcast ? player.address == address : player.address != address)
                continue;
            if (!manager->MaySendToGroup(player.address, m_Group))
                continue;
        }
        if (!CheckScope(player.initIndex))
            continue;
        if (GetInitialStateSent(player.initIndex))
            updates.push_back(player);
        else
        {
            initials.push_back(player);
            SetInitialStateSent(player.initIndex, true);
        }
    }
    const char* broadcastText = broadcast ? "on" : "off";
    RakNet::BitStream stream;
    if (!updates.empty())
    {
        std::vector<uint8_t> record;
        const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
        if (PackState(stream, delta ? &m_LastSentState : nullptr, delta ? &record : nullptr, NetworkManager::kStateUpdate))
        {
            const RakNet::PacketReliability reliability = delta ? RakNet::RELIABLE_ORDERED : RakNet::UNRELIABLE_SEQUENCED;
            for (const NetworkPlayerRecord& player : updates)
                SendStateTo(*manager, player, stream, reliability, false);
            manager->NetworkLog(GetInstanceID(), "Sending generic state update, broadcast %s, view ID '%s'\n", broadcastText,
                                m_ViewID.ToString().c_str());
            if (delta)
                m_LastSentState.swap(record);
        }
    }
    if (!initials.empty())
    {
        std::vector<uint8_t> record;
        const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
        PackState(stream, nullptr, delta ? &record : nullptr, NetworkManager::kStateUpdateInitial);
        for (const NetworkPlayerRecord& player : initials)
            SendStateTo(*manager, player, stream, RakNet::RELIABLE_ORDERED, true);
        manager->NetworkLog(GetInstanceID(), "Sending generic initial state update, broadcast %s, view ID '%s'\n", broadcastText,
                            m_ViewID.ToString().c_str());
        if (delta)
            m_LastSentState.swap(record);
    }
}

void NetworkView::SendStateTo(NetworkManager& manager, const NetworkPlayerRecord& player, const RakNet::BitStream& stream,
                              RakNet::PacketReliability reliability, bool initial)
{
    RakNet::RakPeerInterface& peer = *manager.GetPeer();
    if (player.relayed)
    {
        manager.NetworkLog(GetInstanceID(),
                           initial ? "Sending initial state relay message through proxy, destination is %s"
                                   : "Sending state update relay message through proxy, destination is %s",
                           player.address.ToString().c_str());
        RakNet::BitStream relay;
        relay.Write(uint8_t(RakNet::ID_RELAYED_RPC));
        player.address.Write(relay);
        relay.WriteBytes(stream.GetData(), stream.GetNumberOfBytesUsed());
        if (!peer.Send(&relay, RakNet::HIGH_PRIORITY, reliability, 0, manager.GetProxyAddress(), false))
            manager.NetworkError(GetInstanceID(), initial ? "Failed to send relayed initial update" : "Failed to send relayed state update");
        return;
    }
    if (!peer.Send(&stream, RakNet::HIGH_PRIORITY, reliability, 0, player.address, false))
        manager.NetworkError(GetInstanceID(), initial ? "Failed to send initial update" : "Failed to send state update");
}

bool NetworkView::PackState(RakNet::BitStream& stream, const std::vector<uint8_t>* reference, std::vector<uint8_t>* record,
                            uint8_t messageID)
{
    NetworkManager* manager = GetNetworkManager();
    stream.Reset();
    if (manager != nullptr && manager->GetUseProxy() && manager->IsClient())
        stream.Write(networkviewstate::kProxyMarker);
    stream.Write(uint8_t(RakNet::ID_TIMESTAMP));
    stream.Write(uint64_t(RakNet::GetTime()));
    stream.Write(messageID);
    m_ViewID.Write(stream);
    Vorna::Component* observed = m_Observed;
    const uint8_t* previous = reference != nullptr && !reference->empty() ? reference->data() : nullptr;
    const int32_t previousSize = reference != nullptr ? int32_t(reference->size()) : 0;
    BitstreamPacker packer = record != nullptr ? BitstreamPacker(stream, record, previous, previousSize, false) : BitstreamPacker(stream, false);
    const NetworkMessageInfoRecord info{-1.0, -1, m_ViewID};
    switch (networkviewstate::Serialize(observed, packer, info))
    {
        case networkviewstate::Observed::kNone: return false;
        case networkviewstate::Observed::kUnsupported:
            ErrorStringObject(FormatString("Network View synchronization of  %s is not supported. Pack the state manually from a script.",
                                           observed->GetClassName())
                                  .c_str(),
                              GetInstanceID());
            return false;
        case networkviewstate::Observed::kSerialized: break;
    }
    // Without delta compression every state counts as a change.
    return record == nullptr || packer.HasChanged();
}

void NetworkView::ReceiveState(RakNet::BitStream& stream, double remoteTimestamp, uint8_t messageID)
{
    NetworkManager* manager = GetNetworkManager();
    const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    if (messageID == NetworkManager::kStateUpdateInitial)
    {
        m_InitialStateReceived = true;
        m_LastReceivedState.clear();
    }
    else if (delta && !m_InitialStateReceived)
    {
        if (manager != nullptr)
            manager->NetworkError(GetInstanceID(), "Received state update for view ID %s but no initial state has ever been sent. Ignoring message.\n",
                                  m_ViewID.ToString().c_str());
        return;
    }
    std::vector<uint8_t> record;
    BitstreamPacker packer = delta ? BitstreamPacker(stream, &record, m_LastReceivedState.empty() ? nullptr : m_LastReceivedState.data(),
                                                     int32_t(m_LastReceivedState.size()), true)
                                   : BitstreamPacker(stream, true);
    const NetworkMessageInfoRecord info{remoteTimestamp, -1, m_ViewID};
    Vorna::Component* observed = m_Observed;
    switch (networkviewstate::Serialize(observed, packer, info))
    {
        case networkviewstate::Observed::kNone:
            WarningStringObject("Receiving state for an object whose network view exists but the observed object no longer exists", GetInstanceID());
            return;
        case networkviewstate::Observed::kUnsupported:
            ErrorStringObject("Network View synchronization error. Received packet but the observed class is not supported as a synchronization type",
                              GetInstanceID());
            return;
        case networkviewstate::Observed::kSerialized: break;
    }
    if (!packer.NoErrors())
    {
        ErrorStringObject(FormatString("Received a malformed state for view ID %s; it was ignored", m_ViewID.ToString().c_str()).c_str(),
                          GetInstanceID());
        return;
    }
    if (manager != nullptr)
        manager->NetworkLog(GetInstanceID(), "Received state update for view ID %s\n", m_ViewID.ToString().c_str());
    if (delta)
        m_LastReceivedState.swap(record);
}

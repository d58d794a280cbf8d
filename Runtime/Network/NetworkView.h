// The component that makes its game object take part in multiplayer: it carries the object's view
// ID, names the observed component whose state is synchronised and how, and keeps per-player
// bookkeeping: which players are in scope and which already received a full initial state. The
// network manager keeps every view in its lists (all views, and synchronised or not).
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/RakNet/RakNetTypes.h"
#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Network/NetworkViewID.h"

class NetworkManager;
struct NetworkPlayerRecord;
namespace RakNet
{
class BitStream;
}

class NetworkView : public Behaviour
{
    DECLARE_OBJECT_CLASS(NetworkView, Behaviour, 148)
public:
    enum StateSynchronization : int32_t
    {
        kSynchronizationOff = 0,
        kReliableDeltaCompressed = 1,
        kUnreliable = 2,
    };

    NetworkView(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkView() override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
        transfer.Transfer(m_Observed, "m_Observed");
        transfer.Transfer(m_ViewID, "m_ViewID");
    }

    const NetworkViewID& GetViewID() const { return m_ViewID; }
    void SetViewID(const NetworkViewID& viewID);
    const RakNet::SystemAddress& GetOwnerAddress() const { return m_OwnerAddress; }
    int32_t GetGroup() const { return m_Group; }
    void SetGroup(int32_t group) { m_Group = group; }
    int32_t GetStateSynchronization() const { return m_StateSynchronization; }
    void SetStateSynchronization(int32_t mode) { m_StateSynchronization = mode; }
    Vorna::Component* GetObserved() const { return m_Observed; }
    void SetObserved(Vorna::Component* observed) { m_Observed = observed; }

    // -1 empties the set.
    void SetScope(int32_t index, bool inScope);
    // A player index beyond the set joins the scope and counts as in it.
    bool CheckScope(int32_t index);
    void SetInitialStateSent(int32_t index, bool sent);
    bool GetInitialStateSent(int32_t index) const;
    const std::vector<bool>& GetScope() const { return m_Scope; }
    const std::vector<bool>& GetInitialStateSentBits() const { return m_InitialStateSent; }
    // Forgets every player's initial state and the owner.
    void ClearInitialState();
    // An init index handed to a connecting player: no initial state yet, and in scope.
    void ResetPlayerIndex(int32_t index);
    // Outside play: gives a view without ID the next scene ID and repairs a clashing one.
    void SetupSceneViewID();

    // Sends the observed component's state to every player but the one at address (broadcast) or
    // to that player only: an initial state to players that have none yet, else an update.
    void SendState(const RakNet::SystemAddress& address, bool broadcast);
    void SendStateToAll();
    // The state message header and the observed state; with a record buffer the values are
    // compared with reference (delta compression). True when the state is worth sending.
    bool PackState(RakNet::BitStream& stream, const std::vector<uint8_t>* reference, std::vector<uint8_t>* record, uint8_t messageID);
    // An arriving state (128 initial, 127 update), the stream positioned after the view ID.
    void ReceiveState(RakNet::BitStream& stream, double remoteTimestamp, uint8_t messageID);
    bool GetInitialStateReceived() const { return m_InitialStateReceived; }

    ListNode<NetworkView>& GetSyncNode() { return m_SyncNode; }
    ListNode<NetworkView>& GetAllNode() { return m_AllNode; }

private:
    void SendStateTo(NetworkManager& manager, const NetworkPlayerRecord& player, const RakNet::BitStream& stream,
                     RakNet::PacketReliability reliability, bool initial);

    int32_t m_StateSynchronization;
    PPtr<Vorna::Component> m_Observed;
    NetworkViewID m_ViewID;
    RakNet::SystemAddress m_OwnerAddress;
    int32_t m_Group;
    std::vector<uint8_t> m_LastSentState;
    std::vector<uint8_t> m_LastReceivedState;
    std::vector<bool> m_InitialStateSent;
    std::vector<bool> m_Scope;
    bool m_InitialStateReceived;
    ListNode<NetworkView> m_SyncNode;
    ListNode<NetworkView> m_AllNode;
};

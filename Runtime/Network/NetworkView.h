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

    // Sending the observed component's state belongs to state synchronisation, which is not built
    // yet: both send nothing.
    void SendState(const RakNet::SystemAddress& target) { (void)target; }
    void SendStateToAll() {}
    // The state from the network: 127 a full initial state, 128 a delta. Unpacking the observed
    // component's state comes with state synchronisation; until then the view keeps the bytes.
    void ReceiveState(RakNet::BitStream& stream, double remoteTimestamp, uint8_t messageID);
    bool GetInitialStateReceived() const { return m_InitialStateReceived; }

    ListNode<NetworkView>& GetSyncNode() { return m_SyncNode; }
    ListNode<NetworkView>& GetAllNode() { return m_AllNode; }

private:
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

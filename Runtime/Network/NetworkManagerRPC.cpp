// The network manager's RPC relay and buffer, the four internal RPCs (remote instantiation and
// destruction, view-ID batches), state updates reaching their view, and view lookup.
#include <algorithm>

#include "Platform/RakNet/RakPeerInterface.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameObjectUtility/CloneObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/NetworkViewRPC.h"
#include "Runtime/ScriptBindings/ScriptObjectDestruction.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace networkrpc
{
// The low two bits of a mode pick the receivers and the bit worth 4 asks for buffering, so 6
// splits into receivers 2 (6 & 3) plus buffered (6 & 4).
constexpr int32_t kModeReceiversMask = 3;
constexpr int32_t kModeBuffered = 4;
constexpr int32_t kModeAllBuffered = 6;
constexpr uint8_t kWholeGameObject = 255;
// The smallest wire form of a view ID.
constexpr size_t kMinViewIDBits = 16;

// The byte length is rounded up so a partly filled last byte is kept: 13 bits give (13 + 7) / 8 =
// 2 bytes. The exact bit count goes along with it.
RakNet::BitStream ArgumentsOf(const RakNet::RPCParameters& parameters)
{
    return RakNet::BitStream(parameters.input, (parameters.numberOfBitsOfData + 7) / 8, parameters.numberOfBitsOfData);
}

NetworkManager& ManagerOf(const RakNet::RPCParameters& parameters)
{
    // The cast is unchecked, so the handlers that call this must be registered with a
    // NetworkManager as their recipient.
    return *static_cast<NetworkManager*>(parameters.recipient);
}

// Depth first: a game object's components in order, then each child.
template<class Visit>
void VisitHierarchy(GameObject& gameObject, Visit visit)
{
    // This order is part of the instantiate protocol: Instantiate hands out received view IDs in
    // the order views are met here, so the sender has to list them the same way.
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        visit(gameObject.GetComponentAtIndex(i));
    Transform* transform = gameObject.GetTransform<Transform>();
    if (transform == nullptr)
        return;
    // The visitor is passed by value and copied for each child, so one that counts or sets flags
    // must capture that state by reference, as the lambdas in Instantiate do.
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        VisitHierarchy(transform->GetChild(i).GetGameObject(), visit);
}
} // namespace networkrpc

// Both routes use the same priority, reliability and ordering channel 0, so calls to one player
// keep their order. The timestamp may be null, and a false result is left to the caller to report.
bool NetworkManager::SendRPCTo(const NetworkPlayerRecord& player, const char* name, RakNet::BitStream& arguments,
                               const uint64_t* timestamp)
{
    if (player.relayed)
        return m_Peer->RPCThroughProxy(name, &arguments, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, m_ProxyAddress,
                                       player.address, timestamp);
    return m_Peer->RPC(name, &arguments, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, player.address, false, timestamp);
}

void NetworkManager::RelayRPC(const char* name, int32_t mode, const NetworkViewID& viewID, int32_t group,
                              const uint64_t* timestamp, const RakNet::SystemAddress& sender, RakNet::BitStream& arguments)
{
    // Only the receiver bits are kept for the test and the log: mode 5 gives receivers 1, and its
    // buffered bit is looked at separately below.
    int32_t receivers = mode & networkrpc::kModeReceiversMask;
    if (m_DebugLevel >= 2)
        NetworkLog(0, "Relay RPC - name: %s - mode %d - sender %s", name, receivers, sender.ToString().c_str());
    // Forwarding and buffering belong to the server. Handlers may call this on a client too, where
    // it ends here after the optional log line.
    if (!IsServer())
        return;
    // Receiver values 0 and 3 are not forwarded here, though such a call can still be buffered,
    // since the two decisions are independent.
    if (receivers == 1 || receivers == 2)
        SendRPCToOthers(name, arguments, sender, timestamp, group);
    // The sender is stored as a player index, not an address, because that is what RemoveRPCs
    // compares against.
    if ((mode & networkrpc::kModeBuffered) != 0)
        BufferRPC(name, GetIndexFromSystemAddress(sender), viewID, group, arguments);
}

void NetworkManager::SendRPCToOthers(const char* name, RakNet::BitStream& arguments, const RakNet::SystemAddress& skip,
                                     const uint64_t* timestamp, int32_t group)
{
    // The table may not change while sending, but a copy keeps the loop safe from the send's logging.
    std::vector<NetworkPlayerRecord> players = m_Players;
    for (const NetworkPlayerRecord& player : players)
    {
        // Skipping the given address keeps a relayed call from going back to the player it came
        // from.
        if (player.address == skip || !MaySendToGroup(player.address, group) || player.disconnected)
            continue;
        // A failed send is reported and the loop goes on, so one unreachable player does not keep
        // the call from the rest.
        if (!SendRPCTo(player, name, arguments, timestamp))
        {
            if (player.relayed)
                NetworkError(0, "Couldn't send RPC function '%s' through proxy\n", name);
            else
                NetworkError(0, "Couldn't send RPC function '%s'\n", name);
        }
    }
}

void NetworkManager::RelaySpecificTargetRPC(const char* name, RakNet::BitStream& arguments, int32_t targetPlayer)
{
    // The target arrives as a player index, so it has to be turned into a player record before
    // there is an address or relay flag to send with.
    auto target = std::find_if(m_Players.begin(), m_Players.end(),
                               [&](const NetworkPlayerRecord& player) { return player.playerIndex == targetPlayer; });
    if (target == m_Players.end())
        return NetworkError(0, "Couldn't relay RPC call '%s' because the player %d is not connected", name, targetPlayer);
    if (target->relayed)
        NetworkLog(0, "Server sending proxied relay specific target RPC '%s' to %s", name, target->address.ToString().c_str());
    // The call is stamped with the time of relaying on this machine; no original timestamp is
    // passed in.
    uint64_t now = RakNet::GetTime();
    if (!SendRPCTo(*target, name, arguments, &now))
        NetworkError(0, "Couldn't relay RPC call '%s'", name);
}

void NetworkManager::BufferRPC(const char* name, int32_t playerIndex, const NetworkViewID& viewID, int32_t group,
                               const RakNet::BitStream& arguments)
{
    // The buffer holds raw pointers and owns them: a record lives until RemoveRPCs deletes it.
    BufferedRPC* record = new BufferedRPC();
    record->name = name;
    record->viewID = viewID;
    record->playerID = playerIndex;
    record->group = group;
    // The bits are copied so the record does not depend on the caller's stream. Passing false says
    // the last partial byte is left-aligned, as a bit stream stores it; with 13 bits, the final 5
    // sit at the top of the second byte.
    record->arguments.WriteBits(arguments.GetData(), arguments.GetNumberOfBitsUsed(), false);
    // Appending keeps arrival order, which SendBufferedRPCs relies on to replay calls in sequence.
    m_RPCBuffer.push_back(record);
    NetworkInfo(0, "Added RPC '%s' to buffer.", name);
}

void NetworkManager::SendBufferedRPCs(const NetworkPlayerRecord& player)
{
    // One current time is used for the whole replay, because records do not keep the time of the
    // original call.
    uint64_t now = RakNet::GetTime();
    for (BufferedRPC* record : m_RPCBuffer)
        if (!SendRPCTo(player, record->name.c_str(), record->arguments, &now))
            ErrorString(player.relayed ? "Couldn't send buffered RPCs to proxied client" : "Couldn't send buffered RPCs to client");
}

// A record is removed only if it passes all three filters. A playerIndex of -1 matches every
// player, an unassigned viewID matches every view, and groupMask has one bit per group.
void NetworkManager::RemoveRPCs(int32_t playerIndex, const NetworkViewID& viewID, uint32_t groupMask)
{
    // A client only forwards the request and leaves its own buffer untouched. The fields are
    // written as player index, view ID, then mask, and the reader must take them in that order.
    if (IsClient())
    {
        RakNet::BitStream out;
        out.Write(uint8_t(kRemoveRPCs));
        out.Write(playerIndex);
        viewID.Write(out);
        out.Write(groupMask);
        if (SendToServer(out))
            NetworkInfo(0, "Sent remove RPCs player command to server");
        else
            NetworkError(0, "Failed to send remove RPCs command to network");
        return;
    }
    int32_t removed = 0;
    for (auto record = m_RPCBuffer.begin(); record != m_RPCBuffer.end();)
    {
        BufferedRPC& rpc = **record;
        // Group 5 tests bit 1 << 5, so a mask of 32 selects it. The & 31 keeps the shift within
        // the 32-bit width, beyond which it would be undefined.
        bool inGroup = (groupMask & (1u << (uint32_t(rpc.group) & 31))) != 0;
        bool viewMatches = viewID.IsUnassigned() || rpc.viewID == viewID;
        bool playerMatches = playerIndex == -1 || rpc.playerID == playerIndex;
        if (!inGroup || !viewMatches || !playerMatches)
        {
            ++record;
            continue;
        }
        // Logging has to come before the delete, since rpc refers to the record itself.
        NetworkInfo(0, "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", rpc.name.c_str(),
                    rpc.viewID.ToString().c_str(), rpc.playerID, rpc.group);
        delete *record;
        // Erasing invalidates the iterator, so the loop continues from the one returned, which
        // already points to the next record.
        record = m_RPCBuffer.erase(record);
        ++removed;
    }
    NetworkInfo(0, "%d RPC function were removed with RemoveRPC", removed);
}

bool NetworkManager::SendToServer(RakNet::BitStream& stream)
{
    return m_Peer->Send(&stream, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, m_ServerAddress, false);
}

void NetworkManager::RPCNetworkInstantiate(RakNet::RPCParameters* parameters)
{
    NetworkManager& manager = networkrpc::ManagerOf(*parameters);
    RakNet::BitStream arguments = networkrpc::ArgumentsOf(*parameters);
    int32_t group = 0;
    BitstreamPacker packer(arguments, true);
    // Only the group is read at this point, enough to decide whether the message is wanted before
    // anything is created.
    packer.Serialize(group);
    if (!packer.NoErrors())
        return manager.NetworkError(0, "Network.Instantiate received malformed arguments from %s", parameters->sender.ToString().c_str());
    if (!manager.MayReceiveGroup(parameters->sender, group))
        return manager.NetworkInfo(0, "Network.Instantiate was ignored since the group of the network view is disabled.");
    // Milliseconds become seconds: 2500 turns into 2.5.
    double remoteTime = double(parameters->remoteTimestamp) / 1000.0;
    // Instantiate parses the message from its start, including the group already read above, so
    // the read position must go back first.
    arguments.ResetReadPointer();
    manager.Instantiate(arguments, parameters->sender, remoteTime);
    arguments.ResetReadPointer();
    // A remote timestamp of 0 is treated as none and relayed as null. Otherwise the pointer refers
    // into parameters, which outlives the relay call.
    const uint64_t* timestamp = parameters->remoteTimestamp != 0 ? &parameters->remoteTimestamp : nullptr;
    // The mode both forwards the call and buffers it for replay to a player later. It is stored
    // under a default view ID, so a RemoveRPCs call naming one of the object's views does not
    // match it, while one by player or group can.
    manager.RelayRPC(parameters->functionName, networkrpc::kModeAllBuffered, NetworkViewID(), group, timestamp,
                     parameters->sender, arguments);
}

void NetworkManager::Instantiate(RakNet::BitStream& arguments, const RakNet::SystemAddress& sender, double remoteTimestamp)
{
    BitstreamPacker packer(arguments, true);
    int32_t group = 0;
    NetworkAssetGUID guid;
    uint8_t componentIndex = networkrpc::kWholeGameObject;
    Vector3f position;
    Quaternionf rotation;
    int32_t count = 0;
    // The read order is the wire format: group, GUID words, component index, position, rotation,
    // ID count, then the IDs. The group is read here only to move past it.
    packer.Serialize(group);
    for (uint32_t& word : guid.data)
        packer.Serialize(word);
    packer.Serialize(componentIndex);
    packer.Serialize(position);
    packer.Serialize(rotation);
    // With 40 unread bits at most 40 / 16 = 2 IDs could follow, so a count of 3 is refused.
    packer.Serialize(count);
    // The count is checked against what the arguments can still hold before anything is allocated.
    if (!packer.NoErrors() || count < 0 || size_t(count) > arguments.GetNumberOfUnreadBits() / networkrpc::kMinViewIDBits)
        return NetworkError(0, "Network.Instantiate received malformed arguments");
    std::vector<NetworkViewID> viewIDs(static_cast<size_t>(count));
    for (NetworkViewID& viewID : viewIDs)
        packer.Serialize(viewID);
    // The earlier check assumed the smallest form for each ID, so longer ones can still run past
    // the end and the packer must be asked again.
    if (!packer.NoErrors())
        return NetworkError(0, "Network.Instantiate received malformed arguments");

    auto found = m_AssetToPrefab.find(guid);
    if (found == m_AssetToPrefab.end())
        return NetworkError(0, "Network.Instantiate on the receiving client failed because the asset couldn't be found in the project");
    GameObject* prefab = found->second.Get();
    if (prefab == nullptr)
        return NetworkError(0, "Network.Instantiate sent component but found asset is not a prefab.");
    Object* source = prefab;
    // An index other than 255 names a component on the prefab, which then becomes the object to
    // clone. The bounds check matters because the index comes from the network.
    if (componentIndex != networkrpc::kWholeGameObject)
    {
        if (componentIndex >= prefab->GetComponentCount())
            return NetworkError(0, "Network.Instantiate component index is out of bounds.");
        source = &prefab->GetComponentAtIndex(componentIndex);
    }
    // The table carries the cloned objects from InstantiateObject to AwakeClonedObjects. View IDs
    // are assigned between the two calls, so they are in place before the objects awake.
    TempRemapTable table;
    Object* clone = InstantiateObject(*source, nullptr, position, rotation, table);
    if (clone == nullptr)
        return;
    // Cloning from a component gives back a component, so its game object is looked up to have a
    // root for both hierarchy walks.
    GameObject* root = clone->GetClassID() == GameObject::kClassID ? static_cast<GameObject*>(clone)
                                                                   : static_cast<Vorna::Component*>(clone)->GetGameObjectPtr();
    // Counts the IDs handed out so far; the lambda changes it by reference across the whole walk.
    size_t next = 0;
    bool mismatch = false;
    if (root != nullptr)
        networkrpc::VisitHierarchy(*root, [&](Vorna::Component& component) {
            if (component.GetClassID() != NetworkView::kClassID)
                return;
            if (next < viewIDs.size())
                static_cast<NetworkView&>(component).SetViewID(viewIDs[next++]);
            else
                mismatch = true;
        });
    // Both directions are caught: with 2 IDs and 3 views the third view sets mismatch, and with 3
    // IDs and 1 view next stops at 1. This is only reported, and the object is still awakened.
    if (mismatch || next != viewIDs.size())
        NetworkError(0, "Network.Instantiate received non-matching number of view id's as contained in prefab");
    AwakeClonedObjects(table);
    if (root == nullptr)
        return;
    // The first view ID stands for the whole object in the message info, or a default ID if none
    // were sent.
    const NetworkMessageInfoRecord info = MakeNetworkMessageInfo(sender, remoteTimestamp, viewIDs.empty() ? NetworkViewID() : viewIDs[0]);
    // The callbacks run in a second walk, after every clone has been awakened. A script without an
    // instance is reported and the others are still called.
    networkrpc::VisitHierarchy(*root, [&](Vorna::Component& component) {
        if (component.GetClassID() != GameBehaviour::kClassID)
            return;
        GameBehaviour& script = static_cast<GameBehaviour&>(component);
        if (script.GetInstance() == nullptr)
            NetworkError(0, "Network instantiated object, %s, has a missing script component attached", root->GetName());
        else
            CallOnNetworkInstantiate(script, info);
    });
}

void NetworkManager::RPCRequestViewIDBatch(RakNet::RPCParameters* parameters)
{
    NetworkManager& manager = networkrpc::ManagerOf(*parameters);
    // Anything but a server ends up with -1 without a lookup, so one check covers both the wrong
    // role and an unknown sender.
    int32_t playerIndex = manager.IsServer() ? manager.GetIndexFromSystemAddress(parameters->sender) : -1;
    if (playerIndex == -1)
        return manager.NetworkError(0, "Failed to send RPC batch to because he is not in the player list!");
    uint32_t batch = manager.m_NetworkViewIDAllocator.AllocateBatch(playerIndex);
    RakNet::BitStream arguments;
    arguments.Write(batch);
    // The sender has already been found in the player list by the index check, which the
    // dereference below relies on.
    const NetworkPlayerRecord* player = manager.GetPlayerRecord(parameters->sender);
    if (manager.SendRPCTo(*player, "__RPCReceiveViewIDBatch", arguments, nullptr))
        manager.NetworkLog(0, "Sent batch %d of size %d to %d\n", int(batch), manager.m_NetworkViewIDAllocator.GetBatchSize(), playerIndex);
    else
        manager.NetworkError(0, "Failed to send RPC batch to client!");
}

void NetworkManager::RPCReceiveViewIDBatch(RakNet::RPCParameters* parameters)
{
    NetworkManager& manager = networkrpc::ManagerOf(*parameters);
    RakNet::BitStream arguments = networkrpc::ArgumentsOf(*parameters);
    uint32_t batch = 0;
    // The batch is taken only if it can be read, comes from the server's address and this machine
    // is a client. A refused message leaves the allocator as it was.
    if (!arguments.Read(batch) || parameters->sender != manager.m_ServerAddress || !manager.IsClient())
        return manager.NetworkError(0, "Failed receiving RPC batch index");
    ViewIdAllocator& allocator = manager.m_NetworkViewIDAllocator;
    allocator.AddOwnedBatch(batch);
    // Each accepted batch settles one outstanding request.
    allocator.SetPendingRequests(allocator.GetPendingRequests() - 1);
}

void NetworkManager::RPCNetworkDestroy(RakNet::RPCParameters* parameters)
{
    NetworkManager& manager = networkrpc::ManagerOf(*parameters);
    RakNet::BitStream arguments = networkrpc::ArgumentsOf(*parameters);
    NetworkViewID viewID;
    BitstreamPacker packer(arguments, true);
    packer.Serialize(viewID);
    if (!packer.NoErrors())
        return manager.NetworkError(0, "Network.Destroy received malformed arguments from %s", parameters->sender.ToString().c_str());
    manager.NetworkLog(0, "Network destroying view ID '%s'", viewID.ToString().c_str());
    // A server takes a destroy only from the view's owner, a client only from its server.
    bool allowed = manager.IsServer() ? manager.GetIndexFromSystemAddress(parameters->sender) == manager.GetOwner(viewID)
                                      : manager.IsClient() && parameters->sender == manager.m_ServerAddress;
    if (!allowed)
        return manager.NetworkError(0, "Network.Destroy of view '%s' from %s was refused: the sender may not destroy it",
                                    viewID.ToString().c_str(), parameters->sender.ToString().c_str());
    // Stays 0 if the view is not found, and the server then forwards the destroy under group 0.
    int32_t group = 0;
    if (NetworkView* view = manager.FindView(viewID))
    {
        // The group is read before the destroy call because it is still needed for forwarding
        // afterwards. The whole game object is destroyed, not just the view.
        group = view->GetGroup();
        DestroyObjectFromScript(view->GetGameObject().GetInstanceID(), -1.0f);
    }
    else
        manager.NetworkError(0, "Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                             viewID.ToString().c_str());
    // The server passes the message on even when it has no such view itself, leaving out the
    // sender.
    if (manager.IsServer())
    {
        arguments.ResetReadPointer();
        manager.SendRPCToOthers("__RPCNetworkDestroy", arguments, parameters->sender, nullptr, group);
    }
}

// Works on the shared m_BitStream, which must already hold the packet with its read position at
// the message identifier.
void NetworkManager::ReceiveStateUpdate(const RakNet::SystemAddress& sender)
{
    uint8_t id = 0;
    // Remains -1 when the packet carries no timestamp.
    double remoteTimestamp = -1.0;
    m_BitStream.Read(id);
    // A timestamped packet puts this identifier and a 64-bit millisecond value ahead of the real
    // identifier, hence the second read of id. A value of 1500 becomes 1.5 seconds.
    if (id == RakNet::ID_TIMESTAMP)
    {
        uint64_t milliseconds = 0;
        m_BitStream.Read(milliseconds);
        remoteTimestamp = double(milliseconds) / 1000.0;
        m_BitStream.Read(id);
    }
    NetworkViewID viewID;
    viewID.Read(m_BitStream);
    NetworkView* view = FindView(viewID);
    if (view == nullptr)
        return NetworkError(0, "Received state update for view id' %s' but the NetworkView doesn't exist", viewID.ToString().c_str());
    // The group comes from the local view, not the packet, so the view has to be found first.
    if (!MayReceiveGroup(sender, view->GetGroup()))
        return NetworkInfo(view->GetInstanceID(), "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                           viewID.ToString().c_str(), view->GetGroup());
    if (IsClient())
    {
        if (IsMine(viewID))
            return NetworkError(view->GetInstanceID(), "State update for an object this players owns has been received. Packet was ignored.");
        // With a proxy in use, updates arrive from the proxy's address, so that is the one the
        // sender is compared with.
        RakNet::SystemAddress server = m_UseProxy ? m_ProxyAddress : m_ServerAddress;
        if (sender != server)
            return NetworkError(view->GetInstanceID(), "State update was received from someone else than the server. Packet was ignored. Sender was %s",
                                sender.ToString().c_str());
    }
    else if (IsServer() && GetIndexFromSystemAddress(sender) != GetOwner(viewID))
        return NetworkError(view->GetInstanceID(), "State update for view '%s' from %s was ignored: the sender does not own the view",
                            viewID.ToString().c_str(), sender.ToString().c_str());
    // The stream now stands just past the view ID, and the view reads its state from there.
    view->ReceiveState(m_BitStream, remoteTimestamp, id);
}

NetworkView* NetworkManager::FindView(const NetworkViewID& viewID)
{
    // Both lists are circular, with the manager's own element as the head, so a walk ends on
    // returning to it and an empty list is skipped at once. The head has no view and must never be
    // cast to a node.
    for (ListElement* list : {&m_Sources, &m_NonSyncSources})
        for (ListElement* node = list->next; node != list; node = node->next)
        {
            NetworkView* view = static_cast<ListNode<NetworkView>*>(node)->owner;
            if (view->GetViewID() == viewID)
                return view;
        }
    // A miss is logged here as well as returned as null, so callers must check the result, and a
    // lookup that may fail still leaves a message.
    ErrorStringMsg("View ID %s not found during lookup. Strange behaviour may occur", viewID.ToString().c_str());
    return nullptr;
}

NetworkViewID NetworkManager::ValidateSceneViewID(NetworkView& view, const NetworkViewID& viewID)
{
    // Only a scene ID other than 0 can be kept; otherwise the search for duplicates is skipped
    // entirely.
    bool unique = viewID.IsScene() && viewID.id != 0;
    for (ListElement* list : {&m_Sources, &m_NonSyncSources})
        for (ListElement* node = list->next; node != list && unique; node = node->next)
        {
            NetworkView* other = static_cast<ListNode<NetworkView>*>(node)->owner;
            // The view itself may already be listed under this ID, so it is not counted as its own
            // duplicate.
            if (other != &view && other->GetViewID() == viewID)
                unique = false;
        }
    if (unique)
        return viewID;
    WarningStringObject(FormatString("Fixing invalid scene view ID %s", viewID.ToString().c_str()).c_str(), view.GetInstanceID());
    // The replacement is only returned, not set on the view; the caller has to assign it.
    return NextSceneViewID();
}

NetworkViewID NetworkManager::NextSceneViewID() const
{
    // Starting from 0 makes the first ID 1, which keeps clear of the 0 that ValidateSceneViewID
    // rejects.
    uint32_t highest = 0;
    for (const ListElement* node = m_AllSources.next; node != &m_AllSources; node = node->next)
    {
        const NetworkViewID& id = static_cast<const ListNode<NetworkView>*>(node)->owner->GetViewID();
        if (id.IsScene())
            highest = std::max(highest, id.id);
    }
    // One past the highest in use: scene IDs 3 and 7 give 8, and gaps are not refilled. Nothing is
    // reserved, so a second call before the ID is assigned to a listed view returns the same one.
    return NetworkViewID::Scene(highest + 1);
}

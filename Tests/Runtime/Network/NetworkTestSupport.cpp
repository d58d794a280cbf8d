/*
 * Supplies the network tests with managers they can drive by hand. A RecordedManager runs on a
 * peer that stores outgoing traffic and hands back queued packets, while a UdpManager keeps the
 * normal peer and uses real sockets. Both kinds take turns in the one network manager slot, so
 * whichever was activated last is current. Engine messages reach a journal component that appends
 * them to a shared list, and delayed calls run on a clock that moves only when RunDelayedCalls is
 * called.
 */
#include "NetworkTestSupport.h"

#include <cstring>

#include "Runtime/Core/BatchDelete.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/Input/InputClassRegistrations.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Serialize/CoreTransferRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
// Shared by every journal object and kept across tests until TakeHeardMessages empties it.
std::vector<std::string> s_Heard;
int32_t s_Frame = 0;
double s_Clock = 0.0;

// The first three entries all read the one test clock and the last reads the frame count, so the
// different times cannot drift apart.
const DelayedCallTimeSource s_TimeSource = {
    []() { return s_Clock; },
    []() { return s_Clock; },
    []() { return s_Clock; },
    []() { return s_Frame; },
};

// Stores the message name, followed by a space and the number when there is an integer parameter;
// a parameter of 1 gives the name and then " 1".
void Heard(Object&, int32_t index, MessageData& data)
{
    std::string entry = GetMessageHandlerRegistry().GetMessageName(index);
    if (data.type == kMessageParamInt)
        entry += " " + std::to_string(data.data.intValue);
    s_Heard.push_back(entry);
}

void InitializeNetworkJournal()
{
    for (const BuiltinMessage* message : {&kOnServerInitialized, &kOnPlayerConnected, &kOnPlayerDisconnected,
                                          &kOnDisconnectedFromServer, &kOnFailedToConnect, &kOnFailedToConnectToMasterServer,
                                          &kOnDisconnectedFromMasterServer, &kOnMasterServerEvent})
        RegisterMessageHandler(NetworkJournal::kClassID, *message, &Heard, kMessageParamInt);
    // Registered apart from the loop because it has no parameter, so its entry is the bare name.
    RegisterMessageHandler(NetworkJournal::kClassID, kOnConnectedToServer, &Heard, kMessageParamNone);
}


// Carries the newest recording peer from the factory callback to the RecordedManager constructor,
// since the callback can return it only to the network code.
RecordingPeer* s_MadePeer = nullptr;

RakNet::RakPeerInterface* MakeRecordingPeer()
{
    s_MadePeer = new RecordingPeer();
    return s_MadePeer;
}

NetworkManager& ProduceManager()
{
    auto* manager = static_cast<NetworkManager*>(Object::Produce(NetworkManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // An object made by Produce has not been through loading, so the reset and awake steps are run
    // by hand, in that order.
    manager->Reset();
    manager->AwakeFromLoad(kAwakeFromLoadDefault);
    return *manager;
}

void DeleteManager(NetworkManager& manager)
{
    // Empties the slot only if this manager is in it. With two managers alive, deleting the
    // inactive one leaves the other current, and the slot never keeps a pointer to a deleted
    // manager.
    if (GetManagerFromContext(kNetworkManagerSlot) == &manager)
        GetManagerContext().managers[kNetworkManagerSlot] = nullptr;
    manager.CleanupBeforeDestroy();
    Object::DeleteLocked(&manager);
}
}

IMPLEMENT_OBJECT_CLASS(NetworkJournal, &InitializeNetworkJournal, nullptr, nullptr)

const DelayedCallTimeSource& NetworkTestTimeSource()
{
    return s_TimeSource;
}

std::vector<std::string> TakeHeardMessages()
{
    // The swap hands over the entries and leaves the shared list empty, so a second take returns
    // only what was heard in between.
    std::vector<std::string> heard;
    heard.swap(s_Heard);
    return heard;
}

RakNet::BitStream InstantiateCallArguments(int32_t group, NetworkAssetGUID guid, Vector3f position, int32_t count,
                                           std::vector<NetworkViewID> ids)
{
    RakNet::BitStream arguments;
    BitstreamPacker packer(arguments, false);
    uint8_t wholeObject = 255;
    Quaternionf rotation;
    // The order of these calls is the wire format: group, four parts of the asset's ID or however
    // many its array holds, the marker byte, position, rotation, count, then the view IDs. The
    // count is passed separately from the list, so a test can make the two disagree.
    packer.Serialize(group);
    for (uint32_t& word : guid.data)
        packer.Serialize(word);
    packer.Serialize(wholeObject);
    packer.Serialize(position);
    packer.Serialize(rotation);
    packer.Serialize(count);
    for (NetworkViewID& id : ids)
        packer.Serialize(id);
    return arguments;
}

RakNet::SystemAddress RecordingPeer::kOwnAddress = Address("127.0.0.1", 9000);

bool RecordingPeer::Connect(const char* host, uint16_t port, const char* password, int32_t length, uint32_t, uint32_t)
{
    // The length decides how much of the password is kept, so zero bytes inside it survive. A null
    // password with length 0 is stored as an empty string, and a negative length counts as 0.
    connects.push_back({host, port, std::string(password != nullptr ? password : "", size_t(length > 0 ? length : 0))});
    return sendsSucceed;
}

bool RecordingPeer::Send(const RakNet::BitStream* stream, RakNet::PacketPriority, RakNet::PacketReliability reliability, uint8_t,
                         const RakNet::SystemAddress& target, bool)
{
    // Copies the bytes, because the stream belongs to the caller and may be gone when a test
    // looks. The attempt is recorded even when sendsSucceed makes the call report failure.
    sent.push_back({std::vector<uint8_t>(stream->GetData(), stream->GetData() + stream->GetNumberOfBytesUsed()), target, reliability});
    return sendsSucceed;
}

bool RecordingPeer::RPC(const char* name, const RakNet::BitStream* arguments, RakNet::PacketPriority, RakNet::PacketReliability, uint8_t,
                        const RakNet::SystemAddress& target, bool, const uint64_t* timestamp)
{
    // A direct call is marked as not proxied and has no final target. Of the timestamp only its
    // presence is kept.
    rpcs.push_back({name, target, false, RakNet::kUnassignedSystemAddress, timestamp != nullptr, {}});
    if (arguments != nullptr)
        rpcs.back().arguments.Write(*arguments);
    return sendsSucceed;
}

bool RecordingPeer::RPCThroughProxy(const char* name, const RakNet::BitStream*, RakNet::PacketPriority,
                                    RakNet::PacketReliability, uint8_t, const RakNet::SystemAddress& proxy,
                                    const RakNet::SystemAddress& finalTarget, const uint64_t* timestamp)
{
    // Keeps both addresses, the proxy as target and the player behind it as final target. The
    // arguments are not recorded and stay empty.
    rpcs.push_back({name, proxy, true, finalTarget, timestamp != nullptr, {}});
    return sendsSucceed;
}

// Packs the bytes as a received packet; five bytes give a length of 5 and 40 bits. The packet and
// its data are separate allocations that pass to whoever receives it and are freed by
// DeallocatePacket.
void RecordingPeer::Queue(std::vector<uint8_t> bytes, const RakNet::SystemAddress& sender, uint64_t guid)
{
    auto* packet = new RakNet::Packet;
    packet->systemAddress = sender;
    packet->guid = RakNet::RakNetGUID{guid, 0};
    packet->length = uint32_t(bytes.size());
    packet->bitSize = packet->length * 8;
    packet->data = new uint8_t[bytes.size()];
    std::memcpy(packet->data, bytes.data(), bytes.size());
    m_Queue.push_back(packet);
}

RakNet::Packet* RecordingPeer::ReceiveIgnoreRPC()
{
    // Null means nothing is waiting, which ends the receiver's loop. Otherwise packets come out in
    // the order they were queued.
    if (m_Queue.empty())
        return nullptr;
    RakNet::Packet* packet = m_Queue.front();
    m_Queue.pop_front();
    return packet;
}

void RecordingPeer::DeallocatePacket(RakNet::Packet* packet)
{
    if (packet == nullptr)
        return;
    delete[] packet->data;
    delete packet;
}

// The comma expression installs the peer maker before the manager is produced, so the manager gets
// a recording peer. The peer reference is then bound from s_MadePeer, which works only while
// manager is declared before peer in the class.
RecordedManager::RecordedManager()
    : manager((RakNet::RakNetworkFactory::SetPeerMaker(&MakeRecordingPeer), ProduceManager()))
    , peer(*s_MadePeer)
{
    // Removes the maker again, so that managers made later get normal peers.
    RakNet::RakNetworkFactory::SetPeerMaker(nullptr);
    GetManagerContext().managers[kNetworkManagerSlot] = &manager;
}

RecordedManager::~RecordedManager()
{
    DeleteManager(manager);
}

// Both requests are handled in one update. The returned count lets the caller check that both
// players were admitted.
size_t RecordedManager::ServeTwoPlayers(const RakNet::SystemAddress& first, const RakNet::SystemAddress& second)
{
    manager.InitializeServer(4, 0);
    peer.Queue({NetworkManager::kClientInitRequest, 0, 0, 0, 1}, first);
    peer.Queue({NetworkManager::kClientInitRequest, 0, 0, 0, 1}, second);
    manager.NetworkUpdate();
    return manager.GetPlayerCount();
}

UdpManager::UdpManager() : manager(ProduceManager()) {}

UdpManager::~UdpManager()
{
    DeleteManager(manager);
}

NetworkManager& UdpManager::Activate()
{
    GetManagerContext().managers[kNetworkManagerSlot] = &manager;
    return manager;
}

// Leaves this manager current afterwards, so code that updates several managers must activate the
// one it needs next.
void UdpManager::Update()
{
    Activate().NetworkUpdate();
}

RakNet::SystemAddress Address(const char* host, uint16_t port)
{
    RakNet::SystemAddress address;
    address.SetFromHost(host, port);
    return address;
}

GameObject& MakeJournalObject()
{
    GameObject* gameObject = CreateGameObject("Journal");
    AddComponentByClassID(*gameObject, NetworkJournal::kClassID);
    return *gameObject;
}

void RunDelayedCalls()
{
    auto* calls = static_cast<DelayedCallManager*>(GetManagerContext().managers[kDelayedCallManagerSlot]);
    // Moves the frame by one and the clock by one second per pass, three in all. A call scheduled
    // during one pass can thus still run in a later one.
    for (int i = 0; i < 3; ++i)
    {
        ++s_Frame;
        s_Clock += 1.0;
        calls->Update(kRunDynamicFrameRate);
    }
}

// Remote procedure calls reaching scripts: the receive handler every script RPC name is registered
// with, the relay of calls addressed to one player, and the invocation of the named method on the
// first script of the view's game object that has it, each argument read by its declared type.
#pragma once

#include <cstdint>

#include "Platform/RakNet/RakNetTypes.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class GameBehaviour;
class GameObject;
class NetworkView;
namespace RakNet
{
class BitStream;
class RakPeerInterface;
}
namespace Vorna
{
class Component;
}

// The engine's layout of the scripts' NetworkMessageInfo.
struct NetworkMessageInfoRecord
{
    double timestamp = 0.0;
    int32_t sender = -1;
    NetworkViewID viewID;
};
// timestamp in seconds; the sender's player index, -1 when no player has the address.
NetworkMessageInfoRecord MakeNetworkMessageInfo(const RakNet::SystemAddress& sender, double timestamp, const NetworkViewID& viewID);

// A script's "OnNetworkInstantiate", when it has one, with the message info; exceptions are logged
// against the script.
void CallOnNetworkInstantiate(GameBehaviour& script, const NetworkMessageInfoRecord& info);

// The script cache's hook: remembers the name and registers it with the network manager's peer.
void RegisterScriptRPCName(const char* name);
// A new peer learns every name the scripts registered so far.
void RegisterKnownScriptRPCs(RakNet::RakPeerInterface& peer);
// What the peer calls for every script RPC.
void ReceiveScriptRPC(RakNet::RPCParameters* parameters);

// arguments is positioned at the method's arguments. True only when a method was found but every
// invocation failed.
bool InvokeRPC(GameObject& gameObject, const char* name, RakNet::BitStream& arguments, const RakNet::SystemAddress& sender,
               const NetworkViewID& viewID, double timestamp, NetworkView& view);
enum : int32_t
{
    kRPCMethodFailed = -1,
    kRPCMethodMissing = 0,
    kRPCMethodFound = 1,
};
int32_t FindRPCMethod(Vorna::Component& script, const char* name, NetworkView& view, ScriptingMethodPtr& method);
// True when the method ran without an exception.
bool InvokeRPCMethod(GameBehaviour& script, ScriptingMethodPtr method, RakNet::BitStream& arguments, const RakNet::SystemAddress& sender,
                     const NetworkViewID& viewID, double timestamp);

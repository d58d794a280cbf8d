// VornaEngine.NetworkMessageInfo: what a script learns about a received call or state: the sender's
// time of sending in seconds, the sender, and the identity of the view it was addressed to.
#pragma once

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Networking/NetworkPlayer.h"
#include "ScriptingAPI/Networking/NetworkViewID.h"

namespace VornaEngine
{
class NetworkView;

struct NetworkMessageInfo
{
    double timestamp;
    NetworkPlayer sender;
    NetworkViewID viewID;

    double GetTimestamp() const { return timestamp; }
    NetworkPlayer GetSender() const { return sender; }
    // The view of viewID; null, with an error, for the unassigned identity.
    Managed::Ref<NetworkView> GetNetworkView() const;
    NetworkView* NullNetworkView() const;
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::NetworkMessageInfo)

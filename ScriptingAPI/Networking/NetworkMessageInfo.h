// VornaEngine.NetworkMessageInfo: what a script learns about a received call or state: the sender's
// time of sending in seconds, the sender, and the identity of the view it was addressed to.
#pragma once

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Networking/NetworkPlayer.h"
#include "ScriptingAPI/Networking/NetworkViewID.h"

namespace VornaEngine
{
struct NetworkMessageInfo
{
    double timestamp;
    NetworkPlayer sender;
    NetworkViewID viewID;
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::NetworkMessageInfo)

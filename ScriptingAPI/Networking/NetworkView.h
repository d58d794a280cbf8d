// VornaEngine.NetworkView: the component that makes a game object take part in multiplayer; scripts
// find one by its view identity.
#pragma once

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Networking/NetworkViewID.h"

namespace VornaEngine
{
class NetworkView : public Behaviour
{
    VORNA_CLASS(NetworkView, Behaviour)
public:
    // Null when no view carries the identity.
    static Managed::Ref<NetworkView> Find(NetworkViewID viewID);
    static NetworkView* INTERNAL_CALL_Find(NetworkViewID& viewID);
};
}

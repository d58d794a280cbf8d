// The errors the managed network types log themselves.
#pragma once

namespace VornaEngine
{
constexpr const char* kNetworkPlayerFromAddressText =
    "Creating a NetworkPlayer from an address and a port is not supported: players come from the network layer.";
constexpr const char* kMessageInfoWithoutViewText = "No NetworkView is assigned to this NetworkMessageInfo.";
}

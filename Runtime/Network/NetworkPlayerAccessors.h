// What scripts read of a NetworkPlayer, answered by the network manager. Without a manager the
// texts are empty, the numbers 0 and the GUIDs "0".
#pragma once

#include <cstdint>
#include <string>

std::string NetworkPlayerIPAddress(int32_t player);
int32_t NetworkPlayerPort(int32_t player);
std::string NetworkPlayerExternalIP();
int32_t NetworkPlayerExternalPort();
int32_t NetworkPlayerLocalPort();
int32_t NetworkPlayerIndex();
std::string NetworkPlayerGUID(int32_t player);
std::string NetworkPlayerLocalGUID();

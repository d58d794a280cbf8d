// This machine's IPv4 addresses as the multiplayer layer reports them: up to ten interface
// addresses (the loopback address left out), and the local address a peer is reached at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kMaxLocalAddresses = 10;
constexpr size_t kLocalAddressSlotSize = 16;

// One entry of the system's interface list; address in network byte order.
struct InterfaceAddressEntry
{
    std::string name;
    bool up = false;
    bool ipv4 = false;
    uint32_t address = 0;
};
// Fills the list; false when the system's list cannot be read. Tests put their own in.
using InterfaceLister = bool (*)(std::vector<InterfaceAddressEntry>& entries);
void SetInterfaceLister(InterfaceLister lister);

// The dotted addresses of the interfaces that are up, at most ten; empty slots are cleared.
int32_t GetLocalAddresses(char slots[kMaxLocalAddresses][kLocalAddressSlotSize]);

// The address the system would send from to the probe address (an IPv4 text; empty: no probe),
// else the first local address, else "0.0.0.0". No data is sent.
void SetLocalIPProbeAddress(const std::string& address);
std::string GetLocalIP();

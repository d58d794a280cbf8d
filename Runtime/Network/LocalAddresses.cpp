#include "Runtime/Network/LocalAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace localaddresses
{
constexpr uint16_t kProbePort = 80;

bool ListSystemInterfaces(std::vector<InterfaceAddressEntry>& entries)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        InterfaceAddressEntry out;
        out.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
        out.up = (entry->ifa_flags & IFF_UP) != 0;
        out.ipv4 = entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET;
        if (out.ipv4)
            out.address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        entries.push_back(out);
    }
    freeifaddrs(list);
    return true;
}

std::atomic<InterfaceLister> s_Lister{&ListSystemInterfaces};
std::mutex s_ProbeMutex;
std::string s_ProbeAddress;

std::string Dotted(uint32_t address)
{
    in_addr value{};
    value.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &value, text, sizeof(text)) != nullptr ? text : "";
}

// The local address of a UDP socket connected to the probe; empty when there is none.
std::string AddressTowards(const std::string& probe)
{
    in_addr target{};
    if (probe.empty() || inet_pton(AF_INET, probe.c_str(), &target) != 1)
        return "";
    const int socketHandle = socket(AF_INET, SOCK_DGRAM, 0);
    if (socketHandle < 0)
    {
        std::fprintf(stderr, "GetLocalIP: Error setting socket\n");
        return "";
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(kProbePort);
    remote.sin_addr = target;
    std::string answer;
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    if (connect(socketHandle, reinterpret_cast<const sockaddr*>(&remote), sizeof(remote)) != 0)
        std::fprintf(stderr, "GetLocalIP: Error during connect\n");
    else if (getsockname(socketHandle, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        std::fprintf(stderr, "GetLocalIP: Error using getsockname\n");
    else
        answer = Dotted(local.sin_addr.s_addr);
    close(socketHandle);
    return answer;
}
} // namespace localaddresses

void SetInterfaceLister(InterfaceLister lister)
{
    localaddresses::s_Lister.store(lister != nullptr ? lister : &localaddresses::ListSystemInterfaces);
}

int32_t GetLocalAddresses(char slots[kMaxLocalAddresses][kLocalAddressSlotSize])
{
    std::memset(slots, 0, kMaxLocalAddresses * kLocalAddressSlotSize);
    std::vector<InterfaceAddressEntry> entries;
    if (!localaddresses::s_Lister.load()(entries))
    {
        std::fprintf(stderr, "Error getting interface addresses\n");
        return 0;
    }
    int32_t count = 0;
    for (const InterfaceAddressEntry& entry : entries)
    {
        if (count == kMaxLocalAddresses)
            break;
        if (!entry.up || !entry.ipv4)
            continue;
        const std::string text = localaddresses::Dotted(entry.address);
        if (text.empty())
        {
            std::printf("%s: inet_ntop failed!\n", entry.name.c_str());
            continue;
        }
        if (text == "127.0.0.1")
            continue;
        std::memcpy(slots[count++], text.c_str(), text.size() + 1);
    }
    return count;
}

void SetLocalIPProbeAddress(const std::string& address)
{
    std::lock_guard<std::mutex> lock(localaddresses::s_ProbeMutex);
    localaddresses::s_ProbeAddress = address;
}

std::string GetLocalIP()
{
    std::string probe;
    {
        std::lock_guard<std::mutex> lock(localaddresses::s_ProbeMutex);
        probe = localaddresses::s_ProbeAddress;
    }
    std::string answer = localaddresses::AddressTowards(probe);
    if (!answer.empty())
        return answer;
    char slots[kMaxLocalAddresses][kLocalAddressSlotSize];
    return GetLocalAddresses(slots) > 0 ? std::string(slots[0]) : std::string("0.0.0.0");
}

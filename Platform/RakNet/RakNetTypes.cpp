/*
 * Formats, resolves and serialises IPv4 addresses, and supplies the steady clock and the sleep
 * that the peer's timing uses. The address stays in network byte order throughout, while the port
 * is kept in host order. Write and Read must agree on the 48-bit stream form.
 */
#include "Platform/RakNet/RakNetTypes.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "Platform/RakNet/BitStream.h"

namespace RakNet
{
const SystemAddress kUnassignedSystemAddress{};
const RakNetGUID kUnassignedGUID{};

std::string SystemAddress::ToString(bool withPort) const
{
    char text[32];
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&binaryAddress);
    if (withPort)
        std::snprintf(text, sizeof(text), "%u.%u.%u.%u:%u", b[0], b[1], b[2], b[3], unsigned(port));
    else
        std::snprintf(text, sizeof(text), "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

bool SystemAddress::SetFromHost(const char* host, uint16_t hostPort)
{
    in_addr address{};
    // Dotted addresses are tried first and need no lookup; a name goes to getaddrinfo, which may
    // block, and its first IPv4 result is used.
    if (inet_pton(AF_INET, host, &address) != 1)
    {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* found = nullptr;
        if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
            return false;
        address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        freeaddrinfo(found);
    }
    binaryAddress = address.s_addr;
    port = hostPort;
    return true;
}

void SystemAddress::Write(BitStream& stream) const
{
    uint32_t inverted = ~binaryAddress;
    stream.WriteBytes(&inverted, 4);
    stream.Write(port);
}

bool SystemAddress::Read(BitStream& stream)
{
    uint32_t inverted = 0;
    uint16_t readPort = 0;
    if (stream.GetNumberOfUnreadBits() < 48 || !stream.ReadBytes(&inverted, 4) || !stream.Read(readPort))
        return false;
    // Both fields are set only after both were read, so a failed read leaves the address as it
    // was.
    binaryAddress = ~inverted;
    port = readPort;
    return true;
}

std::string RakNetGUID::ToString() const
{
    return std::to_string(g);
}

uint64_t GetTime()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RakSleep(uint32_t milliseconds)
{
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
}

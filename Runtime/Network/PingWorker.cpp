#include "Runtime/Network/PingWorker.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "Platform/RakNet/RakNetTypes.h"
#include "Runtime/Utilities/Logging.h"

namespace pingworker
{
int OpenICMPSocket(int family, sockaddr_storage&)
{
    return socket(family, SOCK_DGRAM, family == AF_INET6 ? IPPROTO_ICMPV6 : IPPROTO_ICMP);
}

const addrinfo kNumericHints = [] {
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST;
    hints.ai_socktype = SOCK_DGRAM;
    return hints;
}();

std::mutex s_SeamLock;
PingSocketSeam s_Seam{&OpenICMPSocket, 1000};

PingSocketSeam CurrentSeam()
{
    std::lock_guard<std::mutex> lock(s_SeamLock);
    return s_Seam;
}

bool IsIPv4Mapped(const sockaddr_storage& address)
{
    if (address.ss_family != AF_INET6)
        return false;
    const in6_addr& bytes = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
    static const uint8_t kPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    return std::memcmp(bytes.s6_addr, kPrefix, sizeof(kPrefix)) == 0;
}

// The echo time in milliseconds, -1 for none; false when the worker ends without a result.
bool Ping(const sockaddr_storage& resolved, int32_t& time)
{
    const PingSocketSeam seam = CurrentSeam();
    sockaddr_storage target = resolved;
    const int family = target.ss_family;
    const int handle = seam.open(family, target);
    if (handle < 0)
    {
        ErrorString("Cannot open socket");
        return false;
    }
    const int bufferSize = kPingReceiveBufferSize;
    timeval timeout{};
    timeout.tv_sec = seam.receiveTimeoutMs / 1000;
    timeout.tv_usec = (seam.receiveTimeoutMs % 1000) * 1000;
    bool result = false;
    if (setsockopt(handle, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof(bufferSize)) != 0 ||
        setsockopt(handle, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
        ErrorString("Ping: Error setting socket options");
    else if (connect(handle, reinterpret_cast<const sockaddr*>(&target),
                     family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in)) != 0)
        std::fprintf(stderr, "Ping: Error during connect\n");
    else
    {
        uint8_t request[kPingRequestSize];
        BuildEchoRequest(request, family == AF_INET6);
        const uint64_t start = RakNet::GetTime();
        if (send(handle, request, sizeof(request), 0) != ssize_t(sizeof(request)))
            std::fprintf(stderr, "Ping: Error sending ICMP packet\n");
        else
        {
            uint8_t reply[kPingRequestSize];
            const ssize_t received = recv(handle, reply, sizeof(reply), 0);
            if (received < 0)
            {
                std::fprintf(stderr, "Ping: Error receiving ICMP packet response. Possibly a timeout.\n");
                time = -1;
                result = true;
            }
            else if (received == 0)
                std::printf("Ping: Nothing to receive\n");
            else
            {
                time = int32_t(RakNet::GetTime() - start);
                result = true;
            }
        }
    }
    if (close(handle) != 0)
        std::fprintf(stderr, "Ping: Error closing socket\n");
    return result;
}
} // namespace pingworker

void PingTime::Release()
{
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int32_t PingTime::GetTime() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Time;
}

bool PingTime::IsDone() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_IsDone;
}

std::string PingTime::GetIP() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_IP;
}

void PingTime::SetIP(const std::string& ip)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_IP = ip;
}

void PingTime::SetResult(int32_t time, bool done)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Time = time;
    m_IsDone = done;
}

uint16_t InternetChecksum(const uint8_t* data, size_t length)
{
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 1 < length; i += 2)
        sum += uint32_t(data[i]) << 8 | data[i + 1];
    if (i < length)
        sum += uint32_t(data[i]) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return uint16_t(~sum);
}

void BuildEchoRequest(uint8_t request[kPingRequestSize], bool ipv6)
{
    std::memset(request, 0, 8);
    std::memset(request + 8, 'X', kPingRequestSize - 8);
    request[0] = ipv6 ? 128 : 8;
    if (ipv6)
        return;
    const uint16_t checksum = InternetChecksum(request, kPingRequestSize);
    request[2] = uint8_t(checksum >> 8);
    request[3] = uint8_t(checksum & 0xFF);
}

void SetPingSocketSeam(const PingSocketSeam* seam)
{
    std::lock_guard<std::mutex> lock(pingworker::s_SeamLock);
    pingworker::s_Seam = seam != nullptr ? *seam : PingSocketSeam{&pingworker::OpenICMPSocket, 1000};
}

void* RunPingWorker(void* request)
{
    PingTime& ping = *static_cast<PingTime*>(request);
    ping.SetResult(-1, false);
    const std::string ip = ping.GetIP();
    addrinfo* found = nullptr;
    if (ip.empty())
        ErrorString("No IP present in PingTime structure.");
    // Numeric addresses only: a script's text never starts a name lookup.
    else if (getaddrinfo(ip.c_str(), nullptr, &pingworker::kNumericHints, &found) != 0 || found == nullptr)
        ErrorString("Incorrectly formatted IP address.");
    else
    {
        sockaddr_storage resolved{};
        std::memcpy(&resolved, found->ai_addr, found->ai_addrlen);
        int32_t time = -1;
        if (pingworker::IsIPv4Mapped(resolved))
            ErrorString("Ping address is IPv4 mapped to IPv6, but we do not handle mapped addresses.");
        else if (pingworker::Ping(resolved, time))
        {
            ping.SetResult(time, false);
            ping.SetResult(time, true);
        }
    }
    if (found != nullptr)
        freeaddrinfo(found);
    ping.Release();
    return nullptr;
}

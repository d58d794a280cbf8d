// One ICMP echo to an address, timed on a thread of its own: the request a script polls (time and
// done flag under its lock, shared by reference count), the worker's entry, and the Internet
// checksum of the IPv4 echo request. The worker opens its socket through a seam that tests replace
// with a UDP socket towards a responder of their own.
#pragma once

#include <sys/socket.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

class PingTime
{
public:
    explicit PingTime(const std::string& ip) : m_IP(ip) {}
    PingTime(const PingTime&) = delete;
    PingTime& operator=(const PingTime&) = delete;

    void Retain() { m_References.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the request with its last reference.
    void Release();

    // -1 while no echo came back.
    int32_t GetTime() const;
    bool IsDone() const;
    std::string GetIP() const;
    void SetIP(const std::string& ip);

private:
    friend void* RunPingWorker(void* request);
    ~PingTime() = default;
    void SetResult(int32_t time, bool done);

    mutable std::mutex m_Lock;
    int32_t m_Time = -1;
    bool m_IsDone = false;
    std::string m_IP;
    std::atomic<int32_t> m_References{1};
};

constexpr size_t kPingRequestSize = 64;
constexpr int32_t kPingReceiveBufferSize = 61440;

// The one's-complement sum of the 16-bit words (a trailing odd byte added alone), complemented.
uint16_t InternetChecksum(const uint8_t* data, size_t length);
// Eight zero bytes then the letter X: type 8 with its checksum for IPv4, type 128 for IPv6.
void BuildEchoRequest(uint8_t request[kPingRequestSize], bool ipv6);

// How the worker opens its socket: family AF_INET or AF_INET6; the target may be adjusted (a port
// for a stand-in socket). -1 when none can be opened. The receive time-out is in milliseconds.
struct PingSocketSeam
{
    int (*open)(int family, sockaddr_storage& target) = nullptr;
    int32_t receiveTimeoutMs = 1000;
};
// Null restores the ICMP datagram socket and the one-second time-out.
void SetPingSocketSeam(const PingSocketSeam* seam);

// The worker's thread entry; takes over one reference to the PingTime.
void* RunPingWorker(void* request);

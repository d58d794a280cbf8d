// The ping worker over its socket seam, talking to a UDP responder the test starts on 127.0.0.1:
// the request as it arrives, a timed answer, silence, an empty reply, the addresses refused before
// any socket, an unopenable socket, the checksum, and a request queued with the manager.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Platform/RakNet/RakNetTypes.h"
#include "Runtime/Network/PingWorker.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"

namespace
{
// Answers each datagram with its own bytes, with nothing, or not at all.
class UdpResponder
{
public:
    enum Reply
    {
        kEcho,
        kEmpty,
        kSilent,
    };
    explicit UdpResponder(Reply reply) : m_Reply(reply)
    {
        m_Socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length);
        s_Port = ntohs(address.sin_port);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~UdpResponder()
    {
        shutdown(m_Socket, SHUT_RDWR);
        close(m_Socket);
        m_Thread.join();
    }
    std::vector<uint8_t> Received() const { return m_Received; }

    static uint16_t s_Port;

private:
    void Serve()
    {
        uint8_t buffer[256];
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        const ssize_t count = recvfrom(m_Socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (count <= 0)
            return;
        m_Received.assign(buffer, buffer + count);
        if (m_Reply != kSilent)
            sendto(m_Socket, buffer, m_Reply == kEcho ? size_t(count) : 0, 0, reinterpret_cast<sockaddr*>(&from), length);
    }

    Reply m_Reply;
    int m_Socket = -1;
    std::vector<uint8_t> m_Received;
    std::thread m_Thread;
};
uint16_t UdpResponder::s_Port = 0;

int OpenUdpTowardsResponder(int family, sockaddr_storage& target)
{
    reinterpret_cast<sockaddr_in&>(target).sin_port = htons(UdpResponder::s_Port);
    return socket(family, SOCK_DGRAM, 0);
}

int OpenNothing(int, sockaddr_storage&)
{
    return -1;
}

class PingWorkerTest : public testing::Test
{
protected:
    void SetUp() override { Use(&OpenUdpTowardsResponder); }
    void TearDown() override { SetPingSocketSeam(nullptr); }
    static void Use(int (*open)(int, sockaddr_storage&))
    {
        // A short time-out keeps the silent case quick.
        const PingSocketSeam seam{open, 100};
        SetPingSocketSeam(&seam);
    }
    // Runs the worker on this thread; the result as (time, done).
    static std::pair<int32_t, bool> Ping(const char* ip)
    {
        auto* ping = new PingTime(ip);
        ping->Retain();
        RunPingWorker(ping);
        std::pair<int32_t, bool> result{ping->GetTime(), ping->IsDone()};
        ping->Release();
        return result;
    }
};
}

TEST(PingChecksum, OnesComplementOfTheWordSum)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        uint16_t checksum;
    };
    const Case cases[] = {
        {{}, 0xFFFF},
        {{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}, 0x220D},
        // A trailing odd byte counts as the high byte of a word.
        {{0x00, 0x01, 0xF2}, 0x0DFE},
        // The carries fold back in.
        {{0xFF, 0xFF, 0x00, 0x01}, 0xFFFE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InternetChecksum(c.bytes.data(), c.bytes.size()), c.checksum) << c.bytes.size();
}

TEST_F(PingWorkerTest, AnEchoIsTimedAndTheRequestArrivesWithItsChecksum)
{
    UdpResponder responder(UdpResponder::kEcho);
    LogRecorderForTests log;
    const auto [time, done] = Ping("127.0.0.1");
    EXPECT_TRUE(done);
    EXPECT_GE(time, 0);
    const std::vector<uint8_t> request = responder.Received();
    ASSERT_EQ(request.size(), kPingRequestSize);
    EXPECT_EQ(request[0], 8);
    EXPECT_EQ(std::vector<uint8_t>(request.begin() + 4, request.begin() + 8), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(std::vector<uint8_t>(request.begin() + 8, request.end()), std::vector<uint8_t>(56, 'X'));
    // Summed with its checksum in place, a correct request sums to all ones.
    EXPECT_EQ(InternetChecksum(request.data(), request.size()), 0);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(PingWorkerTest, SilenceAndAnEmptyReply)
{
    {
        UdpResponder responder(UdpResponder::kSilent);
        EXPECT_EQ(Ping("127.0.0.1"), std::make_pair(-1, true));
    }
    {
        // Nothing to receive: the worker ends without a result.
        UdpResponder responder(UdpResponder::kEmpty);
        EXPECT_EQ(Ping("127.0.0.1"), std::make_pair(-1, false));
    }
}

TEST_F(PingWorkerTest, AddressesAndSocketsThatCannotBeUsed)
{
    struct Case
    {
        const char* ip;
        bool openable;
        const char* error;
    };
    const Case cases[] = {
        {"", true, "No IP present in PingTime structure."},
        {"300.1.1.1", true, "Incorrectly formatted IP address."},
        {"localhost", true, "Incorrectly formatted IP address."},
        {"::ffff:127.0.0.1", true, "Ping address is IPv4 mapped to IPv6, but we do not handle mapped addresses."},
        {"127.0.0.1", false, "Cannot open socket"},
    };
    for (const Case& c : cases)
    {
        Use(c.openable ? &OpenUdpTowardsResponder : &OpenNothing);
        LogRecorderForTests log;
        EXPECT_EQ(Ping(c.ip), std::make_pair(-1, false)) << c.ip;
        EXPECT_EQ(log.Messages(), std::vector<std::string>{c.error}) << c.ip;
    }
}

TEST_F(PingWorkerTest, TheManagerPingsQueuedRequestsOnItsThread)
{
    UdpResponder responder(UdpResponder::kEcho);
    RecordedManager recorded;
    auto* ping = new PingTime("127.0.0.1");
    recorded.manager.QueuePing(*ping);
    for (int frame = 0; frame < 2000 && !ping->IsDone(); ++frame)
    {
        recorded.manager.NetworkUpdate();
        RakNet::RakSleep(1);
    }
    EXPECT_TRUE(ping->IsDone());
    EXPECT_GE(ping->GetTime(), 0);
    ping->Release();
}

// Asks an outside tester service what kind of connection this device offers: in mode 1 the NAT
// type through the detection plug-in, otherwise whether the tester reaches this peer's external
// address and port. It has a peer of its own; the network manager polls it every frame.
#pragma once

#include <cstdint>

#include "Platform/RakNet/RakNetTypes.h"

class NetworkManager;
namespace RakNet
{
class RakPeerInterface;
class NatTypeDetectionClient;
}

class ConnectionTester
{
public:
    enum Status : int32_t
    {
        kError = -2,
        kUndetermined = -1,
        kPublicIPIsConnectable = 2,
        kPublicIPPortBlocked = 3,
        kLimitedNATPunchthroughPortRestricted = 5,
        kLimitedNATPunchthroughSymmetric = 6,
        kNATPunchthroughFullCone = 7,
        kNATPunchthroughAddressRestrictedCone = 8,
    };
    enum : uint8_t
    {
        kTestRequest = 253,
        kPortBlocked = 254,
    };
    static constexpr double kTimeoutSeconds = 60.0;
    using Clock = double (*)();

    // clock gives seconds; null is the real time since start-up.
    ConnectionTester(NetworkManager& manager, const RakNet::SystemAddress& testerAddress, Clock clock = nullptr);
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    // Starts the tester's peer and connects to the tester; mode 1 detects the NAT type.
    bool StartTest(int32_t mode);
    // The status; -2 for the one update in which the test times out.
    int32_t Update();
    void RequestTest();
    int32_t GetStatus() const { return m_Status; }
    int32_t GetMode() const { return m_Mode; }
    // The tester reached this peer as a new incoming connection.
    void ReportConnected();

private:
    void Finish(int32_t status);

    NetworkManager& m_Manager;
    int32_t m_Status = kUndetermined;
    int32_t m_Mode = 0;
    RakNet::RakPeerInterface* m_Peer = nullptr;
    RakNet::NatTypeDetectionClient* m_NATTypeDetection = nullptr;
    RakNet::SystemAddress m_TesterAddress;
    double m_StartTime = 0.0;
    Clock m_Clock;
};

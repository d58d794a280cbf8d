#include "Runtime/Network/ConnectionTester.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/InProcessPlugins.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Runtime/Network/NetworkManager.h"

namespace connectiontester
{
constexpr int32_t kNATTypeMode = 1;
// NAT types 0-4 of the detection result, as statuses.
constexpr int32_t kStatusOfNATType[] = {
    ConnectionTester::kPublicIPIsConnectable,
    ConnectionTester::kNATPunchthroughFullCone,
    ConnectionTester::kNATPunchthroughAddressRestrictedCone,
    ConnectionTester::kLimitedNATPunchthroughPortRestricted,
    ConnectionTester::kLimitedNATPunchthroughSymmetric,
};
constexpr uint32_t kShutdownMs = 200;

double RealTime()
{
    return double(RakNet::GetTime()) / 1000.0;
}
} // namespace connectiontester

ConnectionTester::ConnectionTester(NetworkManager& manager, const RakNet::SystemAddress& testerAddress, Clock clock)
    : m_Manager(manager)
    , m_Peer(RakNet::RakNetworkFactory::GetRakPeerInterface())
    , m_NATTypeDetection(new RakNet::InProcessNatTypeDetectionClient())
    , m_TesterAddress(testerAddress)
    , m_Clock(clock != nullptr ? clock : &connectiontester::RealTime)
{
}

ConnectionTester::~ConnectionTester()
{
    m_Peer->DetachPlugin(m_NATTypeDetection);
    delete m_NATTypeDetection;
    RakNet::RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
}

bool ConnectionTester::StartTest(int32_t mode)
{
    m_Mode = mode;
    m_Status = kUndetermined;
    m_StartTime = m_Clock();
    if (mode == connectiontester::kNATTypeMode)
        m_Peer->AttachPlugin(m_NATTypeDetection);
    if (!m_Peer->IsActive() && !m_Peer->Startup(1, 30, 0, 0, nullptr))
    {
        Finish(kError);
        return false;
    }
    const std::string host = m_TesterAddress.ToString(false);
    if (!m_Peer->Connect(host.c_str(), m_TesterAddress.port, "", 0, 12, 500))
    {
        m_Manager.NetworkError(0, "Failed to connect to connection tester at %s", m_TesterAddress.ToString().c_str());
        Finish(kError);
        return false;
    }
    return true;
}

int32_t ConnectionTester::Update()
{
    if (m_Mode > 0 && m_Clock() - m_StartTime > kTimeoutSeconds)
    {
        m_Manager.NetworkError(0, "Timeout during connection test");
        m_Mode = 0;
        return kError;
    }
    if (!m_Peer->IsActive() || m_Mode <= 0)
        return m_Status;
    for (RakNet::Packet* packet = m_Peer->Receive(); packet != nullptr; packet = m_Peer->Receive())
    {
        const uint8_t id = packet->length > 0 ? packet->data[0] : 0;
        const std::string sender = packet->systemAddress.ToString();
        bool finished = true;
        switch (id)
        {
            case RakNet::ID_CONNECTION_REQUEST_ACCEPTED:
                finished = false;
                RequestTest();
                break;
            case RakNet::ID_ALREADY_CONNECTED:
                finished = false;
                m_Manager.NetworkInfo(0, "Already connected to connection tester, attempting to trigger new test.");
                RequestTest();
                break;
            case RakNet::ID_CONNECTION_ATTEMPT_FAILED:
                m_Manager.NetworkInfo(0, "Failed to connect to connection tester at %s", sender.c_str());
                m_Status = kError;
                break;
            case RakNet::ID_NO_FREE_INCOMING_CONNECTIONS:
                m_Manager.NetworkError(0, "The connection tester is not accepting new connections, test finished.");
                m_Status = kError;
                break;
            case RakNet::ID_DISCONNECTION_NOTIFICATION:
                m_Manager.NetworkInfo(0, "Disconnected from connection tester.");
                m_Status = kError;
                break;
            case RakNet::ID_CONNECTION_LOST:
                m_Manager.NetworkError(0, "Lost connection to connection tester.");
                m_Status = kError;
                break;
            case RakNet::ID_CONNECTION_BANNED:
                m_Manager.NetworkInfo(0, "The connection tester has banned this connection.");
                m_Status = kError;
                break;
            case RakNet::ID_NAT_TYPE_DETECTION_RESULT:
            {
                const uint8_t type = packet->length > 1 ? packet->data[1] : 0xFF;
                if (type < sizeof(connectiontester::kStatusOfNATType) / sizeof(connectiontester::kStatusOfNATType[0]))
                    m_Status = connectiontester::kStatusOfNATType[type];
                else
                {
                    m_Status = kError;
                    m_Manager.NetworkError(0, "Connection Tester returned invalid NAT type.");
                }
                break;
            }
            case kPortBlocked: m_Status = kPublicIPPortBlocked; break;
            default:
                finished = false;
                m_Manager.NetworkInfo(0, "Received invalid message type %d from connection tester at %s", int(id), sender.c_str());
                break;
        }
        m_Peer->DeallocatePacket(packet);
        if (finished)
        {
            m_Mode = 0;
            m_Peer->Shutdown(connectiontester::kShutdownMs, 0, RakNet::LOW_PRIORITY);
            break;
        }
    }
    return m_Status;
}

void ConnectionTester::RequestTest()
{
    if (m_Mode == connectiontester::kNATTypeMode)
    {
        m_Manager.NetworkInfo(0, "Starting NAT connection test.");
        m_NATTypeDetection->DetectNATType(m_TesterAddress);
        return;
    }
    const uint32_t port = uint32_t(m_Manager.GetLocalPort());
    RakNet::BitStream request;
    request.Write(uint8_t(kTestRequest));
    request.Write(port);
    m_Peer->Send(&request, RakNet::HIGH_PRIORITY, RakNet::RELIABLE, 0, m_TesterAddress, false);
    m_Manager.NetworkInfo(0, "Connection Tester requesting test on external IP and port %d", int(port));
}

void ConnectionTester::ReportConnected()
{
    Finish(kPublicIPIsConnectable);
}

void ConnectionTester::Finish(int32_t status)
{
    m_Status = status;
    m_Mode = 0;
    if (m_Peer->IsActive())
        m_Peer->Shutdown(connectiontester::kShutdownMs, 0, RakNet::LOW_PRIORITY);
}

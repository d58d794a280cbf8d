// The master-server client against a fake master server the test starts on 127.0.0.1: the
// registration row, the two-second rule, host updates only when the row changed, queries (one
// pending at a time) with their host lists, a redirect, the idle query peer shutting down; and the
// client's handling of each master-server message and of malformed host-list rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/LightweightDatabase.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Network/LocalAddresses.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/MasterServerMessages.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"

using RakNet::DatabaseCell;
using RakNet::DatabaseRequest;
using RakNet::DatabaseRow;
using RakNet::DatabaseTable;

namespace
{
// The time the master-server interface sees. It moves only when a test adds to it, so the frames
// and sleeps of a wait never use up an interval.
double s_Clock = 1000.0;

double TestClock()
{
    return s_Clock;
}

bool TwoInterfaces(std::vector<InterfaceAddressEntry>& entries)
{
    // Only the binary address of each is used; the port has no meaning for an interface. The
    // registration row has to list both in this order.
    RakNet::SystemAddress first = Address("10.1.2.3", 0);
    RakNet::SystemAddress second = Address("192.168.7.42", 0);
    entries = {{"eth0", true, true, first.binaryAddress}, {"wlan0", true, true, second.binaryAddress}};
    return true;
}

// Address texts in zero-filled 16-byte slots, as the row and the reply carry them.
std::string Slots(std::initializer_list<const char*> addresses)
{
    std::string bytes;
    for (const char* address : addresses)
    {
        std::string slot(address);
        slot.resize(16, '\0');
        bytes += slot;
    }
    return bytes;
}

// A reply row as the master server keeps it: four columns of its own, the eight registration cells
// and the host's GUID.
DatabaseRow HostRow(const std::string& name, const std::string& addresses, double port, const std::string& guid)
{
    DatabaseRow row;
    row.rowId = 1;
    // The tests change cells by index: 0 to 3 are the master server's own, 4 is NAT, 5 the game
    // name, 6 the connected players, 7 the player limit, 8 the password flag, 9 the addresses, 10
    // the port, 11 the comment and 12 the GUID. In a registration row the same eight cells start
    // at 0, so the comment is cell 7 there.
    row.cells = {DatabaseCell::Number("", 1.0), DatabaseCell::Number("", 2.0), DatabaseCell::Text("", "own"), DatabaseCell::Number("", 0.0),
                 DatabaseCell::Number("", 1.0), DatabaseCell::Text("", name), DatabaseCell::Number("", 3.0), DatabaseCell::Number("", 8.0),
                 DatabaseCell::Number("", 1.0), DatabaseCell::Binary("", addresses), DatabaseCell::Number("", port),
                 DatabaseCell::Text("", "fast lines"), DatabaseCell::Text("", guid)};
    return row;
}

DatabaseTable HostTable(std::vector<DatabaseRow> rows)
{
    DatabaseTable table;
    // Thirteen columns match the thirteen cells of HostRow. A test that removes a cell has to
    // resize the columns as well.
    for (int i = 0; i < 13; ++i)
        table.columns.push_back("column " + std::to_string(i));
    table.rows = std::move(rows);
    return table;
}

// Builds a message as its id byte followed by whatever the body writes. Without a body the message
// is the id alone.
std::vector<uint8_t> Message(uint8_t id, const std::function<void(RakNet::BitStream&)>& body = nullptr)
{
    RakNet::BitStream stream;
    stream.Write(id);
    if (body)
        body(stream);
    return StreamBytes(stream);
}

// A master server the test plays: a UDP peer on 127.0.0.1 that takes the database requests.
class FakeMasterServer
{
public:
    FakeMasterServer()
    {
        // The port isn't fixed but read back in GetAddress, so a test can run several of these
        // peers side by side, as the redirect tests do.
        EXPECT_TRUE(m_Peer->Startup(8, 0, 0, 0, "127.0.0.1"));
        m_Peer->SetMaximumIncomingConnections(8);
    }
    ~FakeMasterServer() { RakNet::RakNetworkFactory::DestroyRakPeerInterface(m_Peer); }
    RakNet::SystemAddress GetAddress() const { return Address("127.0.0.1", m_Peer->GetInternalID().port); }
    // Runs frames until a request arrives (false after about three seconds); remembers its sender.
    bool Next(const std::function<void()>& frame, DatabaseRequest& request)
    {
        for (int i = 0; i < 3000; ++i)
        {
            // The client under test runs on this thread too. Without a frame between the receives
            // it would never send what is being waited for.
            frame();
            for (RakNet::Packet* packet = m_Peer->Receive(); packet != nullptr; packet = m_Peer->Receive())
            {
                RakNet::BitStream stream(packet->data, packet->length);
                // The length is checked first so that an empty packet isn't indexed. The id range
                // then lets only database requests reach Read; connection notices and the like are
                // passed over.
                const bool read = packet->length > 0 && packet->data[0] >= RakNet::ID_DATABASE_QUERY_REQUEST &&
                                  packet->data[0] <= RakNet::ID_DATABASE_REMOVE_ROW && request.Read(stream);
                // Set for every packet taken, not just for requests. After a successful Next it is
                // the sender of the request, since the loop stops there.
                from = packet->systemAddress;
                m_Peer->DeallocatePacket(packet);
                if (read)
                    return true;
            }
            RakNet::RakSleep(1);
        }
        return false;
    }
    // Runs frames until a system connects (false after about three seconds).
    bool HearsConnection(const std::function<void()>& frame)
    {
        for (int i = 0; i < 3000; ++i)
        {
            frame();
            for (RakNet::Packet* packet = m_Peer->Receive(); packet != nullptr; packet = m_Peer->Receive())
            {
                // The sender isn't kept here, so Answer can't be used on the strength of a heard
                // connection alone.
                const bool connected = packet->length > 0 && packet->data[0] == RakNet::ID_NEW_INCOMING_CONNECTION;
                m_Peer->DeallocatePacket(packet);
                if (connected)
                    return true;
            }
            RakNet::RakSleep(1);
        }
        return false;
    }
    void Answer(const std::vector<uint8_t>& bytes)
    {
        RakNet::BitStream stream(bytes.data(), bytes.size());
        // The reply goes to the sender that Next stored, so a request has to be received before
        // the first Answer.
        EXPECT_TRUE(m_Peer->Send(&stream, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, from, false));
    }
    RakNet::SystemAddress from;

private:
    RakNet::RakPeerInterface* m_Peer = RakNet::RakNetworkFactory::GetRakPeerInterface();
};

// The interface in slot 14, on the test's clock, taken down before the manager it registers with.
class MasterServerInSlot
{
public:
    MasterServerInSlot()
        : masterServer(*static_cast<MasterServerInterface*>(
              Object::Produce(MasterServerInterface::kClassID, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        GetManagerContext().managers[kMasterServerInterfaceSlot] = &masterServer;
        // The clock is set before a test can register or query, so that every stored time comes
        // from s_Clock and can be compared with it.
        masterServer.SetClock(&TestClock);
    }
    ~MasterServerInSlot()
    {
        // The cleanup needs the object whole, so it comes before DeleteLocked, which ends its
        // life.
        masterServer.CleanupBeforeDestroy();
        Object::DeleteLocked(&masterServer);
    }
    MasterServerInterface& masterServer;
};

class MasterServerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is shared by the whole process and tests move it forward, so each one starts
        // again from 1000.
        s_Clock = 1000.0;
        SetInterfaceLister(&TwoInterfaces);
        m_Journal = &MakeJournalObject();
        // Drops whatever was heard before, so that a test compares only the events it causes
        // itself.
        TakeHeardMessages();
        masterServer.SetMasterServerAddress(fake.GetAddress());
    }
    void TearDown() override
    {
        DestroyObjectHighLevel(m_Journal);
        SetInterfaceLister(nullptr);
    }
    void Frame()
    {
        // Both updates are needed. Registration and its replies travel over the manager's peer,
        // whereas host-list queries have a query peer of their own, owned by the interface.
        manager.NetworkUpdate();
        masterServer.NetworkUpdate();
    }
    bool FramesUntil(const std::function<bool()>& done)
    {
        // The condition is tested before each frame and once more after the loop, so a change made
        // by the very last frame still counts.
        for (int i = 0; i < 3000 && !done(); ++i)
        {
            Frame();
            RakNet::RakSleep(1);
        }
        return done();
    }
    DatabaseRequest NextRequest(FakeMasterServer& server)
    {
        DatabaseRequest request;
        // The frame callback drives the client while the given server listens. On a time-out the
        // expectation fails and the request comes back as default-made, without stopping the test.
        EXPECT_TRUE(server.Next([this] { Frame(); }, request));
        return request;
    }
    // A server registered with the fake, which answered with identifier 77.
    void Register()
    {
        // The server has to run first: RegisterHost refuses with event 2 while the peer isn't
        // active.
        ASSERT_TRUE(manager.InitializeServer(4, 0, "127.0.0.1"));
        masterServer.RegisterHost("vorna-bmx", "Park jam", "friendly");
        // Receiving the row also tells the fake whom to answer, so this can't be moved behind
        // Answer.
        ASSERT_EQ(NextRequest(fake).id, RakNet::ID_DATABASE_UPDATE_ROW);
        fake.Answer(Message(kMasterServerHostIdentifier, [](RakNet::BitStream& s) { s.Write(uint32_t(77)); }));
        // The identifier arrives over the network, so frames have to run until it is stored. Later
        // updates and the removal use it as their row id.
        ASSERT_TRUE(FramesUntil([&] { return masterServer.GetHostIdentifier() == 77; }));
    }

    // Members are destroyed in the reverse of this order, so the interface in slot goes first,
    // then the fake master server, and the manager last. The two references need udp and slot
    // declared ahead of them.
    UdpManager udp;
    NetworkManager& manager = udp.Activate();
    FakeMasterServer fake;
    MasterServerInSlot slot;
    MasterServerInterface& masterServer = slot.masterServer;
    GameObject* m_Journal = nullptr;
};
} // namespace

TEST_F(MasterServerTest, ARegistrationSendsTheEightCellRowAsANewRowAndTheIdentifierIsKept)
{
    ASSERT_TRUE(manager.InitializeServer(4, 0, "127.0.0.1"));
    // Starting the server may itself be heard by the journal, so its messages are dropped before
    // the registration.
    TakeHeardMessages();
    masterServer.RegisterHost("vorna-bmx", "Park jam", "friendly");
    EXPECT_TRUE(masterServer.IsRegistrationPending());
    const DatabaseRequest row = NextRequest(fake);
    EXPECT_EQ(row.id, RakNet::ID_DATABASE_UPDATE_ROW);
    EXPECT_EQ(row.version, (RakNet::DatabaseVersion{2, 0, 0}));
    EXPECT_EQ(row.table, "vorna-bmx");
    EXPECT_FALSE(row.hasRowId);
    // Both player numbers include the server itself: with no client connected and four allowed,
    // the row says 1 and 5. The address cell is a binary one because its slots contain zeros.
    const std::vector<DatabaseCell> expected = {
        DatabaseCell::Number("NAT", 0.0),
        DatabaseCell::Text("Game name", "Park jam"),
        DatabaseCell::Number("Connected players", 1.0),
        DatabaseCell::Number("Player limit", 5.0),
        DatabaseCell::Number("Password protected", 0.0),
        DatabaseCell::Binary("IP address", Slots({"10.1.2.3", "192.168.7.42"})),
        DatabaseCell::Number("Port", double(manager.GetLocalPort())),
        DatabaseCell::Text("Comment", "friendly"),
    };
    EXPECT_EQ(row.cells, expected);
    // The host counts as registered once the row has been sent, before any identifier has come
    // back.
    EXPECT_TRUE(masterServer.IsHostRegistered());

    fake.Answer(Message(kMasterServerHostIdentifier, [](RakNet::BitStream& s) { s.Write(uint32_t(77)); }));
    ASSERT_TRUE(FramesUntil([&] { return masterServer.GetHostIdentifier() == 77; }));
    // Event 3 belongs to the arrival of the identifier, not to the sending of the row.
    EXPECT_EQ(TakeHeardMessages(), std::vector<std::string>{"OnMasterServerEvent 3"});

    // Disconnecting removes the row and forgets the registration.
    manager.Disconnect(0, false);
    // The removal names the row by the identifier from the reply, so the interface has to use the
    // 77 before it resets its own copy to -1.
    const DatabaseRequest removal = NextRequest(fake);
    EXPECT_EQ(removal.id, RakNet::ID_DATABASE_REMOVE_ROW);
    EXPECT_EQ(removal.rowId, 77u);
    EXPECT_EQ(masterServer.GetHostIdentifier(), -1);
    EXPECT_FALSE(masterServer.IsHostRegistered());
}

TEST_F(MasterServerTest, ASecondRegistrationWithinTwoSecondsDoesNothing)
{
    Register();
    // Register ran at 1000. The second call comes at 1001 and is ignored; the third comes at
    // 1002.5, which is 2.5 seconds after the first. It is only 1.5 seconds after the ignored one,
    // so an ignored call must not start the two seconds again.
    s_Clock += 1.0;
    masterServer.RegisterHost("vorna-bmx", "Park jam", "second");
    s_Clock += 1.5;
    masterServer.RegisterHost("vorna-bmx", "Park jam", "third");
    // The next row the master server hears is the third registration's.
    const DatabaseRequest row = NextRequest(fake);
    ASSERT_EQ(row.cells.size(), MasterServerInterface::kRowCellCount);
    EXPECT_EQ(row.cells[7].bytes, "third");
    // The identifier 77 is held at this point, yet a call to RegisterHost asks for a new row
    // instead of changing the old one.
    EXPECT_FALSE(row.hasRowId);
}

TEST_F(MasterServerTest, HostUpdatesAreSentOnlyWhenTheRowChanged)
{
    Register();
    for (int interval = 0; interval < 3; ++interval)
    {
        // One second past the update rate makes an update due in each of the three rounds. The row
        // is the same each time, so nothing may be sent.
        s_Clock += MasterServerInterface::kDefaultUpdateRate + 1;
        for (int frame = 0; frame < 5; ++frame)
            Frame();
    }
    // Setting a password changes cell 4 of the row from 0 to 1, which is the difference the next
    // due update has to notice.
    manager.SetIncomingPassword("secret");
    s_Clock += MasterServerInterface::kDefaultUpdateRate + 1;
    // The first row heard after the unchanged intervals is the changed one, for the kept row id.
    const DatabaseRequest update = NextRequest(fake);
    // Had one of the earlier rounds sent a row, that row would be received here first and its
    // password cell would still be 0.
    EXPECT_EQ(update.id, RakNet::ID_DATABASE_UPDATE_ROW);
    EXPECT_TRUE(update.hasRowId);
    EXPECT_EQ(update.rowId, 77u);
    ASSERT_EQ(update.cells.size(), MasterServerInterface::kRowCellCount);
    EXPECT_EQ(update.cells[4], DatabaseCell::Number("Password protected", 1.0));
}

TEST_F(MasterServerTest, AQueryWhilePendingOnlyRefreshesItsTimeAndTheReplyBecomesTheHostList)
{
    masterServer.QueryHostList("vorna-bmx");
    EXPECT_TRUE(masterServer.IsQueryPending());
    s_Clock += 5.0;
    // The first query is still waiting, so this call must not replace its game type. The request
    // below therefore asks for "vorna-bmx", although the last query time has moved to 1005.
    masterServer.QueryHostList("other game");
    EXPECT_EQ(masterServer.GetLastQueryTime(), s_Clock);
    const DatabaseRequest query = NextRequest(fake);
    EXPECT_EQ(query.id, RakNet::ID_DATABASE_QUERY_REQUEST);
    EXPECT_EQ(query.table, "vorna-bmx");
    EXPECT_EQ(query.version, (RakNet::DatabaseVersion{2, 0, 0}));

    LogRecorderForTests log;
    RakNet::BitStream reply;
    reply.Write(uint8_t(RakNet::ID_DATABASE_QUERY_REPLY));
    // The first row carries two full slots, 32 bytes. The second has 33, which isn't a multiple of
    // 16 and can't be split into slots.
    HostTable({HostRow("Park jam", Slots({"10.0.0.9", "10.0.0.10"}), 25000, "42"),
               HostRow("Odd cell", std::string(33, '1'), 25001, "43")})
        .Write(reply);
    fake.Answer(StreamBytes(reply));
    ASSERT_TRUE(FramesUntil([&] { return masterServer.GetHostList().size() == 2; }));
    const HostData& host = masterServer.GetHostList()[0];
    // The game type isn't among the cells of the row; it comes from the query that was sent, not
    // from the ignored one.
    EXPECT_EQ(host.gameType, "vorna-bmx");
    EXPECT_EQ(host.gameName, "Park jam");
    EXPECT_EQ(host.ip, (std::vector<std::string>{"10.0.0.9", "10.0.0.10"}));
    EXPECT_EQ(host.port, 25000);
    EXPECT_EQ(host.connectedPlayers, 3);
    EXPECT_EQ(host.playerLimit, 8);
    EXPECT_TRUE(host.passwordProtected);
    EXPECT_EQ(host.useNat, 1);
    EXPECT_EQ(host.comment, "fast lines");
    EXPECT_EQ(host.guid, "42");
    // A 33-byte address cell keeps its row, without addresses, and names its size.
    EXPECT_TRUE(masterServer.GetHostList()[1].ip.empty());
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Malformed data inside IP information packet. Size was 33.000000"});
    EXPECT_EQ(TakeHeardMessages(), std::vector<std::string>{"OnMasterServerEvent 4"});

    // Twenty idle seconds after the last query, with nothing registered, the query peer shuts down.
    s_Clock += 20.0;
    // The last query time is 1005 and the clock now shows 1025. Exactly twenty seconds are still
    // allowed, so the peer stays active until the half second added next.
    masterServer.NetworkUpdate();
    EXPECT_TRUE(masterServer.GetQueryPeer()->IsActive());
    s_Clock += 0.5;
    masterServer.NetworkUpdate();
    EXPECT_FALSE(masterServer.GetQueryPeer()->IsActive());
}

TEST_F(MasterServerTest, ARedirectOnAClientRunsTheLastQueryAgainstTheNewMasterServer)
{
    FakeMasterServer second;
    masterServer.QueryHostList("vorna-bmx");
    ASSERT_EQ(NextRequest(fake).table, "vorna-bmx");
    const RakNet::SystemAddress facilitator = Address("127.0.0.1", NetworkManager::kFacilitatorPort);
    // The message holds two addresses in a fixed order, the new master server and then the new
    // facilitator. Swapping them would send the query to the facilitator's port.
    fake.Answer(Message(kMasterServerRedirect, [&](RakNet::BitStream& s) {
        second.GetAddress().Write(s);
        facilitator.Write(s);
    }));
    // The test makes no second call to QueryHostList: the redirect alone has to repeat the query,
    // with the game type kept from the first one.
    const DatabaseRequest query = NextRequest(second);
    EXPECT_EQ(query.id, RakNet::ID_DATABASE_QUERY_REQUEST);
    EXPECT_EQ(query.table, "vorna-bmx");
    EXPECT_EQ(masterServer.GetMasterServerAddress(), second.GetAddress());
    // The replaced address is kept by the manager, apart from the interface, which now holds only
    // the new one.
    EXPECT_EQ(manager.GetOldMasterServerAddress(), fake.GetAddress());
    EXPECT_EQ(manager.GetFacilitatorAddress(), facilitator);
}

TEST_F(MasterServerTest, ARedirectOnAServerRegistersWithTheNewMasterServerAndMovesToTheNewFacilitator)
{
    FakeMasterServer oldFacilitator;
    FakeMasterServer newFacilitator;
    FakeMasterServer second;
    Register();
    manager.SetFacilitatorAddress(oldFacilitator.GetAddress());
    // The new facilitator is connected only if the old one was, so a real connection has to exist
    // before the redirect arrives. It is made in the background, hence the wait on the next line.
    ASSERT_TRUE(manager.GetPeer()->Connect("127.0.0.1", oldFacilitator.GetAddress().port, "", 0, 12, 500));
    ASSERT_TRUE(FramesUntil([&] { return manager.GetPeer()->IsConnected(oldFacilitator.GetAddress()); }));
    // Straight after the registration: the new master server's is not held back by the two-second rule.
    fake.Answer(Message(kMasterServerRedirect, [&](RakNet::BitStream& s) {
        second.GetAddress().Write(s);
        newFacilitator.GetAddress().Write(s);
    }));
    // The clock hasn't moved since Register, so an ordinary call to RegisterHost would be ignored
    // now. The redirect has to get past that rule.
    const DatabaseRequest row = NextRequest(second);
    EXPECT_EQ(row.id, RakNet::ID_DATABASE_UPDATE_ROW);
    // The identifier 77 belonged to the old master server and means nothing to the new one, so the
    // row must go out without it.
    EXPECT_FALSE(row.hasRowId);
    ASSERT_EQ(row.cells.size(), MasterServerInterface::kRowCellCount);
    EXPECT_EQ(row.cells[1].bytes, "Park jam");
    // The registration moves rather than being doubled: the connection to the old master server
    // has to be gone once the new one has the row.
    EXPECT_FALSE(manager.GetPeer()->IsConnected(fake.GetAddress()));
    // Waiting for the connection also runs the frames in which the manager changes over, so the
    // checks of both facilitator addresses come after it.
    EXPECT_TRUE(newFacilitator.HearsConnection([this] { Frame(); }));
    EXPECT_EQ(manager.GetFacilitatorAddress(), newFacilitator.GetAddress());
    EXPECT_EQ(manager.GetOldFacilitatorAddress(), oldFacilitator.GetAddress());
    EXPECT_FALSE(manager.GetPeer()->IsConnected(oldFacilitator.GetAddress(), true));
}

TEST(NetworkAddressRoutines, ADefaultAddressIsResolvedOnlyWhileUnset)
{
    struct Case
    {
        const char* what;
        RakNet::SystemAddress address;
        const char* host;
        bool resolved;
        RakNet::SystemAddress expected;
    };
    const RakNet::SystemAddress unset{0, 23466, 0xFFFF};
    const Case cases[] = {
        {"an unset address takes the host's", unset, "127.0.0.1", true, Address("127.0.0.1", 23466)},
        {"an empty default host resolves nothing", unset, "", false, unset},
        {"a set address stays", Address("127.0.0.2", 4000), "127.0.0.1", true, Address("127.0.0.2", 4000)},
    };
    for (const Case& c : cases)
    {
        // ResolveDefaultAddress writes to the address it is given, so it works on a copy and the
        // case stays as it is for the comparison.
        RakNet::SystemAddress address = c.address;
        LogRecorderForTests log;
        EXPECT_EQ(ResolveDefaultAddress(address, c.host, "No master server"), c.resolved) << c.what;
        EXPECT_EQ(address, c.expected) << c.what;
        // The text passed in is logged only when no address could be found. An address that is
        // already set counts as resolved and logs nothing.
        EXPECT_EQ(log.Messages(), c.resolved ? std::vector<std::string>{} : std::vector<std::string>{"No master server"}) << c.what;
    }
}

TEST(NetworkAddressRoutines, ANewFacilitatorIsConnectedOnlyWhenTheOldOneWas)
{
    RecordedManager recorded;
    const RakNet::SystemAddress first = Address("127.0.0.1", 50005);
    const RakNet::SystemAddress second = Address("127.0.0.1", 50006);
    recorded.manager.SetFacilitatorAddress(first);
    // No connection to the first address was ever made on the recording peer. The change still
    // closes that address and stores both, but must not open a connection to the second.
    recorded.manager.ChangeFacilitator(second);
    EXPECT_EQ(recorded.peer.closed, std::vector<RakNet::SystemAddress>{first});
    EXPECT_TRUE(recorded.peer.connects.empty());
    EXPECT_EQ(recorded.manager.GetFacilitatorAddress(), second);
    EXPECT_EQ(recorded.manager.GetOldFacilitatorAddress(), first);
}

namespace
{
// A master server at its default port on a recording peer, its messages heard by a journal.
struct JournaledMasterServer
{
    JournaledMasterServer()
    {
        slot.masterServer.SetMasterServerAddress(Address("127.0.0.1", MasterServerInterface::kMasterServerPort));
        TakeHeardMessages();
    }
    ~JournaledMasterServer() { DestroyObjectHighLevel(&journal); }

    // The manager has to exist before the interface that registers with it. The destructor's body
    // removes the journal first, while both are still there.
    RecordedManager recorded;
    MasterServerInSlot slot;
    GameObject& journal = MakeJournalObject();
};
} // namespace

// Each message of the master server handed to the client as the network manager hands it over.
TEST(MasterServerPackets, EachMessageIsLoggedAndReportedAsItsTableSays)
{
    JournaledMasterServer journaled;
    RecordedManager& recorded = journaled.recorded;
    MasterServerInterface& masterServer = journaled.slot.masterServer;
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<std::string> logged;
        std::vector<std::string> heard;
    };
    const std::string from = "127.0.0.1:23466";
    // The length is written apart from the bytes so that the two can disagree. With 50 and "hi"
    // the message announces more than the two bytes it brings, and -1 stands before no bytes at
    // all.
    auto text = [](int32_t length, const char* bytes) {
        return Message(kMasterServerMessage, [=](RakNet::BitStream& s) {
            s.Write(length);
            s.WriteBytes(bytes, std::strlen(bytes));
        });
    };
    // Each case gives the raw packet, the exact log and the events heard. A table or password
    // error is only logged, and a plain disconnection is only reported. An identifier needs four
    // bytes after its id, so two are too few. A host list that is cut short logs an error and
    // still raises event 4. A packet without bytes is logged as message 0.
    const Case cases[] = {
        {"failed connect", {RakNet::ID_CONNECTION_ATTEMPT_FAILED}, {"Failed to connect to master server at " + from},
         {"OnFailedToConnectToMasterServer 15"}},
        {"already connected", {RakNet::ID_ALREADY_CONNECTED},
         {"Already connected to the master server, the server probably hasn't cleaned up because of an abrupt disconnection."},
         {"OnFailedToConnectToMasterServer 16"}},
        {"disconnected", {RakNet::ID_DISCONNECTION_NOTIFICATION}, {}, {"OnDisconnectedFromMasterServer 19"}},
        {"lost on a client", {RakNet::ID_CONNECTION_LOST}, {"Connection with master server lost"}, {"OnDisconnectedFromMasterServer 20"}},
        {"banned", {RakNet::ID_CONNECTION_BANNED}, {"Temporarily banned from the master server"}, {"OnFailedToConnectToMasterServer 22"}},
        {"unknown table", {RakNet::ID_DATABASE_UNKNOWN_TABLE}, {"Unkown game type"}, {}},
        {"wrong password", {RakNet::ID_DATABASE_INCORRECT_PASSWORD}, {"Incorrect master server password"}, {}},
        {"a text", text(5, "hello"), {"Message from master server: hello"}, {}},
        {"an empty text", text(-1, ""), {}, {}},
        {"a text longer than its packet", text(50, "hi"),
         {"Received a malformed message from the master server: 50 bytes announced, 2 there"}, {}},
        {"an identifier cut short", {kMasterServerHostIdentifier, 0, 1}, {"Received a malformed host identifier from the master server"}, {}},
        {"a redirect cut short", {kMasterServerRedirect, 1, 2, 3}, {"Received a malformed redirect from the master server"}, {}},
        {"a host list cut short", {RakNet::ID_DATABASE_QUERY_REPLY, 0, 0},
         {"Received malformed data in the host list from the master server\n"}, {"OnMasterServerEvent 4"}},
        {"an unknown message", {99}, {"Unknown message from master server (" + from + ") 99"}, {}},
        {"an empty packet", {}, {"Unknown message from master server (" + from + ") 0"}, {}},
    };
    for (const Case& c : cases)
    {
        // The packet is queued under the master server's own address and travels through a frame
        // of the manager, so the handing over is tested along with the handling.
        recorded.peer.Queue(c.bytes, masterServer.GetMasterServerAddress());
        LogRecorderForTests log;
        recorded.manager.NetworkUpdate();
        EXPECT_EQ(log.Messages(), c.logged) << c.what;
        // Taking the messages also empties the journal, so no case sees the events of the one
        // before. All cases run on the same interface.
        EXPECT_EQ(TakeHeardMessages(), c.heard) << c.what;
    }
}

TEST(MasterServerPackets, ARegistrationThatCannotBeSentIsReportedByItsEvent)
{
    JournaledMasterServer journaled;
    RecordedManager& recorded = journaled.recorded;
    MasterServerInterface& masterServer = journaled.slot.masterServer;
    struct Case
    {
        const char* gameType;
        const char* gameName;
        bool running;
        std::string logged;
        std::string heard;
    };
    // Each case has a single thing wrong. The first three are turned down for their arguments or
    // the stopped peer; the fourth passes those checks and fails when the row is to be sent.
    const Case cases[] = {
        {"", "Park jam", true, "Empty game type given during host registration, aborting", "OnMasterServerEvent 0"},
        {"vorna-bmx", "", true, "Empty game name given during host registration, aborting", "OnMasterServerEvent 1"},
        {"vorna-bmx", "Park jam", false, "It's not possible to register a host until it is running.", "OnMasterServerEvent 2"},
        {"vorna-bmx", "Park jam", true, "Internal error while attempting to connect to master server\n",
         "OnFailedToConnectToMasterServer -5"},
    };
    // This holds for all cases, but only the last one gets as far as needing the peer to send.
    recorded.peer.sendsSucceed = false;
    for (const Case& c : cases)
    {
        recorded.peer.active = c.running;
        LogRecorderForTests log;
        masterServer.RegisterHost(c.gameType, c.gameName, "");
        EXPECT_EQ(log.Messages(), std::vector<std::string>{c.logged}) << c.logged;
        EXPECT_EQ(TakeHeardMessages(), std::vector<std::string>{c.heard}) << c.logged;
        // A registration that failed must leave nothing behind, neither waiting for a connection
        // nor counted as registered.
        EXPECT_FALSE(masterServer.IsRegistrationPending()) << c.logged;
        EXPECT_FALSE(masterServer.IsHostRegistered()) << c.logged;
    }
}

TEST(MasterServerPackets, TheQuitResetForgetsTheRegistrationAndTheAddress)
{
    RecordedManager recorded;
    MasterServerInSlot slot;
    MasterServerInterface& masterServer = slot.masterServer;
    // The address, the update rate and the dedicated flag are first given values unlike their
    // defaults, so that the checks after the reset can tell the difference.
    masterServer.SetMasterServerAddress(Address("127.0.0.1", 4000));
    masterServer.SetUpdateRate(3);
    masterServer.SetDedicatedServer(true);
    RakNet::Packet packet;
    std::vector<uint8_t> bytes = Message(kMasterServerHostIdentifier, [](RakNet::BitStream& s) { s.Write(uint32_t(5)); });
    // The packet only points at the bytes, so the vector has to live until ProcessPacket has
    // returned. It is called directly here, without going through the manager.
    packet.data = bytes.data();
    packet.length = uint32_t(bytes.size());
    masterServer.ProcessPacket(packet);
    EXPECT_EQ(masterServer.GetHostIdentifier(), 5);
    masterServer.NetworkShutdownOnQuit();
    EXPECT_EQ(masterServer.GetHostIdentifier(), -1);
    // The reset takes the port back as well, from 4000 to the default one, along with the host
    // part.
    EXPECT_EQ(masterServer.GetMasterServerAddress(), (RakNet::SystemAddress{0, MasterServerInterface::kMasterServerPort, 0}));
    EXPECT_EQ(masterServer.GetUpdateRate(), MasterServerInterface::kDefaultUpdateRate);
    EXPECT_FALSE(masterServer.GetDedicatedServer());
    // With no default host the unset address is not resolved and nothing is asked.
    LogRecorderForTests log;
    // Without an address the query gives up before anything is marked as pending, so a later query
    // isn't mistaken for a repeat.
    masterServer.QueryHostList("vorna-bmx");
    EXPECT_FALSE(masterServer.IsQueryPending());
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Cannot resolve master server address, you must be connected to the internet "
                                                       "before using it or set the address to something accessible to you."});
}

TEST(MasterServerHostList, RowsAreKeptSkippedOrLeftWithoutAddressesByWhatTheyHold)
{
    struct Case
    {
        const char* what;
        std::function<void(DatabaseRow&)> change;
        bool kept;
        std::vector<std::string> ip;
        std::vector<std::string> logged;
    };
    const std::string skipped = "Received malformed data in the host list from the master server\n";
    const Case cases[] = {
        {"a whole row", [](DatabaseRow&) {}, true, {"10.0.0.9"}, {}},
        {"addresses up to the first empty slot", [](DatabaseRow& r) { r.cells[9].bytes = Slots({"10.0.0.9", "", "10.0.0.7"}); }, true,
         {"10.0.0.9"}, {}},
        {"a 33-byte address cell", [](DatabaseRow& r) { r.cells[9].bytes.assign(33, '7'); }, true, {},
         {"Malformed data inside IP information packet. Size was 33.000000"}},
        {"a slot without its terminating zero", [](DatabaseRow& r) { r.cells[9].bytes.assign(16, '7'); }, true, {},
         {"Malformed data inside IP information packet. Size was 16.000000"}},
        {"no game name", [](DatabaseRow& r) { r.cells[5] = DatabaseCell(); }, false, {}, {skipped}},
        {"an empty address cell", [](DatabaseRow& r) { r.cells[9].bytes.clear(); }, false, {}, {skipped}},
        {"addresses as text", [](DatabaseRow& r) { r.cells[9].kind = DatabaseCell::kText; }, false, {}, {skipped}},
        {"port 0", [](DatabaseRow& r) { r.cells[10].number = 0.0; }, false, {}, {skipped}},
        {"no GUID", [](DatabaseRow& r) { r.cells.pop_back(); }, false, {}, {skipped}},
    };
    for (const Case& c : cases)
    {
        // Every case starts from the same whole row, so the one change made to it accounts for the
        // outcome.
        DatabaseRow row = HostRow("Park jam", Slots({"10.0.0.9"}), 25000, "42");
        c.change(row);
        DatabaseTable table = HostTable({row});
        // The case without a GUID leaves twelve cells, and the table has to announce as many
        // columns as its row holds.
        table.columns.resize(row.cells.size());
        RakNet::BitStream stream;
        table.Write(stream);
        std::vector<HostData> hosts;
        LogRecorderForTests log;
        // A skipped row doesn't make the call fail: the table itself was complete. The return
        // value is false only for a table that breaks off, as the next test shows.
        EXPECT_TRUE(ReadHostList(stream, "vorna-bmx", hosts)) << c.what;
        ASSERT_EQ(hosts.size(), c.kept ? 1u : 0u) << c.what;
        if (c.kept)
            EXPECT_EQ(hosts[0].ip, c.ip) << c.what;
        EXPECT_EQ(log.Messages(), c.logged) << c.what;
    }
}

TEST(MasterServerHostList, NumbersOutOfRangeAreCutAndATableCutShortKeepsTheRowsBeforeTheCut)
{
    DatabaseRow odd = HostRow("Odd numbers", Slots({"10.0.0.9"}), 25000, "42");
    // In C++ the conversion of a NaN or an out-of-range double to an integer is undefined, so such
    // cells have to be dealt with before converting: the NaN becomes 0, 1e300 the largest and
    // -1e300 the smallest 32-bit value.
    odd.cells[6].number = std::nan("");
    odd.cells[7].number = 1e300;
    odd.cells[4].number = -1e300;
    RakNet::BitStream stream;
    HostTable({odd, HostRow("Park jam", Slots({"10.0.0.8"}), 25001, "43")}).Write(stream);
    // The bytes are kept so that the same table can be read once whole and then again at every
    // shorter length.
    const std::vector<uint8_t> bytes = StreamBytes(stream);
    std::vector<HostData> hosts;
    RakNet::BitStream whole(bytes.data(), bytes.size());
    ASSERT_TRUE(ReadHostList(whole, "vorna-bmx", hosts));
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(hosts[0].connectedPlayers, 0);
    EXPECT_EQ(hosts[0].playerLimit, 2147483647);
    // Written as a subtraction because 2147483648 doesn't fit a 32-bit int, so the smallest value
    // can't be written as one negated int literal.
    EXPECT_EQ(hosts[0].useNat, -2147483647 - 1);

    LogRecorderForTests log;
    // Tries every length from nothing up to one byte short. The full length is left out because it
    // was read successfully above.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        RakNet::BitStream part(bytes.data(), cut);
        std::vector<HostData> some;
        EXPECT_FALSE(ReadHostList(part, "vorna-bmx", some)) << cut;
        // The last row is incomplete at every cut, so at most the first one can have been read.
        // Hosts read before the break stay in the list even though the call returns false.
        EXPECT_LE(some.size(), 1u) << cut;
    }
    // The recorder spans the whole loop. With one entry for each failed read, the total equals the
    // number of cuts, which is the number of bytes.
    EXPECT_EQ(log.entries.size(), bytes.size());
}

// The database plug-in's format: requests and reply tables read back as written, readers that
// refuse lengths beyond the bytes there are, and the client's requests reaching a server peer on
// 127.0.0.1.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/LightweightDatabase.h"
#include "Platform/RakNet/UdpPeer.h"

using namespace RakNet;

namespace
{
// Copies the used bytes out, so that a test can cut or damage them while the stream stays as
// written.
std::vector<uint8_t> WrittenBytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// One cell of each kind that holds a value. The binary one passes its length, 8 characters plus 8
// zero bytes, because a string built from the literal alone would end at the first zero.
const std::vector<DatabaseCell> kCells = {DatabaseCell::Number("Port", 25000.0), DatabaseCell::Text("Game name", "Park jam"),
                                          DatabaseCell::Binary("IP address", std::string("10.0.0.1\0\0\0\0\0\0\0\0", 16))};
}

TEST(LightweightDatabase, RequestsReadBackAsWrittenAndRefuseWhatIsCutShort)
{
    DatabaseRequest update;
    update.id = ID_DATABASE_UPDATE_ROW;
    update.version = {2, 0, 0};
    update.table = "vorna-bmx";
    update.password = "pw";
    update.hasRowId = true;
    update.rowId = 77;
    update.cells = kCells;
    DatabaseRequest removal;
    removal.id = ID_DATABASE_REMOVE_ROW;
    removal.table = "vorna-bmx";
    // hasRowId stays unset here, yet the row id must come back as 3: a removal carries its row
    // without relying on that flag.
    removal.rowId = 3;
    DatabaseRequest query;
    // The id is left at its default, which therefore has to be a request that Read accepts.
    query.table = "vorna-bmx";
    for (const DatabaseRequest* request : {&update, &removal, &query})
    {
        BitStream stream;
        request->Write(stream);
        const std::vector<uint8_t> bytes = WrittenBytes(stream);
        DatabaseRequest read;
        BitStream whole(bytes.data(), bytes.size());
        ASSERT_TRUE(read.Read(whole)) << int(request->id);
        EXPECT_EQ(read.id, request->id);
        EXPECT_EQ(read.version, request->version);
        EXPECT_EQ(read.table, request->table);
        EXPECT_EQ(read.password, request->password);
        EXPECT_EQ(read.rowId, request->rowId);
        EXPECT_EQ(read.cells, request->cells);
        // Each proper prefix is tried, from no bytes at all to all but the last. A new field at
        // the end of the format must therefore be required by Read, or the longest cuts would
        // start to pass.
        for (size_t cut = 0; cut < bytes.size(); ++cut)
        {
            BitStream part(bytes.data(), cut);
            EXPECT_FALSE(read.Read(part)) << int(request->id) << " cut at " << cut;
        }
    }
    // Another message's id, and a text whose length is beyond the bytes, are refused.
    const std::vector<uint8_t> other = {ID_DATABASE_QUERY_REPLY, 2, 0, 0, 0, 0, 0, 0};
    // After the id and three version bytes, the length 0xFFFFFFF0 announces 4,294,967,280 bytes
    // where one follows. Taken as a signed number it would be -16 and would pass a simple "more
    // than what is left" check.
    const std::vector<uint8_t> longText = {ID_DATABASE_QUERY_REQUEST, 2, 0, 0, 0xFF, 0xFF, 0xFF, 0xF0, 'a'};
    for (const std::vector<uint8_t>& bytes : {other, longText})
    {
        BitStream stream(bytes.data(), bytes.size());
        DatabaseRequest read;
        EXPECT_FALSE(read.Read(stream));
    }
}

TEST(LightweightDatabase, TablesReadBackAndKeepTheRowsBeforeAFault)
{
    DatabaseTable table;
    table.columns = {"Port", "Game name", "IP address"};
    table.rows.push_back({1, kCells});
    // The empty cell in the middle must keep its place between the other two. The closing text
    // stays one character long because the damage done below is placed by counting seven bytes
    // back from the end.
    table.rows.push_back({2, {DatabaseCell::Number("", 1.0), DatabaseCell(), DatabaseCell::Text("", "x")}});
    BitStream stream;
    table.Write(stream);
    std::vector<uint8_t> bytes = WrittenBytes(stream);
    DatabaseTable read;
    BitStream whole(bytes.data(), bytes.size());
    ASSERT_TRUE(read.Read(whole));
    EXPECT_EQ(read.columns, table.columns);
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[1].rowId, 2u);
    EXPECT_EQ(read.rows[1].cells[1].kind, DatabaseCell::kEmpty);
    EXPECT_EQ(read.rows[0].cells[2].bytes, kCells[2].bytes);

    // An unknown cell kind in the second row: the first row stays.
    bytes[bytes.size() - 7] = 9;
    BitStream damaged(bytes.data(), bytes.size());
    // read still holds two rows from the first pass, so ending with one shows that Read starts
    // afresh and then keeps what it parsed before the fault.
    EXPECT_FALSE(read.Read(damaged));
    EXPECT_EQ(read.rows.size(), 1u);
}

TEST(LightweightDatabase, TheClientSendsItsVersionedRequestsThroughItsPeer)
{
    UdpPeer server;
    UdpPeer client;
    ASSERT_TRUE(server.Startup(2, 0, 0, 0, "127.0.0.1"));
    server.SetMaximumIncomingConnections(2);
    ASSERT_TRUE(client.Startup(1, 0, 0, 0, "127.0.0.1"));
    LightweightDatabaseClient database;
    database.SetVersion({2, 0, 0});
    SystemAddress serverAddress;
    serverAddress.SetFromHost("127.0.0.1", server.GetInternalID().port);
    // Without a peer there is nothing to send through, so the query is refused.
    EXPECT_FALSE(database.QueryTable("vorna-bmx", "", serverAddress));
    client.AttachPlugin(&database);
    ASSERT_TRUE(client.Connect("127.0.0.1", serverAddress.port, "", 0, 12, 500));
    // Only the client is polled here, so the server has to answer the handshake without its
    // Receive being called. The wait ends after 3000 rounds of at least a millisecond each.
    for (int i = 0; i < 3000 && !client.IsConnected(serverAddress, false, false); ++i)
    {
        for (Packet* packet = client.Receive(); packet != nullptr; packet = client.Receive())
            client.DeallocatePacket(packet);
        RakSleep(1);
    }
    // A null row id is what makes hasRowId arrive as false.
    ASSERT_TRUE(database.UpdateRow("vorna-bmx", "", nullptr, kCells, serverAddress));
    DatabaseRequest request;
    bool heard = false;
    for (int i = 0; i < 3000 && !heard; ++i)
    {
        for (Packet* packet = server.Receive(); packet != nullptr; packet = server.Receive())
        {
            BitStream stream(packet->data, packet->length);
            // The server may first hand out packets about the connection itself, so the id is
            // checked before reading. Once heard is true, the short circuit keeps later packets
            // from overwriting request.
            heard = heard || (packet->data[0] == ID_DATABASE_UPDATE_ROW && request.Read(stream));
            server.DeallocatePacket(packet);
        }
        RakSleep(1);
    }
    ASSERT_TRUE(heard);
    EXPECT_EQ(request.version, (DatabaseVersion{2, 0, 0}));
    EXPECT_FALSE(request.hasRowId);
    EXPECT_EQ(request.cells, kCells);
    // database is declared after client and so is destroyed first; detaching keeps the client from
    // holding a pointer to a dead plug-in.
    client.DetachPlugin(&database);
}

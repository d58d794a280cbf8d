// Rows of named tables kept by a database server peer, in this transport's own format: the client
// plug-in's requests (update or remove a row, query a whole table) and the server's table reply.
// Every request starts with its message id and the caller's three version bytes; texts and byte
// cells carry a 32-bit length. Readers check each length and count against the bits left before
// taking anything, and fail (false) on a message cut short or of the wrong kind.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/RakNet/PluginInterface.h"
#include "Platform/RakNet/RakNetTypes.h"

namespace RakNet
{
class BitStream;

struct DatabaseCell
{
    enum Kind : uint8_t
    {
        kNumber = 0,
        kText = 1,
        kBinary = 2,
        // A reply cell the row has no value for.
        kEmpty = 255,
    };
    std::string name;
    Kind kind = kEmpty;
    double number = 0.0;
    // The text or the raw bytes.
    std::string bytes;

    static DatabaseCell Number(std::string name, double value);
    static DatabaseCell Text(std::string name, std::string value);
    static DatabaseCell Binary(std::string name, std::string value);
    bool operator==(const DatabaseCell& other) const
    {
        return name == other.name && kind == other.kind && number == other.number && bytes == other.bytes;
    }
};

using DatabaseVersion = std::array<uint8_t, 3>;

struct DatabaseRequest
{
    // ID_DATABASE_QUERY_REQUEST, ID_DATABASE_UPDATE_ROW or ID_DATABASE_REMOVE_ROW.
    uint8_t id = ID_DATABASE_QUERY_REQUEST;
    DatabaseVersion version = {0, 0, 0};
    std::string table;
    std::string password;
    // Updates without a row id ask for a new row; removes always name one.
    bool hasRowId = false;
    uint32_t rowId = 0;
    // Updates only.
    std::vector<DatabaseCell> cells;

    void Write(BitStream& stream) const;
    bool Read(BitStream& stream);
};

struct DatabaseRow
{
    uint32_t rowId = 0;
    // One per column, in column order (kEmpty where the row has none); names are not repeated.
    std::vector<DatabaseCell> cells;
};

// A query reply after its message id: the column names, then the rows.
struct DatabaseTable
{
    std::vector<std::string> columns;
    std::vector<DatabaseRow> rows;

    void Write(BitStream& stream) const;
    // Rows read before a malformed one are kept; false when any part could not be read.
    bool Read(BitStream& stream);
};

// The client half: requests go reliably to the server through the peer the plug-in is attached to.
class LightweightDatabaseClient : public PluginInterface
{
public:
    void SetVersion(const DatabaseVersion& version) { m_Version = version; }
    // rowId null: a new row. False while detached or when the peer cannot send.
    bool UpdateRow(const char* table, const char* password, const uint32_t* rowId, const std::vector<DatabaseCell>& cells,
                   const SystemAddress& server);
    bool RemoveRow(const char* table, const char* password, uint32_t rowId, const SystemAddress& server);
    bool QueryTable(const char* table, const char* password, const SystemAddress& server);

private:
    bool Send(DatabaseRequest& request, const SystemAddress& server);
    DatabaseVersion m_Version = {0, 0, 0};
};
}

/*
 * Turns database requests and table replies into bit streams and back, and sends the client's
 * requests. UpdateRow, RemoveRow and QueryTable fill a DatabaseRequest; Send then stamps the
 * version, serialises it and passes it to the attached peer. Each Write is paired with a Read that
 * takes the same fields in the same order, so a change to one must be matched in the other. Texts
 * and cell values go through shared helpers on both sides.
 */
#include "Platform/RakNet/LightweightDatabase.h"

#include <utility>

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/RakPeerInterface.h"

namespace RakNet
{
namespace
{
void WriteText(BitStream& stream, const std::string& text)
{
    stream.Write(uint32_t(text.size()));
    stream.WriteBytes(text.data(), text.size());
}

bool ReadText(BitStream& stream, std::string& text)
{
    uint32_t length = 0;
    // The length is compared with the unread bits before any memory is taken for it. The product
    // is 64-bit because 0x20000000 * 8 would wrap to 0 in 32 bits and pass the check.
    if (!stream.Read(length) || uint64_t(length) * 8 > stream.GetNumberOfUnreadBits())
        return false;
    text.resize(length);
    return length == 0 || stream.ReadBytes(text.data(), length);
}

// The kind and the value; a cell's name travels only in requests.
void WriteValue(BitStream& stream, const DatabaseCell& cell)
{
    stream.Write(uint8_t(cell.kind));
    if (cell.kind == DatabaseCell::kNumber)
        stream.Write(cell.number);
    else if (cell.kind == DatabaseCell::kText || cell.kind == DatabaseCell::kBinary)
        WriteText(stream, cell.bytes);
}

// An unknown kind fails the read, since nothing tells how many bytes its value takes. The name is
// left alone; DatabaseRequest::Read fills it beforehand.
bool ReadValue(BitStream& stream, DatabaseCell& cell)
{
    uint8_t kind = 0;
    if (!stream.Read(kind))
        return false;
    switch (kind)
    {
        case DatabaseCell::kNumber: cell.kind = DatabaseCell::kNumber; return stream.Read(cell.number);
        case DatabaseCell::kText:
        case DatabaseCell::kBinary: cell.kind = DatabaseCell::Kind(kind); return ReadText(stream, cell.bytes);
        case DatabaseCell::kEmpty: cell.kind = DatabaseCell::kEmpty; return true;
        default: return false;
    }
}

bool IsRequestId(uint8_t id)
{
    return id == ID_DATABASE_QUERY_REQUEST || id == ID_DATABASE_UPDATE_ROW || id == ID_DATABASE_REMOVE_ROW;
}
} // namespace

DatabaseCell DatabaseCell::Number(std::string name, double value)
{
    DatabaseCell cell;
    cell.name = std::move(name);
    cell.kind = kNumber;
    cell.number = value;
    return cell;
}

DatabaseCell DatabaseCell::Text(std::string name, std::string value)
{
    DatabaseCell cell;
    cell.name = std::move(name);
    cell.kind = kText;
    cell.bytes = std::move(value);
    return cell;
}

DatabaseCell DatabaseCell::Binary(std::string name, std::string value)
{
    DatabaseCell cell = Text(std::move(name), std::move(value));
    cell.kind = kBinary;
    return cell;
}

void DatabaseRequest::Write(BitStream& stream) const
{
    stream.Write(id);
    stream.WriteBytes(version.data(), version.size());
    WriteText(stream, table);
    WriteText(stream, password);
    if (id == ID_DATABASE_QUERY_REQUEST)
        return;
    // A remove is flagged as naming a row whatever hasRowId says. The row id is written even when
    // the flag is 0, so the layout does not depend on the flag.
    stream.Write(uint8_t(hasRowId || id == ID_DATABASE_REMOVE_ROW ? 1 : 0));
    stream.Write(rowId);
    if (id != ID_DATABASE_UPDATE_ROW)
        return;
    stream.Write(uint32_t(cells.size()));
    for (const DatabaseCell& cell : cells)
    {
        WriteText(stream, cell.name);
        WriteValue(stream, cell);
    }
}

bool DatabaseRequest::Read(BitStream& stream)
{
    if (!stream.Read(id) || !IsRequestId(id) || !stream.ReadBytes(version.data(), version.size()) ||
        !ReadText(stream, table) || !ReadText(stream, password))
        return false;
    cells.clear();
    if (id == ID_DATABASE_QUERY_REQUEST)
        return true;
    uint8_t withRowId = 0;
    if (!stream.Read(withRowId) || !stream.Read(rowId))
        return false;
    hasRowId = withRowId != 0;
    if (id != ID_DATABASE_UPDATE_ROW)
        return true;
    uint32_t count = 0;
    if (!stream.Read(count))
        return false;
    // No space is reserved from count: each cell needs at least 5 bytes (a 4-byte name length and
    // a kind), so a count that is too high fails when the bits run out.
    for (uint32_t i = 0; i < count; ++i)
    {
        DatabaseCell cell;
        if (!ReadText(stream, cell.name) || !ReadValue(stream, cell))
            return false;
        cells.push_back(std::move(cell));
    }
    return true;
}

void DatabaseTable::Write(BitStream& stream) const
{
    stream.Write(uint32_t(columns.size()));
    for (const std::string& column : columns)
        WriteText(stream, column);
    stream.Write(uint32_t(rows.size()));
    for (const DatabaseRow& row : rows)
    {
        stream.Write(row.rowId);
        // Every row gets exactly one value per column, because the reader takes the number from
        // the column list. With 3 columns, a row of 2 cells is padded with one kEmpty, and a
        // fourth cell would be dropped.
        for (size_t i = 0; i < columns.size(); ++i)
        {
            DatabaseCell empty;
            WriteValue(stream, i < row.cells.size() ? row.cells[i] : empty);
        }
    }
}

bool DatabaseTable::Read(BitStream& stream)
{
    columns.clear();
    rows.clear();
    uint32_t columnCount = 0;
    if (!stream.Read(columnCount))
        return false;
    // Counts are taken only as far as the bits left hold their entries.
    for (uint32_t i = 0; i < columnCount; ++i)
    {
        std::string name;
        if (!ReadText(stream, name))
            return false;
        columns.push_back(std::move(name));
    }
    uint32_t rowCount = 0;
    if (!stream.Read(rowCount))
        return false;
    for (uint32_t r = 0; r < rowCount; ++r)
    {
        DatabaseRow row;
        if (!stream.Read(row.rowId))
            return false;
        row.cells.resize(columns.size());
        for (DatabaseCell& cell : row.cells)
            if (!ReadValue(stream, cell))
                return false;
        // A row is added only once all its cells are read.
        rows.push_back(std::move(row));
    }
    return true;
}

bool LightweightDatabaseClient::UpdateRow(const char* table, const char* password, const uint32_t* rowId,
                                          const std::vector<DatabaseCell>& cells, const SystemAddress& server)
{
    DatabaseRequest request;
    request.id = ID_DATABASE_UPDATE_ROW;
    request.table = table;
    request.password = password;
    request.hasRowId = rowId != nullptr;
    // The 0 is only a filler; hasRowId is what tells a new row from an update of row 0.
    request.rowId = rowId != nullptr ? *rowId : 0;
    request.cells = cells;
    return Send(request, server);
}

bool LightweightDatabaseClient::RemoveRow(const char* table, const char* password, uint32_t rowId, const SystemAddress& server)
{
    DatabaseRequest request;
    request.id = ID_DATABASE_REMOVE_ROW;
    request.table = table;
    request.password = password;
    request.hasRowId = true;
    request.rowId = rowId;
    return Send(request, server);
}

bool LightweightDatabaseClient::QueryTable(const char* table, const char* password, const SystemAddress& server)
{
    // The id is left at its default, ID_DATABASE_QUERY_REQUEST.
    DatabaseRequest request;
    request.table = table;
    request.password = password;
    return Send(request, server);
}

bool LightweightDatabaseClient::Send(DatabaseRequest& request, const SystemAddress& server)
{
    if (GetPeer() == nullptr)
        return false;
    request.version = m_Version;
    BitStream stream;
    request.Write(stream);
    // One ordered channel for all requests keeps them in call order, so a query sent after an
    // update is delivered after it.
    return GetPeer()->Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false);
}
}

/*
 * Decodes what the master server sends from a bit stream. A host list is first parsed into a
 * table, then each row is checked cell by cell for presence and kind and copied into a HostData,
 * so a bad row costs only itself. The other readers take their values straight from the stream and
 * stop at the first failed read. Nothing is remembered between calls; results go into the caller's
 * arguments, which may be partly filled when a reader returns false.
 */
#include "Runtime/Network/MasterServerMessages.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/LightweightDatabase.h"
#include "Runtime/Utilities/Logging.h"

namespace masterservermessages
{
constexpr size_t kAddressSlotSize = 16;
// Reply cells 0-3 are the table's own columns.
enum ReplyCell : size_t
{
    // These are positions in row.cells, so they must follow the column order of the reply.
    kUseNat = 4,
    kGameName = 5,
    kConnectedPlayers = 6,
    kPlayerLimit = 7,
    kPasswordProtected = 8,
    kIPAddresses = 9,
    kPort = 10,
    kComment = 11,
    kGUID = 12,
};

// The row's cell at index when it is of that kind, else null.
const RakNet::DatabaseCell* CellOfKind(const RakNet::DatabaseRow& row, size_t index, RakNet::DatabaseCell::Kind kind)
{
    // The bounds test comes first, so a short row gives null. The pointer is into the row and
    // lasts only as long as its cells.
    return index < row.cells.size() && row.cells[index].kind == kind ? &row.cells[index] : nullptr;
}

// Numbers travel as doubles; out of range or not a number they are cut to the nearest int32.
int32_t Truncate(double value)
{
    // Every comparison with NaN is false, so without this test it would reach the cast, which is
    // undefined for it. 3.9 becomes 3, and 1e12 becomes 2147483647.
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(value);
}

int32_t NumberCell(const RakNet::DatabaseRow& row, size_t index)
{
    // A missing cell, one of another kind and a real 0 all give 0; ReadHost uses this to reject a
    // row without a port.
    const RakNet::DatabaseCell* cell = CellOfKind(row, index, RakNet::DatabaseCell::kNumber);
    return cell != nullptr ? Truncate(cell->number) : 0;
}

// The non-empty slots up to the first empty one; false when the cell is not whole slots or a
// slot's text fills it without a terminating zero.
bool ReadAddressSlots(const std::string& bytes, std::vector<std::string>& addresses)
{
    // 32 bytes are two slots; 40 leave a remainder of 8 and are refused. An empty cell passes and
    // yields no addresses.
    if (bytes.size() % kAddressSlotSize != 0)
        return false;
    for (size_t offset = 0; offset < bytes.size(); offset += kAddressSlotSize)
    {
        const char* slot = bytes.data() + offset;
        const size_t length = strnlen(slot, kAddressSlotSize);
        if (length == kAddressSlotSize)
        {
            // Addresses from earlier slots go too, so a failed read leaves none.
            addresses.clear();
            return false;
        }
        if (length == 0)
            break;
        addresses.emplace_back(slot, length);
    }
    return true;
}

bool ReadHost(const RakNet::DatabaseRow& row, const std::string& gameType, HostData& host)
{
    using Kind = RakNet::DatabaseCell;
    const RakNet::DatabaseCell* name = CellOfKind(row, kGameName, Kind::kText);
    const RakNet::DatabaseCell* addresses = CellOfKind(row, kIPAddresses, Kind::kBinary);
    const RakNet::DatabaseCell* guid = CellOfKind(row, kGUID, Kind::kText);
    // All required cells are checked before the first write, so a rejected row leaves host
    // untouched.
    if (name == nullptr || addresses == nullptr || addresses->bytes.empty() || NumberCell(row, kPort) == 0 || guid == nullptr)
    {
        ErrorString("Received malformed data in the host list from the master server\n");
        return false;
    }
    host.useNat = NumberCell(row, kUseNat);
    host.gameType = gameType;
    host.gameName = name->bytes;
    host.connectedPlayers = NumberCell(row, kConnectedPlayers);
    host.playerLimit = NumberCell(row, kPlayerLimit);
    if (!ReadAddressSlots(addresses->bytes, host.ip))
        ErrorStringMsg("Malformed data inside IP information packet. Size was %f", double(addresses->bytes.size()));
    host.port = NumberCell(row, kPort);
    host.passwordProtected = NumberCell(row, kPasswordProtected) != 0;
    const RakNet::DatabaseCell* comment = CellOfKind(row, kComment, Kind::kText);
    host.comment = comment != nullptr ? comment->bytes : std::string();
    host.guid = guid->bytes;
    return true;
}
} // namespace masterservermessages

bool ReadHostList(RakNet::BitStream& stream, const std::string& gameType, std::vector<HostData>& hosts)
{
    RakNet::DatabaseTable table;
    const bool whole = table.Read(stream);
    if (!whole)
        ErrorString("Received malformed data in the host list from the master server\n");
    for (const RakNet::DatabaseRow& row : table.rows)
    {
        HostData host;
        // Hosts are appended, so a caller that wants a fresh list empties it first.
        if (masterservermessages::ReadHost(row, gameType, host))
            hosts.push_back(std::move(host));
    }
    return whole;
}

bool ReadHostIdentifier(RakNet::BitStream& stream, uint32_t& identifier)
{
    if (stream.Read(identifier))
        return true;
    ErrorString("Received a malformed host identifier from the master server");
    return false;
}

bool ReadRedirect(RakNet::BitStream& stream, RakNet::SystemAddress& masterServer, RakNet::SystemAddress& facilitator)
{
    // When the second read fails, masterServer is already overwritten; use neither address after
    // false.
    if (masterServer.Read(stream) && facilitator.Read(stream))
        return true;
    ErrorString("Received a malformed redirect from the master server");
    return false;
}

bool ReadMasterServerText(RakNet::BitStream& stream, std::string& text)
{
    int32_t length = 0;
    text.clear();
    if (!stream.Read(length))
    {
        ErrorString("Received a malformed message from the master server");
        return false;
    }
    // This also keeps negative lengths out of the unsigned casts below, where -1 would become a
    // huge count.
    if (length < 1)
        return true;
    // The length is checked against the bytes there are before anything is taken.
    if (uint64_t(length) * 8 > stream.GetNumberOfUnreadBits())
    {
        ErrorStringMsg("Received a malformed message from the master server: %d bytes announced, %d there",
                       length, int32_t(stream.GetNumberOfUnreadBits() / 8));
        return false;
    }
    // Resized only after the check, so a short packet announcing a huge length allocates nothing.
    text.resize(size_t(length));
    return stream.ReadBytes(text.data(), text.size());
}

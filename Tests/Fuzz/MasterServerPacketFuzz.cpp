// A packet from the master server as the master-server client reads it: the first byte is the
// message id, and a host list (the database's query reply), a host identifier, a redirect or a
// text message is read from the bytes after it. Other ids carry nothing to read. The digest is
// what was read: every host's fields, the identifier, both addresses or the text.
#include <string>
#include <vector>

#include "Platform/RakNet/BitStream.h"
#include "Runtime/Network/MasterServerMessages.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
void AppendText(std::string& digest, const std::string& text)
{
    AppendToDigest(digest, text.size());
    digest += text;
}

void AppendHost(std::string& digest, const HostData& host)
{
    AppendToDigest(digest, host.useNat);
    AppendText(digest, host.gameType);
    AppendText(digest, host.gameName);
    AppendToDigest(digest, host.connectedPlayers);
    AppendToDigest(digest, host.playerLimit);
    AppendToDigest(digest, host.ip.size());
    for (const std::string& address : host.ip)
        AppendText(digest, address);
    AppendToDigest(digest, host.port);
    AppendToDigest(digest, host.passwordProtected);
    AppendText(digest, host.comment);
    AppendText(digest, host.guid);
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    if (size == 0)
        return true;
    RakNet::BitStream stream(data + 1, size - 1);
    switch (data[0])
    {
        case RakNet::ID_DATABASE_QUERY_REPLY:
        {
            std::vector<HostData> hosts;
            const bool read = ReadHostList(stream, "fuzz", hosts);
            for (const HostData& host : hosts)
                AppendHost(digest, host);
            return read;
        }
        case kMasterServerHostIdentifier:
        {
            uint32_t identifier = 0;
            const bool read = ReadHostIdentifier(stream, identifier);
            AppendToDigest(digest, identifier);
            return read;
        }
        case kMasterServerRedirect:
        {
            RakNet::SystemAddress masterServer;
            RakNet::SystemAddress facilitator;
            if (!ReadRedirect(stream, masterServer, facilitator))
                return false;
            AppendText(digest, masterServer.ToString());
            AppendText(digest, facilitator.ToString());
            return true;
        }
        case kMasterServerMessage:
        {
            std::string text;
            const bool read = ReadMasterServerText(stream, text);
            AppendText(digest, text);
            return read;
        }
        default: return true;
    }
}
} // namespace

VORNA_FUZZ_READ(Read)

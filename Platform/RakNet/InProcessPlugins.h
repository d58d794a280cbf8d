// Plug-ins that answer inside the process: no facilitator, NAT type server or database server is
// reached. Each records what it was asked, so the layers above can be driven and checked.
#pragma once

#include <string>
#include <vector>

#include "Platform/RakNet/PluginInterface.h"

namespace RakNet
{
class InProcessNatPunchthroughClient : public NatPunchthroughClient
{
public:
    struct Request
    {
        RakNetGUID target;
        SystemAddress facilitator;
    };
    bool OpenNAT(const RakNetGUID& target, const SystemAddress& facilitator) override;
    std::vector<Request> requests;
};

class InProcessNatTypeDetectionClient : public NatTypeDetectionClient
{
public:
    void DetectNATType(const SystemAddress& server) override { requests.push_back(server); }
    std::vector<SystemAddress> requests;
};

// Tables live in the client itself, keyed by name; replies are not packets but the stored rows.
class InProcessDatabaseClient : public LightweightDatabaseClient
{
public:
    struct Row
    {
        uint32_t id = 0;
        std::vector<DatabaseCell> cells;
    };
    void UpdateRow(const char* table, const char* password, const std::vector<DatabaseCell>& cells,
                   const SystemAddress& server) override;
    void RemoveRow(const char* table, const char* password, uint32_t rowId, const SystemAddress& server) override;
    void QueryTable(const char* table, const char* password, const SystemAddress& server) override;
    // The rows of the table named by the last query.
    std::vector<Row> lastQuery;

private:
    struct Table
    {
        std::vector<Row> rows;
        uint32_t nextId = 1;
    };
    std::vector<std::pair<std::string, Table>> m_Tables;
    Table& FindTable(const char* name);
};
}

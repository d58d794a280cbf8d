#include "Platform/RakNet/InProcessPlugins.h"

#include <algorithm>

namespace RakNet
{
bool InProcessNatPunchthroughClient::OpenNAT(const RakNetGUID& target, const SystemAddress& facilitator)
{
    if (GetPeer() == nullptr)
        return false;
    requests.push_back({target, facilitator});
    return true;
}

InProcessDatabaseClient::Table& InProcessDatabaseClient::FindTable(const char* name)
{
    for (auto& [tableName, table] : m_Tables)
        if (tableName == name)
            return table;
    m_Tables.push_back({name, Table{}});
    return m_Tables.back().second;
}

void InProcessDatabaseClient::UpdateRow(const char* table, const char*, const std::vector<DatabaseCell>& cells,
                                        const SystemAddress&)
{
    Table& found = FindTable(table);
    found.rows.push_back({found.nextId++, cells});
}

void InProcessDatabaseClient::RemoveRow(const char* table, const char*, uint32_t rowId, const SystemAddress&)
{
    Table& found = FindTable(table);
    found.rows.erase(std::remove_if(found.rows.begin(), found.rows.end(), [&](const Row& row) { return row.id == rowId; }),
                     found.rows.end());
}

void InProcessDatabaseClient::QueryTable(const char* table, const char*, const SystemAddress&)
{
    lastQuery = FindTable(table).rows;
}
}

#include "Runtime/Files/RemapFunctorTempRemapTable.h"

#include <algorithm>

const std::pair<int32_t, int32_t>* FindInTempRemapTable(const TempRemapTable& table, int32_t instanceID)
{
    auto it = std::lower_bound(table.begin(), table.end(), instanceID,
                               [](const std::pair<int32_t, int32_t>& pair, int32_t id) { return pair.first < id; });
    return it != table.end() && it->first == instanceID ? &*it : nullptr;
}

int32_t RemapFunctorTempRemapTable::Remap(int32_t instanceID, uint32_t)
{
    const std::pair<int32_t, int32_t>* found = FindInTempRemapTable(*m_Table, instanceID);
    return found != nullptr ? found->second : instanceID;
}

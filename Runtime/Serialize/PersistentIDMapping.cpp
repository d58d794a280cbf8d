/*
 * Routes reference conversions to one installed mapping that it does not own, and answers null
 * references itself.
 */
#include "Runtime/Serialize/PersistentIDMapping.h"

namespace
{
PersistentIDMapping* s_Mapping = nullptr;
}

void SetPersistentIDMapping(PersistentIDMapping* mapping)
{
    s_Mapping = mapping;
}

PersistentIDMapping* GetPersistentIDMapping()
{
    return s_Mapping;
}

int32_t MapFileIdentifierToInstanceID(int32_t fileID, int64_t pathID)
{
    if (pathID == 0 || s_Mapping == nullptr)
        return 0;
    return s_Mapping->FileIdentifierToInstanceID(fileID, pathID);
}

void MapInstanceIDToFileIdentifier(int32_t instanceID, int32_t& outFileID, int64_t& outPathID)
{
    // Zeroed first, so a null ID or an absent mapping leaves (0, 0) and not stale values.
    outFileID = 0;
    outPathID = 0;
    if (instanceID != 0 && s_Mapping != nullptr)
        s_Mapping->InstanceIDToFileIdentifier(instanceID, outFileID, outPathID);
}

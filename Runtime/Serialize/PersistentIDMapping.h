// How object references in a stream become instance IDs and back when kTransferMapPersistentIDs
// is set. The persistent manager installs its mapping here; without one, references map to null.
#pragma once

#include <cstdint>

class PersistentIDMapping
{
public:
    // Path ID 0, or a file ID the file being read does not know, gives 0.
    virtual int32_t FileIdentifierToInstanceID(int32_t fileID, int64_t pathID) = 0;
    // (0, 0) for instance ID 0 or one without a persistent identity.
    virtual void InstanceIDToFileIdentifier(int32_t instanceID, int32_t& outFileID, int64_t& outPathID) = 0;

protected:
    ~PersistentIDMapping() = default;
};

void SetPersistentIDMapping(PersistentIDMapping* mapping);
PersistentIDMapping* GetPersistentIDMapping();

int32_t MapFileIdentifierToInstanceID(int32_t fileID, int64_t pathID);
void MapInstanceIDToFileIdentifier(int32_t instanceID, int32_t& outFileID, int64_t& outPathID);

// Where a stored object lives: the index of its file in the persistent manager's path list and
// its local ID inside that file.
#pragma once

#include <cstdint>

struct ObjectIdentifier
{
    int32_t serializedFileIndex = -1;
    int64_t localIdentifier = 0;

    bool operator==(const ObjectIdentifier& other) const
    {
        return serializedFileIndex == other.serializedFileIndex && localIdentifier == other.localIdentifier;
    }
};

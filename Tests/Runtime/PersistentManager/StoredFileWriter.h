// Writes small serialized files (format 17, native byte order, no type trees) for the
// persistent-manager tests and benchmarks through the engine's serialized-file writer. Objects
// of the asset class carry an i32 value and one reference (file ID, path ID), written with the
// engine's binary write transfer; objects of other classes carry no data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum : int32_t
{
    kStoredAssetClassID = 322,
};

struct StoredObject
{
    int64_t pathID = 1;
    int32_t classID = kStoredAssetClassID;
    int32_t value = 0;
    int32_t fileID = 0;
    int64_t referencePathID = 0;
};

struct StoredFile
{
    int32_t version = 17;
    std::vector<StoredObject> objects;
    std::vector<std::string> externals;

    std::vector<uint8_t> Build() const;
    bool WriteTo(const std::string& fullPath) const;
    // Writes the file under the test folder; answers its relative name (tests only).
    std::string WriteAs(const std::string& name) const;
};

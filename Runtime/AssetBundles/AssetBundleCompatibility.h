// The three checks that decide whether a loaded bundle may be used, and the registry of the
// lowest class versions a bundle may carry.
#pragma once

#include <bitset>
#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

class AssetBundle;

enum : int32_t
{
    kAssetBundleClassSlots = 327,
};

// Stores (lowest accepted version << 16) + version under the ClassID, replacing an earlier value.
void RegisterClassVersion(int32_t classID, int32_t version, int32_t lowestAccepted);
// The registrations made at start-up: ClassID 48 at version 1, lowest 1.
void RegisterAssetBundleClassVersions();
void ClearClassVersions();

bool CheckRuntimeCompatibility(const AssetBundle& bundle, const core::string& bundleName, core::string& message);
// classesInFile: the ClassIDs of the objects of the bundle's first serialized file.
bool CheckClassVersions(const AssetBundle& bundle, const std::bitset<kAssetBundleClassSlots>& classesInFile,
                        const core::string& bundleName, core::string& message);
bool CheckTypeHashes(const char* serializedFilePath, const core::string& bundleName, core::string& message);

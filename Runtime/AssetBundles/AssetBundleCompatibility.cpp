/*
 * Decides whether a loaded bundle fits the running engine, through three independent checks: its
 * compatibility number, the stored versions of the classes it uses, and the type hashes of a
 * serialized file. Each check clears the message first, then returns true, or fills in the message
 * and returns false at the first mismatch. The class check compares against a process-wide table
 * that has to be registered beforehand; with an empty table it accepts every bundle.
 */
#include "Runtime/AssetBundles/AssetBundleCompatibility.h"

#include <algorithm>
#include <map>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Written only at start-up, read by the loads.
std::map<int32_t, uint32_t>& ClassVersions()
{
    // Constructed on first use, so a registration can't reach the map before it exists.
    static std::map<int32_t, uint32_t> s_Versions;
    return s_Versions;
}

const char kIncompatibleClasses[] = "The AssetBundle '%s' could not be loaded because it contains run-time classes of "
                                    "incompatible version. Rebuild the AssetBundle to fix this error.";

Hash128 ToHash(const uint32_t (&words)[4])
{
    Hash128 hash;
    std::copy(words, words + 4, hash.u32);
    return hash;
}
}

void RegisterClassVersion(int32_t classID, int32_t version, int32_t lowestAccepted)
{
    // Both numbers are cut to 16 bits so that neither spills into the other: version 3 with lowest
    // 2 gives 0x00020003, and shifting right by 16 gives the 2 back.
    ClassVersions()[classID] = (static_cast<uint32_t>(lowestAccepted & 0xFFFF) << 16) | static_cast<uint32_t>(version & 0xFFFF);
}

void RegisterAssetBundleClassVersions()
{
    RegisterClassVersion(48, 1, 1);
}

void ClearClassVersions()
{
    ClassVersions().clear();
}

bool CheckRuntimeCompatibility(const AssetBundle& bundle, const core::string& bundleName, core::string& message)
{
    message.clear();
    if (bundle.m_RuntimeCompatibility != 0)
        return true;
    message = FormatString("The AssetBundle '%s' could not be loaded because it is not compatible with this newer version "
                           "of the Vorna runtime. Rebuild the AssetBundle to fix this error.",
                           bundleName.c_str());
    return false;
}

bool CheckClassVersions(const AssetBundle& bundle, const std::bitset<kAssetBundleClassSlots>& classesInFile,
                        const core::string& bundleName, core::string& message)
{
    message.clear();
    const AssetBundleClassVersions& stored = bundle.m_ClassVersionMap;
    for (const auto& [classID, versions] : ClassVersions())
    {
        // The range is tested before the bitset is asked, because test throws for a position
        // outside 0 to 326. A class the file doesn't contain can't make the bundle fail.
        if (classID < 0 || classID >= kAssetBundleClassSlots || !classesInFile.test(static_cast<size_t>(classID)))
            continue;
        const auto found = std::lower_bound(stored.begin(), stored.end(), classID,
                                            [](const std::pair<int32_t, int32_t>& entry, int32_t id) { return entry.first < id; });
        // A class missing from the bundle's list counts as version 0. With ClassID 48 registered
        // at lowest 1, a file that holds such an object but has no stored version for it is
        // rejected.
        const int32_t bundleVersion = found != stored.end() && found->first == classID ? found->second : 0;
        if (bundleVersion < static_cast<int32_t>(versions >> 16))
        {
            message = FormatString(kIncompatibleClasses, bundleName.c_str()) + " " +
                      FormatString("Incompatible class: %s", GetClassNameByID(classID));
            return false;
        }
    }
    return true;
}

bool CheckTypeHashes(const char* serializedFilePath, const core::string& bundleName, core::string& message)
{
    message.clear();
    SerializedFile* file = GetPersistentManager().GetSerializedFileForPath(serializedFilePath);
    // A file with type trees is accepted without comparing hashes, and so is a path that has no
    // serialized file.
    if (file == nullptr || file->HasTypeTrees())
        return true;
    BuildSettings* settings = TryGetBuildSettings();
    for (const auto& [typeID, type] : file->GetTypes())
    {
        // Script types: a negative type ID or class (older files), a script type index (newer ones).
        const bool script = typeID < 0 || type.classID < 0 || type.scriptTypeIndex >= 0;
        Hash128 expected;
        // Without build settings the expected hash keeps its default value and is still compared.
        if (settings != nullptr)
            expected = script ? settings->GetScriptHash(ToHash(type.scriptHash)) : settings->GetRuntimeClassHash(type.classID);
        const Hash128 stored = ToHash(type.typeHash);
        if (expected.u64[0] == stored.u64[0] && expected.u64[1] == stored.u64[1])
            continue;
        message = script ? FormatString("The AssetBundle '%s' could not be loaded because it references scripts that are not "
                                        "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.",
                                        bundleName.c_str())
                         : FormatString(kIncompatibleClasses, bundleName.c_str());
        return false;
    }
    return true;
}

/*
 * Works out who the application is and how it was installed by reading two files from its bundle
 * folder. The getters take a record that serves as both input and cache: they return a value
 * already in it, and otherwise read the file and store what they find. Identifier and version come
 * from the Info.plist dictionary. The install mode comes from a property list cut out of the
 * provisioning profile, and the installer name depends on that mode.
 */
#include "Platform/Shell/ApplicationIdentity.h"

#include <fstream>
#include <sstream>

#include "Platform/Shell/DeviceFolders.h"
#include "Platform/Shell/PropertyList.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
std::string IdentityBundlePath(const ApplicationIdentityRecord& record)
{
    return record.bundlePath.empty() ? GetBundlePath() : record.bundlePath;
}

bool IdentityReadFile(const std::string& path, std::string& text)
{
    // Binary mode keeps the bytes as stored, which matters because the profile mixes signature
    // data with its text. An empty file still returns true, with empty text.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return true;
}

// The bundle's Info.plist; an empty dictionary (logged when it does not parse) otherwise.
PropertyListValue IdentityInfoPlist(const ApplicationIdentityRecord& record)
{
    return ReadBundleInfoPlist(record.bundlePath);
}

std::string IdentityString(const PropertyListValue& info, const char* key)
{
    const PropertyListValue* value = info.Find(key);
    // A value of another type counts as missing, so callers only need to test for an empty string.
    return value != nullptr && value->type == PropertyListValue::kString ? value->text : std::string();
}
}

PropertyListValue ReadBundleInfoPlist(const std::string& bundlePath)
{
    const std::string path = (bundlePath.empty() ? GetBundlePath() : bundlePath) + "/Info.plist";
    std::string text, error;
    PropertyListValue info;
    if (!IdentityReadFile(path, text))
        return info;
    if (!ParsePropertyList(text, info, error) || info.type != PropertyListValue::kDictionary)
    {
        LogMessage(FormatString("%s is not a property-list dictionary: %s", path.c_str(), error.c_str()).c_str(), 0,
                   __FILE__, __LINE__, kLogModeWarning);
        // By now info may hold a parsed value that is no dictionary, so a fresh one is returned
        // instead.
        return PropertyListValue {};
    }
    return info;
}

ApplicationIdentityRecord& GetApplicationIdentityRecord()
{
    static ApplicationIdentityRecord s_Record;
    return s_Record;
}

std::string GetApplicationIdentifier(ApplicationIdentityRecord& record)
{
    if (record.bundleIdentifier.empty())
        record.bundleIdentifier = IdentityString(IdentityInfoPlist(record), "CFBundleIdentifier");
    return record.bundleIdentifier;
}

std::string GetApplicationVersion(ApplicationIdentityRecord& record)
{
    if (!record.version.empty())
        return record.version;
    const PropertyListValue info = IdentityInfoPlist(record);
    record.version = IdentityString(info, "CFBundleShortVersionString");
    // The fallback also applies when the short version is present but empty or not a string.
    if (record.version.empty())
        record.version = IdentityString(info, "CFBundleVersion");
    return record.version;
}

bool ExtractProvisioningPropertyList(const std::string& profile, std::string& propertyList)
{
    const size_t start = profile.find("<plist");
    if (start == std::string::npos || start == 0)
        return false;
    const size_t end = profile.find("</plist>", start);
    if (end == std::string::npos)
        return false;
    // For "xx<plist>a</plist>yy", start is 2 and end is 10, so substr takes the 8 characters
    // "<plist>a" and the closing tag is appended.
    propertyList = profile.substr(start, end - start) + "</plist>";
    return true;
}

int32_t InstallModeFromProfile(const std::string& profile)
{
    std::string text, error;
    PropertyListValue dictionary;
    if (!ExtractProvisioningPropertyList(profile, text) || !ParsePropertyList(text, dictionary, error))
        return kInstallModeUnknown;
    // Text that parses but holds no entries is a store install, while text that cannot be parsed
    // stays unknown.
    if (dictionary.type != PropertyListValue::kDictionary || dictionary.entries.empty())
        return kInstallModeStore;
    // Tested before the device list, so a profile with both is enterprise.
    if (const PropertyListValue* all = dictionary.Find("ProvisionsAllDevices"); all != nullptr && all->IsTrue())
        return kInstallModeEnterprise;
    const PropertyListValue* devices = dictionary.Find("ProvisionedDevices");
    if (devices == nullptr || devices->elements.empty())
        return kInstallModeStore;
    const PropertyListValue* entitlements = dictionary.Find("Entitlements");
    const PropertyListValue* taskAllow = entitlements != nullptr ? entitlements->Find("get-task-allow") : nullptr;
    return taskAllow != nullptr && taskAllow->IsTrue() ? kInstallModeDevelopment : kInstallModeAdHoc;
}

int32_t GetInstallMode(ApplicationIdentityRecord& record)
{
    // A mode set beforehand wins without any file access. The flag covers the other case, where
    // the profile was tried and the mode stayed unknown.
    if (record.installMode != kInstallModeUnknown || record.installModeRead)
        return record.installMode;
    record.installModeRead = true;
    // The profile is binary-signed text; only its property-list part is read.
    std::string profile;
    if (IdentityReadFile(IdentityBundlePath(record) + "/embedded.mobileprovision", profile))
        record.installMode = InstallModeFromProfile(profile);
    return record.installMode;
}

std::string GetInstallerName(ApplicationIdentityRecord& record)
{
    // The name is tested first, so a preset one never triggers a profile read. Modes other than
    // store leave it empty.
    if (record.installerName.empty() && GetInstallMode(record) == kInstallModeStore)
        record.installerName = "Apple Store";
    return record.installerName;
}

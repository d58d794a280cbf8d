// The application's identity: bundle identifier and version from the bundle's Info.plist, and
// how it was installed, from the bundle's "embedded.mobileprovision". Each is read once per
// record and kept in it.
#pragma once

#include <cstdint>
#include <string>

enum InstallMode : int32_t
{
    kInstallModeUnknown = 0,
    kInstallModeStore = 1,
    kInstallModeDevelopment = 2,
    kInstallModeAdHoc = 3,
    kInstallModeEnterprise = 4,
    kInstallModeEditor = 5,
};

struct ApplicationIdentityRecord
{
    std::string bundleIdentifier;
    std::string version;
    std::string installerName;
    int32_t installMode = kInstallModeUnknown;
    // The profile is read once per record, whatever it yielded.
    bool installModeRead = false;
    // The folder its files are read from; the process's bundle folder when empty.
    std::string bundlePath;
};

struct PropertyListValue;
// The Info.plist of the bundle folder (the process's when empty); an empty value when there is
// none, logged when it is no property-list dictionary.
PropertyListValue ReadBundleInfoPlist(const std::string& bundlePath);

// The process's record.
ApplicationIdentityRecord& GetApplicationIdentityRecord();

// "CFBundleIdentifier" of the bundle's Info.plist (empty without one).
std::string GetApplicationIdentifier(ApplicationIdentityRecord& record);
// "CFBundleShortVersionString", or "CFBundleVersion" when that is missing.
std::string GetApplicationVersion(ApplicationIdentityRecord& record);
// From the provisioning profile: 0 without a readable one, 4 when it provisions all devices,
// 2 or 3 when it lists devices (with or without the get-task-allow entitlement), else 1.
int32_t GetInstallMode(ApplicationIdentityRecord& record);
// The stored installer name; "Apple Store" for a store install without one.
std::string GetInstallerName(ApplicationIdentityRecord& record);

// The profile's property-list text: from the first "<plist" (something must precede it) up to
// the next "</plist>", which is put back; false when either is missing.
bool ExtractProvisioningPropertyList(const std::string& profile, std::string& propertyList);
// The install mode of a profile's text (0 when it yields no property list).
int32_t InstallModeFromProfile(const std::string& profile);

#include "Platform/Shell/DeviceServices.h"

#include <fontconfig/fontconfig.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <strings.h>
#include <sys/xattr.h>

#include <cstdio>
#include <fstream>
#include <mutex>

#include "Platform/Shell/DeviceFolders.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
const char* const kNoBackupAttribute = "user.com.apple.MobileBackup";

bool DeviceIdentifierWellFormed(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

std::string DeviceNewIdentifier()
{
    uint8_t bytes[16] = {};
    if (RAND_bytes(bytes, sizeof(bytes)) != 1)
        return std::string();
    bytes[6] = (uint8_t)((bytes[6] & 0x0F) | 0x40);
    bytes[8] = (uint8_t)((bytes[8] & 0x3F) | 0x80);
    char text[37];
    snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
             bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
             bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

std::string DeviceIdentifierFile(const char* name)
{
    const std::string library = GetLibraryPath();
    return library.empty() ? std::string() : library + "/" + name;
}

std::string DeviceFontString(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    return FcPatternGetString(pattern, object, 0, &value) == FcResultMatch && value != nullptr
               ? std::string((const char*)value)
               : std::string();
}
}

bool ComputeMD5(const void* data, size_t length, uint8_t digest[16])
{
    unsigned int size = 16;
    return EVP_Digest(data, length, digest, &size, EVP_md5(), nullptr) == 1 && size == 16;
}

std::string LoadOrCreateInstallIdentifier(const std::string& path)
{
    if (path.empty())
        return std::string();
    std::string stored;
    if (std::ifstream file(path); file && std::getline(file, stored) && DeviceIdentifierWellFormed(stored))
        return stored;
    const std::string created = DeviceNewIdentifier();
    const std::string temporary = path + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << created << '\n';
    out.close();
    if (created.empty() || !out || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        LogMessage(FormatString("Could not store the install identifier in %s", path.c_str()).c_str(), 0, __FILE__,
                   __LINE__, kLogModeWarning);
        return std::string();
    }
    return created;
}

const std::string& GetVendorIdentifier()
{
    static const std::string s_Vendor = LoadOrCreateInstallIdentifier(DeviceIdentifierFile("VendorIdentifier"));
    return s_Vendor;
}

const std::string& GetDeviceIdentifier()
{
    return GetVendorIdentifier();
}

bool IsAdvertisingTrackingEnabled()
{
    static const bool s_Tracking = HasCommandLineArgument("advertising-tracking");
    return s_Tracking;
}

std::string GetAdvertisingIdentifier()
{
    if (!IsAdvertisingTrackingEnabled())
        return std::string();
    static const std::string s_Advertising =
        LoadOrCreateInstallIdentifier(DeviceIdentifierFile("AdvertisingIdentifier"));
    return s_Advertising;
}

bool FillAdvertisingInfo(AdvertisingRecord& record)
{
    record.identifier = GetAdvertisingIdentifier();
    record.trackingEnabled = IsAdvertisingTrackingEnabled();
    return true;
}

bool SetNoBackupAttribute(const char* path, bool exclude)
{
    if (exclude)
    {
        const uint8_t one = 1;
        return setxattr(path, kNoBackupAttribute, &one, 1, 0) == 0;
    }
    return removexattr(path, kNoBackupAttribute) == 0;
}

bool SetFileNoBackupByFlags(const char* path, uint32_t mask, uint32_t values)
{
    const uint32_t kBackupFlags = 1u | 8u;
    if ((mask & kBackupFlags) == 0)
        return true;
    if ((mask & 8u) != 0 || (values & kBackupFlags) != 0)
        return SetNoBackupAttribute(path, (values & kBackupFlags) != 0);
    return true;
}

OSFontRecord FindOSFontFile(const char* familyName, bool bold, bool italic)
{
    OSFontRecord record;
    if (familyName == nullptr || familyName[0] == '\0')
        return record;
    static std::mutex s_FontMutex;
    std::lock_guard<std::mutex> lock(s_FontMutex);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)familyName);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return record;
    // The family is the one mandatory attribute: a substitute of another family is no match.
    const std::string family = DeviceFontString(match, FC_FAMILY);
    if (result == FcResultMatch && strcasecmp(family.c_str(), familyName) == 0)
    {
        record.filePath = DeviceFontString(match, FC_FILE);
        record.familyName = family;
        record.fontName = DeviceFontString(match, FC_FULLNAME);
        record.styleName = DeviceFontString(match, FC_STYLE);
        int weight = 0, slant = 0;
        record.bold = FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch && weight >= FC_WEIGHT_BOLD;
        record.italic = FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch && slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return record;
}

const char* const* GetOSFallbackFontNames()
{
    static const char* const kNames[] = {"Hiragino Kaku Gothic ProN", "Heiti TC", "Heiti SC", "Apple SD Gothic Neo",
                                         ".Sukhumvit Set UI", "AppleGothic", "Noto Sans Yi", "Helvetica",
                                         "Helvetica Neue", "Arial Hebrew", "Kohinoor Devanagari", "Kohinoor Bangla",
                                         "Kohinoor Telugu", "Lao Sangam MN", ".LastResort", nullptr};
    return kNames;
}

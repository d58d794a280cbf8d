// Device services the engine calls: the MD5 digest, the vendor and advertising identifiers,
// the backup-exclusion attribute of files and the installed fonts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// RFC 1321 digest of the bytes; true.
bool ComputeMD5(const void* data, size_t length, uint8_t digest[16]);

// Identifiers are random per install (a version-4 UUID text kept in the library folder), never
// derived from the hardware. The advertising one is empty unless tracking is on (off unless
// -advertising-tracking is given).
const std::string& GetVendorIdentifier();
const std::string& GetDeviceIdentifier();
bool IsAdvertisingTrackingEnabled();
std::string GetAdvertisingIdentifier();
struct AdvertisingRecord
{
    std::string identifier;
    bool trackingEnabled;
};
bool FillAdvertisingInfo(AdvertisingRecord& record);
// The identifier stored in the file, or a new one written there (an unreadable or malformed
// file is replaced); empty when the file cannot be written.
std::string LoadOrCreateInstallIdentifier(const std::string& path);

// The file's backup-exclusion attribute ("user.com.apple.MobileBackup", one byte 1): set when
// exclude, removed otherwise; false when that failed.
bool SetNoBackupAttribute(const char* path, bool exclude);
// The file-flag setter's follow-up: only flags 1 and 8 touch the attribute.
bool SetFileNoBackupByFlags(const char* path, uint32_t mask, uint32_t values);

// An installed font of the family with the style; every field empty (and both flags false) when
// no installed family has that name (a family the font library substitutes is not found).
struct OSFontRecord
{
    std::string fontName;
    std::string familyName;
    std::string styleName;
    std::string filePath;
    bool bold = false;
    bool italic = false;
};
OSFontRecord FindOSFontFile(const char* familyName, bool bold, bool italic);
// The family names tried for missing glyphs, in order; the list ends with a null.
const char* const* GetOSFallbackFontNames();

// The device's answers: the generation and density tables, language tags and codes from the
// environment, identity from an Info.plist, install modes from profile fixtures, property lists
// that refuse entities, the backup attribute, identifiers kept per install, MD5 and fonts.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/xattr.h>

#include <filesystem>
#include <fstream>

#include "Platform/Shell/ApplicationIdentity.h"
#include "Platform/Shell/DeviceFolders.h"
#include "Platform/Shell/DeviceInfo.h"
#include "Platform/Shell/DeviceServices.h"
#include "Platform/Shell/DiskSpace.h"
#include "Platform/Shell/PropertyList.h"

namespace
{
// A temporary folder that lasts as long as the object, so each test works on files of its own and
// removes them even when an ASSERT ends it early.
class DeviceFolder
{
public:
    DeviceFolder()
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/vorna-device-XXXXXX";
        m_Path = mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~DeviceFolder()
    {
        std::error_code ignored;
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program.
        std::filesystem::remove_all(m_Path, ignored);
    }
    std::string Write(const char* name, const std::string& text) const
    {
        const std::string path = m_Path + "/" + name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when the path is returned. Existing content is replaced.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

TEST(DeviceAnswers, GenerationAndDensityTables)
{
    struct Case
    {
        const char* model;
        int32_t generation;
        float dpi;
    };
    // The density is looked up from the generation, not from the model, so each row checks two
    // steps. Models without an entry fall back by family: iPhone99,1 gives 10001, iPad6,9 gives
    // 10002 and iPod9,9 gives 10003, each with a usable density, while a name outside the three
    // families gives 0 and no density. iPhone7,21 shares 21 with iPhone7,2, but iPad6,12 has its
    // own 34.
    const Case cases[] = {
        {"iPhone2,1", 3, 163.0f},   {"iPhone3,3", 8, 326.0f},   {"iPhone5,2", 13, 326.0f},  {"iPhone5,3", 17, 326.0f},
        {"iPhone6,1", 18, 326.0f},  {"iPhone7,2", 21, 326.0f},  {"iPhone7,21", 21, 326.0f}, {"iPhone7,1", 22, 401.0f},
        {"iPhone8,2", 26, 401.0f},  {"iPhone8,4", 29, 326.0f},  {"iPhone9,3", 31, 326.0f},  {"iPhone9,4", 32, 401.0f},
        {"iPod4,1", 9, 326.0f},     {"iPod5,1", 14, 326.0f},    {"iPod7,1", 33, 326.0f},    {"iPad2,5", 15, 163.0f},
        {"iPad2,4", 10, 132.0f},    {"iPad3,4", 16, 264.0f},    {"iPad3,1", 12, 264.0f},    {"iPad4,7", 23, 326.0f},
        {"iPad4,1", 19, 264.0f},    {"iPad4,4", 20, 326.0f},    {"iPad5,2", 28, 326.0f},    {"iPad5,3", 24, 264.0f},
        {"iPad5,0", 10002, 264.0f}, {"iPad6,7", 27, 264.0f},    {"iPad6,4", 30, 264.0f},    {"iPad6,12", 34, 264.0f},
        {"iPad6,9", 10002, 264.0f}, {"iPhone99,1", 10001, 326.0f}, {"iPod9,9", 10003, 326.0f}, {"Pixel", 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.generation, DeviceGenerationForModel(c.model)) << c.model;
        EXPECT_EQ(c.dpi, ScreenDPIForGeneration(c.generation)) << c.model;
    }
    // Numbers without a table entry answer 0, including 9999, which lies just below the fallback
    // generations.
    for (int32_t g : {0, 1, 2, 4, 7, 35, 9999})
        EXPECT_EQ(0.0f, ScreenDPIForGeneration(g)) << g;
    // Without -device-model: the default model, as the GLES device expects.
    EXPECT_EQ("iPhone6,1", GetDeviceModel());
    EXPECT_TRUE(IsIPhone());
    EXPECT_GT(GetCPUCount(), 0);
    EXPECT_GT(GetPhysicalMemoryMB(), 0);
    EXPECT_FALSE(GetSystemName().empty());
    EXPECT_EQ(GetSystemName() + " " + GetSystemVersion(), GetOperatingSystemDescription());
    const double first = GetPlatformTimeSeconds();
    // Two quick readings may be equal, so the check is only that time does not run backwards.
    EXPECT_LE(first, GetPlatformTimeSeconds());
}

TEST(DeviceAnswers, LanguageFromTheEnvironment)
{
    struct Case
    {
        const char* language;
        const char* all;
        const char* lang;
        const char* tag;
        int32_t code;
    };
    // LANGUAGE wins over LC_ALL, and LC_ALL over LANG; an empty LANGUAGE is passed over. From the
    // chosen value the first entry before a colon is taken, anything from "." or "@" on is cut,
    // and underscores become hyphens: "pt_BR.UTF-8" gives "pt-BR". "C" and "POSIX" name no
    // language and give an empty tag, whose code 42 is also the answer for "yue".
    const Case cases[] = {
        {nullptr, nullptr, "pt_BR.UTF-8", "pt-BR", 28},
        {"zh_Hant_HK:en", nullptr, "C", "zh-Hant-HK", 41},
        {nullptr, "zh_Hans", "de_DE", "zh-Hans", 40},
        {nullptr, nullptr, "yue", "yue", 42},
        {nullptr, nullptr, "sr_RS@latin", "sr-RS", 31},
        {nullptr, "POSIX", "C", "", 42},
        {"", nullptr, "nb_NO.UTF-8", "nb-NO", 26},
    };
    const char* const names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // The environment belongs to the whole process, so it is put back for later tests. The values
    // are copied because a pointer from getenv may not outlive a change, and had tells an unset
    // variable from an empty one.
    std::string saved[4];
    bool had[4];
    for (int i = 0; i < 4; ++i)
    {
        const char* value = getenv(names[i]);
        had[i] = value != nullptr;
        saved[i] = had[i] ? value : "";
    }
    for (const Case& c : cases)
    {
        // Same order as names. LC_MESSAGES is unset in each case, so a value from the machine
        // running the test cannot get in.
        const char* values[] = {c.language, c.all, nullptr, c.lang};
        for (int i = 0; i < 4; ++i)
            values[i] != nullptr ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(c.tag, PreferredLanguageFromEnvironment()) << c.lang;
        EXPECT_EQ(c.code, SystemLanguageCodeForLanguage(PreferredLanguageFromEnvironment())) << c.lang;
    }
    // The checks above are EXPECTs, so a failed one still lets the loop finish and this restoring
    // run.
    for (int i = 0; i < 4; ++i)
        had[i] ? setenv(names[i], saved[i].c_str(), 1) : unsetenv(names[i]);
}

TEST(DeviceAnswers, PropertyListsAreDataWithoutEntityExpansion)
{
    PropertyListValue value;
    std::string error;
    // A DOCTYPE that only names an external identifier is accepted. The built-in &amp; and the
    // numeric &#x41;, which is "A", are decoded; it is declared entities that are refused.
    const std::string good = "<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC \"-//x//y\" \"z\">\n<plist version=\"1.0\">"
                             "<dict><key>Name</key><string>A &amp; B &#x41;</string><key>N</key><integer>-3</integer>"
                             "<key>R</key><real>2.5</real><key>On</key><true/><key>List</key><array><string/>"
                             "<false/></array></dict></plist>";
    ASSERT_TRUE(ParsePropertyList(good, value, error)) << error;
    EXPECT_EQ("A & B A", value.Find("Name")->text);
    EXPECT_EQ(-3, value.Find("N")->integer);
    EXPECT_EQ(2.5, value.Find("R")->real);
    EXPECT_TRUE(value.Find("On")->IsTrue());
    // An empty string and a false value both count as elements.
    EXPECT_EQ(2u, value.Find("List")->elements.size());
    // A declared entity is never expanded: the document is refused.
    const std::string declared = "<!DOCTYPE plist [<!ENTITY big \"xxxxxxxx\">]><plist><string>&big;</string></plist>";
    EXPECT_FALSE(ParsePropertyList(declared, value, error));
    // The hundred arrays are never closed, so the text has to be refused whether the depth or the
    // missing ends are noticed first.
    std::string deep = "<plist>";
    for (int i = 0; i < 100; ++i)
        deep += "<array>";
    EXPECT_FALSE(ParsePropertyList(deep, value, error));
    // In turn: no document, a key without a value, an integer that is no number, a string that is
    // never closed, and a dictionary entry that does not begin with a key.
    for (const char* bad : {"", "<plist><dict><key>a</key></dict></plist>", "<plist><integer>x</integer></plist>",
                            "<plist><string>%s%n</plist>", "<plist><dict><string>k</string></dict></plist>"})
        EXPECT_FALSE(ParsePropertyList(bad, value, error)) << bad;
}

TEST(DeviceAnswers, IdentityFromTheBundlesInfoPlist)
{
    DeviceFolder bundle;
    ApplicationIdentityRecord record;
    record.bundlePath = bundle.Path();
    // The folder has no Info.plist yet. The same record finds the identifier once the file exists,
    // so an empty answer must not be stored as final.
    EXPECT_EQ("", GetApplicationIdentifier(record));
    bundle.Write("Info.plist", "<plist><dict><key>CFBundleIdentifier</key><string>com.vorna.bmx</string>"
                               "<key>CFBundleVersion</key><string>42</string></dict></plist>");
    EXPECT_EQ("com.vorna.bmx", GetApplicationIdentifier(record));
    // The bundle version stands in for a missing short version; a stored version is kept.
    EXPECT_EQ("42", GetApplicationVersion(record));
    bundle.Write("Info.plist", "<plist><dict><key>CFBundleShortVersionString</key><string>1.6</string></dict></plist>");
    EXPECT_EQ("42", GetApplicationVersion(record));
    // A record keeps the version it first found, so the rewritten file shows only through a new
    // one. Here the short version is present and is used.
    ApplicationIdentityRecord fresh;
    fresh.bundlePath = bundle.Path();
    EXPECT_EQ("1.6", GetApplicationVersion(fresh));
}

TEST(DeviceAnswers, InstallModeFromProfileFixtures)
{
    // Bytes that are not XML stand before the list, as in a signed profile, so the reader has to
    // search for where the list starts.
    const std::string head = "\x30\x82signed<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    const std::string tail = "</dict></plist>\x00\x01signature";
    const std::string devices = "<key>ProvisionedDevices</key><array><string>abc</string></array>";
    struct Case
    {
        std::string profile;
        int32_t mode;
    };
    // The order of the checks matters: the all-devices flag wins even when a device list is
    // present. With a device list, get-task-allow decides between development and ad hoc, and a
    // missing entitlement counts as false. An absent or empty device list means the store.
    const Case cases[] = {
        {head + "<key>ProvisionsAllDevices</key><true/>" + devices + tail, kInstallModeEnterprise},
        {head + devices + "<key>Entitlements</key><dict><key>get-task-allow</key><true/></dict>" + tail,
         kInstallModeDevelopment},
        {head + devices + "<key>Entitlements</key><dict><key>get-task-allow</key><false/></dict>" + tail,
         kInstallModeAdHoc},
        {head + devices + tail, kInstallModeAdHoc},
        {head + "<key>Name</key><string>x</string>" + tail, kInstallModeStore},
        {head + "<key>ProvisionedDevices</key><array/>" + tail, kInstallModeStore},
        // Nothing before "<plist", no end, or a broken list: no readable profile.
        {"<plist><dict></dict></plist>", kInstallModeUnknown},
        {head + devices, kInstallModeUnknown},
        {head + "<key>x</key>" + tail, kInstallModeUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mode, InstallModeFromProfile(c.profile)) << c.profile;

    DeviceFolder bundle;
    ApplicationIdentityRecord record;
    record.bundlePath = bundle.Path();
    // Without a profile in the bundle the mode is unknown and the installer has no name.
    EXPECT_EQ(kInstallModeUnknown, GetInstallMode(record));
    EXPECT_EQ("", GetInstallerName(record));
    bundle.Write("embedded.mobileprovision", head + "<key>Name</key><string>x</string>" + tail);
    // A separate record is used, since the first has already been asked and may hold on to its
    // answer.
    ApplicationIdentityRecord store;
    store.bundlePath = bundle.Path();
    EXPECT_EQ(kInstallModeStore, GetInstallMode(store));
    EXPECT_EQ("Apple Store", GetInstallerName(store));
}

TEST(DeviceAnswers, BackupAttributeFollowsTheFlags)
{
    DeviceFolder folder;
    const std::string file = folder.Write("save.dat", "x");
    auto excluded = [&]() {
        uint8_t value = 0;
        // Needs exactly one byte with the value 1: a longer value would not fit the buffer and
        // getxattr would fail. The folder must be on a file system that supports user attributes.
        return getxattr(file.c_str(), "user.com.apple.MobileBackup", &value, 1) == 1 && value == 1;
    };
    ASSERT_TRUE(SetNoBackupAttribute(file.c_str(), true));
    EXPECT_TRUE(excluded());
    // Clearing only flag 1 leaves the attribute alone.
    EXPECT_TRUE(SetFileNoBackupByFlags(file.c_str(), 1, 0));
    EXPECT_TRUE(excluded());
    // The second argument picks the flags to change and the third gives their new values. Clearing
    // flag 8 removes the attribute, unlike clearing flag 1 above.
    EXPECT_TRUE(SetFileNoBackupByFlags(file.c_str(), 8, 0));
    EXPECT_FALSE(excluded());
    // The attribute is already gone at this point, and clearing flag 2 must still report success.
    // Setting flag 1 then brings it back.
    EXPECT_TRUE(SetFileNoBackupByFlags(file.c_str(), 2, 0));
    EXPECT_TRUE(SetFileNoBackupByFlags(file.c_str(), 1, 1));
    EXPECT_TRUE(excluded());
    EXPECT_FALSE(SetNoBackupAttribute((folder.Path() + "/missing").c_str(), true));
}

TEST(DeviceAnswers, IdentifiersAreRandomPerInstallAndKept)
{
    DeviceFolder folder;
    const std::string path = folder.Path() + "/VendorIdentifier";
    const std::string first = LoadOrCreateInstallIdentifier(path);
    ASSERT_EQ(36u, first.size());
    // The text is 32 hex digits and four hyphens. Index 14 follows groups of 8 and 4 and their
    // hyphens, and holds the UUID version; 4 is the random kind.
    EXPECT_EQ('4', first[14]);
    EXPECT_EQ(first, LoadOrCreateInstallIdentifier(path));
    // A malformed file is replaced by a new identifier.
    folder.Write("VendorIdentifier", "%s%s\n");
    const std::string replaced = LoadOrCreateInstallIdentifier(path);
    EXPECT_EQ(36u, replaced.size());
    EXPECT_NE(first, replaced);
    // The parent folder is not created, and an identifier that cannot be stored is not handed out,
    // since the next call would give a different one.
    EXPECT_EQ("", LoadOrCreateInstallIdentifier(folder.Path() + "/missing/id"));
    // Tracking is off by default: no advertising identifier.
    AdvertisingRecord record {"stale", true};
    // The call succeeds even though there is no identifier. The record starts with stale values so
    // that leaving either field untouched would show.
    EXPECT_TRUE(FillAdvertisingInfo(record));
    EXPECT_FALSE(record.trackingEnabled);
    EXPECT_EQ("", record.identifier);
}

// A fresh user folder whose parents are missing too is made whole, so the preferences have a
// library folder; a file in the way leaves that folder, and the ones inside it, empty.
TEST(DeviceAnswers, DeviceFoldersAreMadeWithTheirMissingParents)
{
    DeviceFolder folder;
    // Neither "home" nor ".config" exists yet, so creating just the last folder would fail.
    const std::string documents = folder.Path() + "/home/.config/vorna3d";
    const DeviceFolderSet made = MakeDeviceFolders(documents);
    EXPECT_EQ(documents, made.documents);
    EXPECT_EQ(documents + "/Library", made.library);
    EXPECT_EQ(documents + "/Caches", made.caches);
    EXPECT_TRUE(std::filesystem::is_directory(made.library));
    EXPECT_TRUE(std::filesystem::is_directory(made.caches));
    EXPECT_EQ(documents + "/Library", MakeDeviceFolders(documents).library) << "existing folders are kept";

    folder.Write("file", "not a folder");
    const DeviceFolderSet blocked = MakeDeviceFolders(folder.Path() + "/file/vorna3d");
    EXPECT_EQ("", blocked.documents);
    EXPECT_EQ("", blocked.library);
    EXPECT_EQ("", blocked.caches);
    // An empty path gives an empty answer, not folders at the root or in the working directory.
    EXPECT_EQ("", MakeDeviceFolders("").documents);
}

TEST(DeviceAnswers, MD5AndFonts)
{
    struct Case
    {
        const char* text;
        const char* hex;
    };
    for (const Case& c : {Case{"", "d41d8cd98f00b204e9800998ecf8427e"}, Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                          Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"}})
    {
        uint8_t digest[16] = {};
        ASSERT_TRUE(ComputeMD5(c.text, strlen(c.text), digest));
        // Holds 32 hex digits and a terminator. Each snprintf writes two digits and a terminator,
        // which the next overwrites; the last one, at index 32, stays and ends the text.
        char hex[33];
        for (int i = 0; i < 16; ++i)
            snprintf(hex + 2 * i, 3, "%02x", digest[i]);
        EXPECT_STREQ(c.hex, hex) << c.text;
    }
    // A family that is not installed is not found, even though the font library substitutes one.
    const OSFontRecord missing = FindOSFontFile("No Such Family Vorna", false, false);
    EXPECT_TRUE(missing.filePath.empty());
    EXPECT_TRUE(missing.familyName.empty());
    const OSFontRecord dejavu = FindOSFontFile("DejaVu Sans", true, false);
    // The font may not be installed on the machine, so its record is checked only when it was
    // found.
    if (!dejavu.familyName.empty())
    {
        EXPECT_TRUE(dejavu.bold);
        EXPECT_FALSE(dejavu.filePath.empty());
    }
    const char* const* names = GetOSFallbackFontNames();
    int count = 0;
    // The list ends with a null pointer, which is not part of the 15.
    while (names[count] != nullptr)
        ++count;
    EXPECT_EQ(15, count);
}
}

TEST(DeviceAnswers, DiskSpaceOfTheDocumentsVolumeInWholeMegabytes)
{
    const std::filesystem::space_info volume = std::filesystem::space(GetDocumentsPath());
    // The casts keep the low 32 bits of the megabyte count and read them as a signed number, the
    // same narrowing that the chosen sizes below check.
    EXPECT_EQ(int32_t(uint32_t(volume.capacity >> 20)), GetFreeDiskSpace(true));
    // Other programs write beside the test: the free space may move a little.
    EXPECT_NEAR(double(volume.available >> 20), double(GetFreeDiskSpace(false)), 64.0);
    // The arithmetic on volumes of chosen sizes: blocks of a fragment size.
    struct Case
    {
        const char* name;
        uint64_t blocks, available, fragment;
        int32_t total, free;
    };
    // Bytes are divided by 1,048,576 and rounded down. 62,500,000 blocks of 1024 give 61035.16, so
    // 61035; 255 blocks of 4096 are 1,044,480 bytes, just short of one. In the last row the total
    // is 2^32 + 5, which keeps 5, and the free space is 2^32 - 1, whose low bits read as -1, the
    // same number that an unreadable volume gives.
    const Case cases[] = {
        {"64,000,000,000 bytes", 62500000, 62500000, 1024, 61035, 61035},
        {"free space under 1 MiB answers 0", 1000, 255, 4096, 3, 0},
        {"an empty volume", 0, 0, 4096, 0, 0},
        // 2^52 bytes is 2^32 MiB: only the low 32 bits are kept.
        {"sizes past 32 bits of megabytes keep the low bits", (uint64_t(1) << 40) + 5 * 256, (uint64_t(1) << 40) - 256, 4096, 5, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The reader is shared by the whole process and refers to c, so it must be replaced before
        // anything asks for disk space after the loop.
        SetDiskStatReaderForTests([&c](const std::string& path, struct statvfs& stat) {
            EXPECT_EQ(GetDocumentsPath(), path);
            stat.f_blocks = fsblkcnt_t(c.blocks);
            stat.f_bavail = fsblkcnt_t(c.available);
            // Both block counts are in units of f_frsize. f_bsize is not filled in, so the result
            // must not depend on it.
            stat.f_frsize = c.fragment;
            return true;
        });
        EXPECT_EQ(c.total, GetFreeDiskSpace(true));
        EXPECT_EQ(c.free, GetFreeDiskSpace(false));
    }
    // A volume that cannot be read (a missing documents folder) answers -1 for both.
    SetDiskStatReaderForTests([](const std::string& path, struct statvfs& stat) { return statvfs((path + "/missing/folder").c_str(), &stat) == 0; });
    EXPECT_EQ(-1, GetFreeDiskSpace(true));
    EXPECT_EQ(-1, GetFreeDiskSpace(false));
    // Null brings back the real reader, which the last line confirms by getting the true capacity
    // again. Left out, later callers would keep receiving -1.
    SetDiskStatReaderForTests(nullptr);
    EXPECT_EQ(int32_t(uint32_t(volume.capacity >> 20)), GetFreeDiskSpace(true));
}

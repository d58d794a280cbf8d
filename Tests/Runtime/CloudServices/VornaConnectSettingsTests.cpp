// The connect settings: their stored form with the three nested settings, defaults and reset,
// older data read with missing fields kept, and the installation's cloud user id from the
// preferences, an older client's file or a new random id.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/CloudServices/VornaConnectSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Tests/Runtime/CloudServices/CloudServicesTestSupport.h"

namespace
{
// Settings stored before analytics had a start-up switch and a purchasing test mode.
struct OldAnalytics
{
    static const char* GetTypeString() { return "VornaAnalyticsSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Transfer(testMode, "m_TestMode");
        transfer.Align();
        transfer.Transfer(eventUrl, "m_TestEventUrl");
    }
    bool enabled = true;
    bool testMode = true;
    core::string eventUrl = "http://127.0.0.1:9/events";
};

struct OldConnectSettings
{
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(testMode, "m_TestMode");
        transfer.Align();
        transfer.Transfer(analytics, "VornaAnalyticsSettings");
    }
    bool testMode = true;
    OldAnalytics analytics;
};

class VornaConnectSettingsTest : public CloudFolderTest
{
protected:
    void SetUp() override
    {
        CloudFolderTest::SetUp();
        const char* home = getenv("HOME");
        m_SavedHome = home != nullptr ? home : "";
        setenv("HOME", m_Folder.c_str(), 1);
        SetPlayerPreferenceStore(&m_Preferences);
        m_Player.m_CloudProjectId = "project-7";
        SetManagerInContext(kPlayerSettingsSlot, &m_Player);
    }
    void TearDown() override
    {
        SetManagerInContext(kPlayerSettingsSlot, nullptr);
        SetPlayerPreferenceStore(nullptr);
        setenv("HOME", m_SavedHome.c_str(), 1);
        CloudFolderTest::TearDown();
    }
    void WriteLegacyValues(const char* folder, const std::string& content)
    {
        const std::string path = std::string(GetPersistentDataPath().c_str()) + "/Vorna/project-7/" + folder;
        std::filesystem::create_directories(path);
        WriteFile(path + "/values", content);
    }

    std::string m_SavedHome;
    InMemoryPlayerPreferenceStore m_Preferences;
    PlayerSettings m_Player {kMemManager, kCreateObjectDefault};
    VornaConnectSettings m_Settings {kMemManager, kCreateObjectDefault};
};

TEST_F(VornaConnectSettingsTest, TheStoredFormNamesTheNestedSettingsByTypeAndRoundTrips)
{
    TypeTree tree(kMemTypeTree);
    TypeTreeBuildTransfer build(tree, 0);
    m_Settings.TransferGenerateTypeTree(build);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("Base", root.GetName());
    EXPECT_STREQ("VornaConnectSettings", root.GetTypeName());
    std::vector<std::string> names;
    for (TypeTreeIterator child = root.FirstChild(); !child.IsNull(); child = child.NextSibling())
        names.push_back(std::string(child.GetName()) + ":" + child.GetTypeName());
    EXPECT_EQ((std::vector<std::string> {"m_Enabled:bool", "m_TestMode:bool", "m_TestEventUrl:string",
                                         "m_TestConfigUrl:string", "CrashReportingSettings:CrashReportingSettings",
                                         "VornaPurchasingSettings:VornaPurchasingSettings",
                                         "VornaAnalyticsSettings:VornaAnalyticsSettings"}),
              names);
    EXPECT_FALSE(root.FindChildByName("VornaAnalyticsSettings.m_InitializeOnStartup").IsNull());

    m_Settings.m_TestMode = true;
    m_Settings.m_TestEventUrl = "http://127.0.0.1:1/e";
    m_Settings.m_TestConfigUrl = "http://127.0.0.1:1/c";
    m_Settings.m_CrashReporting.m_EventUrl = "http://127.0.0.1:1/crash";
    m_Settings.m_CrashReporting.m_Enabled = true;
    m_Settings.m_Purchasing.m_TestMode = true;
    m_Settings.m_Analytics.m_InitializeOnStartup = false;
    m_Settings.m_Analytics.m_TestConfigUrl = "http://127.0.0.1:1/ac";
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(m_Settings, bytes, 0);
    VornaConnectSettings read(kMemManager, kCreateObjectDefault);
    ReadObjectFromMemory(read, bytes, 0);
    EXPECT_TRUE(read.m_TestMode);
    EXPECT_EQ("http://127.0.0.1:1/e", read.m_TestEventUrl);
    EXPECT_EQ("http://127.0.0.1:1/c", read.m_TestConfigUrl);
    EXPECT_EQ("http://127.0.0.1:1/crash", read.m_CrashReporting.m_EventUrl);
    EXPECT_TRUE(read.m_CrashReporting.m_Enabled);
    EXPECT_FALSE(read.m_Purchasing.m_Enabled);
    EXPECT_TRUE(read.m_Purchasing.m_TestMode);
    EXPECT_FALSE(read.m_Analytics.m_InitializeOnStartup);
    EXPECT_EQ("http://127.0.0.1:1/ac", read.m_Analytics.m_TestConfigUrl);
}

TEST_F(VornaConnectSettingsTest, OlderDataKeepsTheMissingFieldsAndResetRestoresTheSwitchesButNotTheEndpoints)
{
    OldConnectSettings old;
    TypeTree tree(kMemTypeTree);
    TypeTreeBuildTransfer build(tree, 0);
    build.TransferRoot(old, "VornaConnectSettings");
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    write.TransferRoot(old, "VornaConnectSettings");
    write.GetWriter().CompleteWriting();
    MemoryCacheReader source(bytes);
    ConvertingReadTransfer read;
    read.SetupReadTypeTree(tree.Root(), 0, bytes.size(), 0, kMemTempAlloc);
    read.GetReader().InitRead(source, 0, bytes.size());
    m_Settings.m_CrashReporting.m_EventUrl = "kept";
    m_Settings.TransferSafeRead(read);

    EXPECT_TRUE(m_Settings.m_TestMode);
    EXPECT_TRUE(m_Settings.m_Analytics.m_Enabled);
    EXPECT_TRUE(m_Settings.m_Analytics.m_TestMode);
    EXPECT_TRUE(m_Settings.m_Analytics.m_InitializeOnStartup);
    EXPECT_EQ("http://127.0.0.1:9/events", m_Settings.m_Analytics.m_TestEventUrl);
    EXPECT_EQ("kept", m_Settings.m_CrashReporting.m_EventUrl);

    m_Settings.m_Enabled = true;
    m_Settings.m_CrashReporting.m_Enabled = true;
    m_Settings.m_Purchasing.m_Enabled = m_Settings.m_Purchasing.m_TestMode = true;
    m_Settings.m_Analytics.m_InitializeOnStartup = false;
    m_Settings.Reset();
    EXPECT_FALSE(m_Settings.m_Enabled);
    EXPECT_FALSE(m_Settings.m_CrashReporting.m_Enabled);
    EXPECT_FALSE(m_Settings.m_Purchasing.m_Enabled);
    EXPECT_FALSE(m_Settings.m_Purchasing.m_TestMode);
    EXPECT_FALSE(m_Settings.m_Analytics.m_Enabled);
    EXPECT_TRUE(m_Settings.m_Analytics.m_InitializeOnStartup);
    EXPECT_FALSE(m_Settings.m_Analytics.m_TestMode);
    EXPECT_EQ("kept", m_Settings.m_CrashReporting.m_EventUrl);
    EXPECT_EQ("http://127.0.0.1:9/events", m_Settings.m_Analytics.m_TestEventUrl);
    ASSERT_EQ(3u, m_Settings.m_NestedSettings.size());
    EXPECT_EQ(&m_Settings.m_CrashReporting, m_Settings.m_NestedSettings[0]);
    EXPECT_EQ(&m_Settings.m_Analytics, m_Settings.m_NestedSettings[2]);
}

TEST_F(VornaConnectSettingsTest, AnOlderClientsUserIdIsReadFromTheFirstFolderThenTheSecond)
{
    struct Case
    {
        const char* folder;
        std::string content;
        std::string expected;
    };
    const Case cases[] = {
        {"Analytics", R"({"appid":"x","userid":"abc","other":1})", "abc"},
        {"Analytics", R"({"userid":"abc)", ""},
        {"Analytics", R"({"user":"abc"})", ""},
        {"Analytics", "", ""},
        {"Cloud/Analytics", R"({"userid":"second"})", "second"},
        {nullptr, "", ""},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove_all(std::string(GetPersistentDataPath().c_str()) + "/Vorna");
        if (c.folder != nullptr)
            WriteLegacyValues(c.folder, c.content);
        EXPECT_EQ(c.expected, ReadLegacyCloudUserId()) << (c.folder != nullptr ? c.folder : "none") << " " << c.content;
    }
    // The first folder wins when both hold a file.
    WriteLegacyValues("Analytics", R"({"userid":"first"})");
    EXPECT_EQ("first", ReadLegacyCloudUserId());
}

TEST_F(VornaConnectSettingsTest, TheCloudUserIdComesFromThePreferenceTheLegacyFileOrIsMadeOnce)
{
    // A stored id is used as it is.
    m_Preferences.SetString("vorna.cloud_userid", "0123456789abcdef0123456789abcdef");
    EXPECT_EQ("0123456789abcdef0123456789abcdef", m_Settings.GetCloudUserId());

    // 32 zeros count as missing: the older client's id replaces them.
    VornaConnectSettings second(kMemManager, kCreateObjectDefault);
    m_Preferences.SetString("vorna.cloud_userid", "00000000000000000000000000000000");
    WriteLegacyValues("Analytics", R"({"userid":"legacy-id"})");
    EXPECT_EQ("legacy-id", second.GetCloudUserId());
    EXPECT_EQ("legacy-id", m_Preferences.GetString("vorna.cloud_userid", ""));
    EXPECT_EQ(0, m_Preferences.GetSyncCount());

    // Without either a new id of 32 lower-case hex digits is made, stored and flushed, then kept.
    std::filesystem::remove_all(std::string(GetPersistentDataPath().c_str()) + "/Vorna");
    m_Preferences.DeleteKey("vorna.cloud_userid");
    VornaConnectSettings third(kMemManager, kCreateObjectDefault);
    const std::string made = third.GetCloudUserId().c_str();
    ASSERT_EQ(32u, made.size());
    EXPECT_EQ(std::string::npos, made.find_first_not_of("0123456789abcdef"));
    EXPECT_NE("00000000000000000000000000000000", made);
    EXPECT_EQ(made, m_Preferences.GetString("vorna.cloud_userid", "").c_str());
    EXPECT_EQ(1, m_Preferences.GetSyncCount());
    m_Preferences.DeleteKey("vorna.cloud_userid");
    EXPECT_EQ(made, third.GetCloudUserId().c_str());
}
} // namespace

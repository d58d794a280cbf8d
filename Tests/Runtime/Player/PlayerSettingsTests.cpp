/*
 * Checks how the player settings are stored, repaired and put to use. Most storage tests go
 * through RoundTrip, which writes one settings object, reads it into a second and writes that
 * again to compare the bytes; data with former field names takes a converting read instead. The
 * other tests call the settings object and the colour space functions directly. Graphics answers
 * come from hooks over variables that the tests share, so the awake test sets its counter and
 * device flag first. After each test the hooks and the manager slot are cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Collects log messages while it is in scope. The callback is registered with this object's
// address, so the destructor must remove the same pair. The list is built before the registration
// and destroyed after the removal, so no message can reach it outside its life.
class LogRecorder
{
public:
    LogRecorder() { RegisterLogMessageCallback(&Record, this); }
    ~LogRecorder() { UnregisterLogMessageCallback(&Record, this); }
    std::vector<std::string> messages;

private:
    // The log hands the registered pointer back as const. Casting that away is valid because the
    // recorder itself is not const.
    static void Record(const void* self, const char* message, const char*, LogType, bool)
    {
        static_cast<LogRecorder*>(const_cast<void*>(self))->messages.push_back(message);
    }
};

// Keeps the log's stack-trace modes as they were.
class StackTraceModes
{
public:
    StackTraceModes()
    {
        for (int32_t type = 0; type < kStackTraceTableSize; ++type)
            m_Saved[type] = GetLogStackTraceMode(LogType(type));
    }
    ~StackTraceModes()
    {
        for (int32_t type = 0; type < kStackTraceTableSize; ++type)
            SetLogStackTraceMode(LogType(type), m_Saved[type]);
    }

private:
    StackTraceLogType m_Saved[kStackTraceTableSize];
};

class PlayerSettingsTest : public testing::Test
{
protected:
    // The settings in the slot are a member of the fixture, so the slot is emptied without
    // deleting anything. Left in place, it would point at a destroyed object once the test is
    // over.
    void TearDown() override
    {
        SetPlayerSettingsGraphicsHooks(nullptr);
        SetManagerInContext(kPlayerSettingsSlot, nullptr);
    }
    // Into m_Read, which starts with fields the stored data must replace.
    PlayerSettings& RoundTrip(PlayerSettings& source)
    {
        // The target is reset and two of its fields are emptied first, so values it already had
        // cannot hide a field that the read skips. The second write must give the same bytes,
        // which also covers fields no test names. The result is m_Read itself, so the next call
        // overwrites it.
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToMemory(source, bytes, 0);
        PlayerSettings& read = m_Read;
        read.Reset();
        read.m_StackTraceTypes.clear();
        read.m_BundleIdentifier.clear();
        ReadObjectFromMemory(read, bytes, 0);
        dynamic_array<uint8_t> again(kMemTempAlloc);
        WriteObjectToMemory(read, again, 0);
        EXPECT_TRUE(std::vector<uint8_t>(bytes.begin(), bytes.end()) == std::vector<uint8_t>(again.begin(), again.end()));
        return read;
    }

    PlayerSettings m_Settings{kMemManager, kCreateObjectDefault};
    PlayerSettings m_Read{kMemManager, kCreateObjectDefault};
};

// Old stored settings: renamed fields under their former names.
struct OldPlayerSettings
{
    core::string bundle = "com.example.bmx";
    core::string version = "2.4";
    int32_t webWidth = 800;
    int32_t webHeight = 450;
    bool statistics = false;
    // The same function describes the type tree and writes the bytes, so the two agree. The names
    // are the former ones, by which the converting read has to find the values. The align after
    // the lone bool pads the stream before the strings.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(webWidth, "defaultWebScreenWidth");
        transfer.Transfer(webHeight, "defaultWebScreenHeight");
        transfer.Transfer(statistics, "enableHWStatistics");
        transfer.Align();
        transfer.Transfer(bundle, "iPhoneBundleIdentifier");
        transfer.Transfer(version, "iPhoneBundleVersion");
    }
};

bool s_HasDevice = false;
int s_CursorCalls = 0;
// A marker that is not null and is not dereferenced. A null found here later must have been passed
// in by the cursor hook.
Object* s_Cursor = reinterpret_cast<Object*>(1);
Vector2f s_Hotspot;
// The functions capture nothing and reach the tests through the variables above. Whether there is
// a device can be switched, while the second answer is a constant true, the one the colour space
// test depends on.
const PlayerSettingsGraphicsHooks s_Hooks = {
    [] { return s_HasDevice; },
    [] { return true; },
    [](Object* texture, const Vector2f& hotspot) {
        ++s_CursorCalls;
        s_Cursor = texture;
        s_Hotspot = hotspot;
    },
};

// Adding 1000 makes a remapped ID easy to tell from an untouched one: 2 becomes 1002. The seen
// list keeps the order of the visits.
class CountingFunctor : public GenerateIDFunctor
{
public:
    int32_t Remap(int32_t instanceID, uint32_t) override
    {
        seen.push_back(instanceID);
        return instanceID + 1000;
    }
    std::vector<int32_t> seen;
};
}

// Nothing is changed before the write, so these are the values a new settings object starts with,
// after a pass through storage.
TEST_F(PlayerSettingsTest, DefaultsSurviveTheBinaryRoundTrip)
{
    PlayerSettings& read = RoundTrip(m_Settings);
    EXPECT_EQ(4, read.m_DefaultScreenOrientation);
    EXPECT_EQ(2, read.m_TargetDevice);
    EXPECT_EQ(60, read.m_AccelerometerFrequency);
    EXPECT_TRUE(read.m_ReservedFlag);
    EXPECT_EQ(1024, read.m_DefaultScreenWidth);
    EXPECT_EQ(600, read.m_DefaultScreenHeightWeb);
    // RoundTrip emptied this list before the read, so the six ones come from the stored data. The
    // same goes for the bundle identifier below.
    EXPECT_EQ(std::vector<int32_t>(6, 1), read.m_StackTraceTypes);
    EXPECT_EQ(-1, read.m_TizenShowActivityIndicatorOnLoading);
    EXPECT_TRUE(read.m_SubmitAnalytics);
    EXPECT_TRUE(read.m_AllowFullscreenSwitch);
    EXPECT_EQ(2, read.m_MacFullscreenMode);
    EXPECT_EQ(1, read.m_XboxOneLoggingLevel);
    EXPECT_TRUE(read.m_N3DSEnableSharedListOpt);
    EXPECT_TRUE(read.m_PSP2AcquireBGM);
    EXPECT_EQ(1, read.m_WiiUGamePadMSAA);
    for (bool flag : read.m_SupportedAspectRatios.flags)
        EXPECT_TRUE(flag);
    EXPECT_EQ("com.Company.ProductName", read.m_BundleIdentifier);
    EXPECT_EQ("1.0", read.m_BundleVersion);
}

// Gives fields of different types values that are not their defaults, so one that is skipped in
// writing or reading shows up.
TEST_F(PlayerSettingsTest, ChangedFieldsRoundTrip)
{
    // Uses the top bit, as does the 0xFFFFFFFF below, so the value would not survive a signed or
    // narrower field unchanged.
    m_Settings.m_ProductGUID.data[2] = 0xDEADBEEF;
    m_Settings.m_CompanyName = "Vorna";
    m_Settings.m_ProductName = "BMX";
    m_Settings.m_DefaultCursor.SetInstanceID(42);
    m_Settings.m_CursorHotspot = Vector2f(3.0f, 4.5f);
    m_Settings.m_StackTraceTypes = {0, 1, 2, 0, 1, 2};
    m_Settings.m_XboxSpeechDB = 0xFFFFFFFFu;
    // Flags 0 and 3 are cleared and flag 2 is left set, so flags stored in the wrong order would
    // be noticed.
    m_Settings.m_SupportedAspectRatios.flags[0] = false;
    m_Settings.m_SupportedAspectRatios.flags[3] = false;
    m_Settings.m_PreloadedAssets = {PPtr<Object>(2), PPtr<Object>(4)};
    m_Settings.m_CloudEnabled = true;
    m_Settings.m_OrganizationId = "org";
    PlayerSettings& read = RoundTrip(m_Settings);
    EXPECT_EQ(0xDEADBEEF, read.m_ProductGUID.data[2]);
    EXPECT_EQ("BMX", read.m_ProductName);
    EXPECT_EQ(42, read.m_DefaultCursor.GetInstanceID());
    EXPECT_EQ(Vector2f(3.0f, 4.5f), read.m_CursorHotspot);
    EXPECT_EQ(m_Settings.m_StackTraceTypes, read.m_StackTraceTypes);
    EXPECT_EQ(0xFFFFFFFFu, read.m_XboxSpeechDB);
    EXPECT_FALSE(read.m_SupportedAspectRatios.flags[0]);
    EXPECT_TRUE(read.m_SupportedAspectRatios.flags[2]);
    EXPECT_FALSE(read.m_SupportedAspectRatios.flags[3]);
    ASSERT_EQ(2u, read.m_PreloadedAssets.size());
    EXPECT_EQ(4, read.m_PreloadedAssets[1].GetInstanceID());
    EXPECT_TRUE(read.m_CloudEnabled);
    EXPECT_EQ("org", read.m_OrganizationId);
}

// The stored names and types are what later reads match against, so renaming a field in code must
// not change them here unnoticed.
TEST_F(PlayerSettingsTest, TypeTreeNamesTypesAndFlags)
{
    TypeTree tree(kMemTypeTree);
    TypeTreeBuildTransfer build(tree, 0);
    m_Settings.TransferGenerateTypeTree(build);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("Base", root.GetName());
    EXPECT_STREQ("PlayerSettings", root.GetTypeName());
    EXPECT_EQ(8, root.GetNode().m_Version);
    EXPECT_STREQ("GUID", root.FindChildByName("productGUID").GetTypeName());
    // The path steps into a nested field: the part after the dot is looked up inside the GUID.
    EXPECT_FALSE(root.FindChildByName("productGUID.data[3]").IsNull());
    EXPECT_STREQ("PPtr<Texture2D>", root.FindChildByName("defaultCursor").GetTypeName());
    EXPECT_STREQ("PPtr<Texture2D>", root.FindChildByName("ps3SplashScreen").GetTypeName());
    const TypeTreeIterator hotspot = root.FindChildByName("cursorHotspot");
    EXPECT_STREQ("Vector2f", hotspot.GetTypeName());
    EXPECT_NE(0u, hotspot.GetNode().m_MetaFlag & 0x200000);
    EXPECT_STREQ("vector", root.FindChildByName("m_StackTraceTypes").GetTypeName());
    EXPECT_STREQ("PPtr<Object>", root.FindChildByName("preloadedAssets.Array.data").GetTypeName());
    const TypeTreeIterator ratios = root.FindChildByName("m_SupportedAspectRatios");
    EXPECT_STREQ("AspectRatios", ratios.GetTypeName());
    std::vector<std::string> names;
    for (TypeTreeIterator child = ratios.FirstChild(); !child.IsNull(); child = child.NextSibling())
        names.push_back(child.GetName());
    // The children are listed in the order in which they are stored, so this fixes the order of
    // the flags as well as their names.
    EXPECT_EQ((std::vector<std::string>{"4:3", "5:4", "16:10", "16:9", "Others"}), names);
    EXPECT_STREQ("Override IPod Music", root.FindChildByName("Override IPod Music").GetName());
    EXPECT_FALSE(root.FindChildByName("cloudEnabled").IsNull());
}

// Each row stores raw values and repairs them after the read. Rendering path 7 becomes 3 and -2
// becomes 0; colour space 5 becomes 1 and -1 becomes 0; the third row is in range and stays.
TEST_F(PlayerSettingsTest, ConsistencyClampsAndResizes)
{
    const struct
    {
        int32_t renderingPath;
        int32_t colorSpace;
        size_t stackTraces;
        int32_t expectedPath;
        int32_t expectedSpace;
    } cases[] = {{7, 5, 4, 3, 1}, {-2, -1, 8, 0, 0}, {2, 1, 0, 2, 1}};
    for (const auto& c : cases)
    {
        m_Settings.m_RenderingPath = c.renderingPath;
        m_Settings.m_ActiveColorSpace = c.colorSpace;
        m_Settings.m_StackTraceTypes.assign(c.stackTraces, 2);
        PlayerSettings& read = RoundTrip(m_Settings);
        read.CheckConsistency();
        EXPECT_EQ(c.expectedPath, read.m_RenderingPath);
        EXPECT_EQ(c.expectedSpace, read.m_ActiveColorSpace);
        // The list ends with six entries whatever was stored. Four stored 2s give 2, 2, 2, 2, 1,
        // 1; eight are cut to six; an empty list becomes six 1s.
        ASSERT_EQ(6u, read.m_StackTraceTypes.size());
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(i < c.stackTraces ? 2 : 1, read.m_StackTraceTypes[i]) << i;
    }
}

// Zero is replaced inside the transfer, so writing changes the source object too. Other values
// such as 3 pass unchanged.
TEST_F(PlayerSettingsTest, MacFullscreenModeZeroBecomesOne)
{
    m_Settings.m_MacFullscreenMode = 0;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(m_Settings, bytes, 0);
    // Writing itself goes through the same rule.
    EXPECT_EQ(1, m_Settings.m_MacFullscreenMode);
    m_Settings.m_MacFullscreenMode = 3;
    EXPECT_EQ(3, RoundTrip(m_Settings).m_MacFullscreenMode);
}

TEST_F(PlayerSettingsTest, OldFieldNamesReadThroughTheConvertingRead)
{
    OldPlayerSettings old;
    TypeTree tree(kMemTypeTree);
    TypeTreeBuildTransfer build(tree, 0);
    // The tree and the data are made from the same object under the same root name, so the tree
    // describes exactly the bytes written below.
    build.TransferRoot(old, "PlayerSettings");
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    write.TransferRoot(old, "PlayerSettings");
    // Finishes the writer before the size of the buffer is used to set up the read.
    write.GetWriter().CompleteWriting();

    MemoryCacheReader source(bytes);
    ConvertingReadTransfer read;
    read.SetupReadTypeTree(tree.Root(), 0, bytes.size(), 0, kMemTempAlloc);
    read.GetReader().InitRead(source, 0, bytes.size());
    // The old data has no such field, so the 1 expected at the end comes from the rule that runs
    // during the read and not from a stored value.
    m_Settings.m_MacFullscreenMode = 0;
    m_Settings.TransferSafeRead(read);

    EXPECT_EQ("com.example.bmx", m_Settings.m_BundleIdentifier);
    EXPECT_EQ("2.4", m_Settings.m_BundleVersion);
    EXPECT_EQ(800, m_Settings.m_DefaultScreenWidthWeb);
    EXPECT_EQ(450, m_Settings.m_DefaultScreenHeightWeb);
    EXPECT_FALSE(m_Settings.m_SubmitAnalytics);
    // Fields the old data lacks keep their values; the fullscreen rule still runs.
    EXPECT_EQ(1024, m_Settings.m_DefaultScreenWidth);
    EXPECT_EQ(1, m_Settings.m_MacFullscreenMode);
}

// Each reference gets its own ID, so the list shows which ones were visited and in what order. The
// asset list adds one visit per entry. The new IDs must also be written back into the settings, or
// the references would still name the old objects.
TEST_F(PlayerSettingsTest, ReferenceVisitSeesTheFourKindsOfReference)
{
    m_Settings.m_DefaultCursor.SetInstanceID(2);
    m_Settings.m_VirtualRealitySplashScreen.SetInstanceID(4);
    m_Settings.m_PS3SplashScreen.SetInstanceID(6);
    m_Settings.m_PreloadedAssets = {PPtr<Object>(8), PPtr<Object>(10)};
    CountingFunctor functor;
    ReferenceRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    m_Settings.TransferRemapReferences(remap);
    EXPECT_EQ((std::vector<int32_t>{2, 4, 6, 8, 10}), functor.seen);
    EXPECT_EQ(1002, m_Settings.m_DefaultCursor.GetInstanceID());
    EXPECT_EQ(1010, m_Settings.m_PreloadedAssets[1].GetInstanceID());
}

TEST_F(PlayerSettingsTest, OrientationQueries)
{
    // Turns off one direction, so the two true answers show that each orientation is looked up by
    // its own flag.
    m_Settings.m_AllowedAutorotateToLandscapeLeft = false;
    EXPECT_TRUE(m_Settings.IsOrientationAllowed(kPortrait));
    EXPECT_TRUE(m_Settings.IsOrientationAllowed(kLandscapeRight));
    EXPECT_FALSE(m_Settings.IsOrientationAllowed(kLandscapeLeft));
    // Starts recording after the valid queries, so the two messages belong to the values 4 and -1,
    // which are refused on both sides of the range.
    LogRecorder log;
    EXPECT_FALSE(m_Settings.IsOrientationAllowed(4));
    EXPECT_FALSE(m_Settings.IsOrientationAllowed(-1));
    ASSERT_EQ(2u, log.messages.size());
    EXPECT_EQ("orientation out of range", log.messages[0]);
}

TEST_F(PlayerSettingsTest, ActiveColorSpaceAndItsCache)
{
    // The cache is global and may hold anything from earlier, so its value is noted instead of
    // assumed. Without settings in the slot the query answers -1 and must leave the cache alone.
    const int32_t cached = GetCachedActiveColorSpace();
    EXPECT_EQ(-1, GetActiveColorSpace());
    EXPECT_EQ(cached, GetCachedActiveColorSpace());
    EXPECT_FALSE(GetPlayerSettingsByteField());

    // The setting asks for 1 from here to the end. Just the hooks change, so the answers 0 and
    // then 1 show that the graphics side has the last word. Each query also updates the cache.
    m_Settings.m_ActiveColorSpace = 1;
    SetManagerInContext(kPlayerSettingsSlot, &m_Settings);
    EXPECT_EQ(&m_Settings, TryGetPlayerSettings());
    // Without a device reporting sRGB: gamma.
    EXPECT_EQ(0, GetActiveColorSpace());
    EXPECT_EQ(0, GetCachedActiveColorSpace());
    SetPlayerSettingsGraphicsHooks(&s_Hooks);
    EXPECT_EQ(1, GetActiveColorSpace());
    EXPECT_EQ(1, GetCachedActiveColorSpace());
    EXPECT_TRUE(GetPlayerSettingsByteField());
}

// Awake does two things: it copies the stored stack trace modes into the log, and under some
// conditions it sets the cursor. Three calls with different arguments and device states tell them
// apart.
TEST_F(PlayerSettingsTest, AwakeSetsStackTraceModesAndTheCursor)
{
    // The awake calls overwrite the log's global modes, so they are saved here and put back when
    // the test ends.
    StackTraceModes keep;
    SetPlayerSettingsGraphicsHooks(&s_Hooks);
    s_CursorCalls = 0;
    m_Settings.m_CursorHotspot = Vector2f(1.0f, 2.0f);

    // Alternating values make each log type's mode depend on its own entry: even types get 0, odd
    // types 2.
    m_Settings.m_StackTraceTypes = {0, 2, 0, 2, 0, 2};
    s_HasDevice = false;
    m_Settings.AwakeFromLoad(1);
    // The modes are applied even though there is no device and no cursor is set.
    EXPECT_EQ(0, s_CursorCalls);
    for (int32_t type = 0; type < 6; ++type)
        EXPECT_EQ(type % 2 == 0 ? 0 : 2, GetLogStackTraceMode(LogType(type))) << type;

    // A list short of six (awake before the consistency check) defaults the rest to 1.
    m_Settings.m_StackTraceTypes = {2, 2};
    s_HasDevice = true;
    m_Settings.AwakeFromLoad(0);
    EXPECT_EQ(0, s_CursorCalls);
    EXPECT_EQ(2, GetLogStackTraceMode(LogType(1)));
    // Type 2 had mode 0 and type 5 had mode 2 from the first call, so a 1 here shows that missing
    // entries are overwritten and not left as they were.
    EXPECT_EQ(1, GetLogStackTraceMode(LogType(2)));
    EXPECT_EQ(1, GetLogStackTraceMode(LogType(5)));

    // With the device present, argument 0 above set no cursor, while 2 sets it once and passes the
    // stored hotspot along.
    m_Settings.AwakeFromLoad(2);
    EXPECT_EQ(1, s_CursorCalls);
    EXPECT_EQ(nullptr, s_Cursor);  // no cursor stored
    EXPECT_EQ(Vector2f(1.0f, 2.0f), s_Hotspot);
}

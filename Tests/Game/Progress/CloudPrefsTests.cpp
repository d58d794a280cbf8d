/*
 * Checks that CloudPrefs writes a value to both the cloud mirror and the plain preferences but
 * reads it back from the mirror alone. The fixture points both stores at places of its own, so
 * every case starts from an empty mirror.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Game/Progress/CloudPrefs.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Platform/Shell/PlayerPrefs.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "Tests/Game/TestPreferences.h"

namespace
{
Managed::Ref<System::String> CloudKey(const char* text)
{
    return System::String::New(text);
}

// The mirror in a folder of the case's own; an in-memory store for the plain preferences.
class CloudPrefsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The file name has to agree with the one MirrorPath builds.
        ASSERT_TRUE(m_Preferences.Open("vorna-cloud", "CloudMirror.vprefs"));
    }
    void TearDown() override
    {
        m_Preferences.Close();
    }
    std::string MirrorPath() const { return m_Preferences.Folder() + "/CloudMirror.vprefs"; }

    TestPreferences m_Preferences;
};

TEST_F(CloudPrefsTest, SettingWritesBothStoresAndReadingAsksTheMirrorOnly)
{
    CloudPrefs::SetInt(CloudKey("lvl_1_2").Get(), 3);
    EXPECT_EQ(3, GetCloudMirrorFileStore().GetInt("lvl_1_2", 0));
    EXPECT_EQ(3, VornaEngine::PlayerPrefs::GetInt(CloudKey("lvl_1_2").Get(), 0));
    EXPECT_EQ(3, CloudPrefs::GetInt(CloudKey("lvl_1_2").Get()));
    // A plain preference alone is not progress; the default is never used.
    VornaEngine::PlayerPrefs::SetIntChecked(CloudKey("lvl_1_3").Get(), 5);
    EXPECT_EQ(0, CloudPrefs::GetInt(CloudKey("lvl_1_3").Get()));
    EXPECT_EQ(0, CloudPrefs::GetIntWithDefault(CloudKey("absent").Get(), 42));
    // Clears both stores entirely, including lvl_1_3, which was never in the mirror.
    CloudPrefs::DeleteAll();
    EXPECT_EQ(0, CloudPrefs::GetInt(CloudKey("lvl_1_2").Get()));
    EXPECT_FALSE(VornaEngine::PlayerPrefs::HasKey(CloudKey("lvl_1_2").Get()));
    EXPECT_FALSE(VornaEngine::PlayerPrefs::HasKey(CloudKey("lvl_1_3").Get()));
}

TEST_F(CloudPrefsTest, ALaterRunReadsWhatTheSaveWrote)
{
    CloudPrefs::SetInt(CloudKey("lvl_2_1").Get(), 119);
    // The shell's save writes the preferences and the mirror together.
    ASSERT_TRUE(PlayerPrefsSync());
    ASSERT_TRUE(std::filesystem::exists(MirrorPath()));
    // Setting the same path again makes the store read the file afresh, which stands in for a new
    // run of the game.
    GetCloudMirrorFileStore().SetFilePath(MirrorPath());
    EXPECT_EQ(119, CloudPrefs::GetInt(CloudKey("lvl_2_1").Get()));
}
}

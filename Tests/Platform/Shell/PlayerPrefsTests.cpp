// The preferences file: values keep their kind through a write and a reload, a read of another
// kind answers the default, "@" names the same key as "_", and a write that fails is reported
// once and kept for the next sync.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "Platform/Shell/KeyValueFileStore.h"
#include "Platform/Shell/PlayerPrefs.h"

namespace
{
class PlayerPrefsFile : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vorna-prefs-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
        m_Previous = GetPlayerPrefsFilePath();
        SetPlayerPrefsFilePath(m_Folder + "/prefs");
    }
    void TearDown() override
    {
        SetPlayerPrefsFilePath(m_Previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
    void Reload() { SetPlayerPrefsFilePath(m_Folder + "/prefs"); }

    std::string m_Folder;
    std::string m_Previous;
};

TEST_F(PlayerPrefsFile, TypedValuesSurviveAWriteAndAReload)
{
    PlayerPrefsSetInt("score", -42);
    PlayerPrefsSetFloat("volume", 0.1f);
    PlayerPrefsSetDouble("precise", 0.1);
    PlayerPrefsSetBool("tutorial", true);
    PlayerPrefsSetString("name", "Rider One\n\tback\\slash");
    PlayerPrefsSetString("empty", "");
    // Every character the reader splits words at (a vertical tab or form feed was once cut off).
    PlayerPrefsSetString("spaces\v", " \v\f\r\t\n");
    PlayerPrefsSetInt("user@home", 7);
    ASSERT_TRUE(PlayerPrefsSync());
    Reload();
    struct Case
    {
        const char* key;
        int32_t asInt;
        float asFloat;
        const char* asString;
    };
    const Case cases[] = {
        {"score", -42, -1.0f, "none"},
        {"volume", -1, 0.1f, "none"},
        // A double reads as a float; a bool reads as an int; neither as the other kinds.
        {"precise", -1, 0.1f, "none"},
        {"tutorial", 1, -1.0f, "none"},
        {"name", -1, -1.0f, "Rider One\n\tback\\slash"},
        {"empty", -1, -1.0f, ""},
        {"spaces\v", -1, -1.0f, " \v\f\r\t\n"},
        {"user_home", 7, -1.0f, "none"},
        {"user@home", 7, -1.0f, "none"},
        {"missing", -1, -1.0f, "none"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.asInt, PlayerPrefsGetInt(c.key, -1)) << c.key;
        EXPECT_EQ(c.asFloat, PlayerPrefsGetFloat(c.key, -1.0f)) << c.key;
        EXPECT_EQ(c.asString, PlayerPrefsGetString(c.key, "none")) << c.key;
        EXPECT_EQ(std::string(c.key) != "missing", PlayerPrefsHasKey(c.key)) << c.key;
    }
    PlayerPrefsDeleteKey("score");
    EXPECT_FALSE(PlayerPrefsHasKey("score"));
    PlayerPrefsDeleteAll();
    ASSERT_TRUE(PlayerPrefsSync());
    Reload();
    EXPECT_FALSE(PlayerPrefsHasKey("name"));
}

TEST_F(PlayerPrefsFile, BadLinesAreSkippedAndTheRestIsRead)
{
    std::ofstream(m_Folder + "/prefs") << "i good 5\nq odd 1\ni broken x\nb flag 2\ns bad\\q x\nf ratio 0.5\n";
    EXPECT_EQ(5, PlayerPrefsGetInt("good", 0));
    EXPECT_EQ(0.5f, PlayerPrefsGetFloat("ratio", 0.0f));
    EXPECT_FALSE(PlayerPrefsHasKey("broken"));
    EXPECT_FALSE(PlayerPrefsHasKey("flag"));
    EXPECT_FALSE(PlayerPrefsHasKey("odd"));
}

TEST_F(PlayerPrefsFile, AFailedWriteKeepsTheValuesForTheNextSync)
{
    const std::string blocked = m_Folder + "/blocked";
    ASSERT_EQ(0, mkdir(blocked.c_str(), 0700));
    SetPlayerPrefsFilePath(blocked + "/missing/prefs");
    PlayerPrefsSetInt("kept", 3);
    EXPECT_FALSE(PlayerPrefsSync());
    EXPECT_FALSE(PlayerPrefsSync());
    EXPECT_EQ(3, PlayerPrefsGetInt("kept", 0));
    // Once the folder exists the same values are written.
    ASSERT_EQ(0, mkdir((blocked + "/missing").c_str(), 0700));
    EXPECT_TRUE(PlayerPrefsSync());
    SetPlayerPrefsFilePath(blocked + "/missing/prefs");
    EXPECT_EQ(3, PlayerPrefsGetInt("kept", 0));
    // No temporary file is left behind.
    EXPECT_FALSE(std::filesystem::exists(blocked + "/missing/prefs.tmp"));
}
}

namespace
{
// The cloud mirror is a store of its own beside the preferences: its values never show in the
// preferences, a torn or foreign line in its file is skipped, and a reload reads what a sync wrote.
TEST_F(PlayerPrefsFile, TheCloudMirrorIsASecondStoreBesideThePreferences)
{
    KeyValueFileStore& mirror = GetCloudMirrorFileStore();
    const std::string previous = mirror.GetFilePath();
    const std::string path = m_Folder + "/mirror";
    std::ofstream(path) << "i lvl_1_1 3\ni torn\nx what 1\ni lvl_1_2 notanumber\n";
    mirror.SetFilePath(path);
    EXPECT_EQ(3, mirror.GetInt("lvl_1_1", 0));
    EXPECT_FALSE(mirror.HasKey("torn"));
    EXPECT_FALSE(mirror.HasKey("lvl_1_2"));
    EXPECT_TRUE(mirror.SetInt("lvl_2_1", 99));
    EXPECT_FALSE(PlayerPrefsHasKey("lvl_2_1"));
    PlayerPrefsSetInt("lvl_3_1", 5);
    EXPECT_FALSE(mirror.HasKey("lvl_3_1"));
    ASSERT_TRUE(mirror.Sync());
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(m_Folder), std::filesystem::directory_iterator()))
        << "the save left its temporary beside the store";
    mirror.SetFilePath(path);
    EXPECT_EQ(99, mirror.GetInt("lvl_2_1", 0));
    EXPECT_EQ(3, mirror.GetInt("lvl_1_1", 0));
    mirror.DeleteAll();
    ASSERT_TRUE(mirror.Sync());
    mirror.SetFilePath(path);
    EXPECT_FALSE(mirror.HasKey("lvl_2_1"));
    mirror.SetFilePath(previous);
}

// Two processes of the game (or test programs sharing a home) saving the same store at once: each
// save writes a temporary of its own, so neither renames the other's away and fails.
TEST_F(PlayerPrefsFile, TwoStoresSavingTheSameFileAtOnceBothSucceed)
{
    const std::string path = m_Folder + "/shared";
    std::atomic<int> failures{0};
    auto saveMany = [&](int32_t value) {
        KeyValueFileStore store("shared", "shared store");
        store.SetFilePath(path);
        for (int32_t i = 0; i < 200; ++i)
        {
            store.SetInt("value", value * 1000 + i);
            if (!store.Sync())
                ++failures;
        }
    };
    std::thread first(saveMany, 1);
    std::thread second(saveMany, 2);
    first.join();
    second.join();
    EXPECT_EQ(0, failures.load());
    KeyValueFileStore reader("shared", "shared store");
    reader.SetFilePath(path);
    const int32_t saved = reader.GetInt("value", 0);
    EXPECT_TRUE(saved == 1199 || saved == 2199) << saved;
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(m_Folder), std::filesystem::directory_iterator()));
}
}

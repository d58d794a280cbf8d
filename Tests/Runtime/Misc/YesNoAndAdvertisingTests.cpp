/*
 * Checks two small services of the player. Booleans are kept in the preferences as the words "yes"
 * and "no", and the fixture moves the preferences to a file of its own so that stored values of
 * the user are not touched. The advertising ID request reports to a listener, and the recording
 * listener counts its calls and keeps the last answer.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "Platform/Shell/PlayerPrefs.h"
#include "Runtime/Misc/AdvertisingIdRequest.h"
#include "Runtime/Misc/YesNoPreferences.h"

namespace
{
// The preferences in a file of the test's own, the previous file given back afterwards.
class YesNoPreferencesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = GetPlayerPrefsFilePath();
        // The process ID keeps test programs that run at the same time out of each other's file.
        m_Path = "/tmp/vorna-yesno-" + std::to_string(getpid()) + ".vprefs";
        SetPlayerPrefsFilePath(m_Path);
    }
    void TearDown() override
    {
        // The order matters: the deletion has to happen while the path still points at the test's
        // file, or it would empty the previous preferences.
        PlayerPrefsDeleteAll();
        std::remove(m_Path.c_str());
        SetPlayerPrefsFilePath(m_Previous);
    }
    std::string m_Previous;
    std::string m_Path;
};

struct RecordingListener : AdvertisingIdListener
{
    void OnAdvertisingId(const core::string& identifier, bool trackingEnabled, const core::string& error) override
    {
        ++calls;
        lastIdentifier = identifier.c_str();
        lastTracking = trackingEnabled;
        lastError = error.c_str();
    }
    // The starting values differ from the answer the test expects, so a listener that was not
    // called cannot pass.
    int calls = 0;
    std::string lastIdentifier = "unset";
    bool lastTracking = true;
    std::string lastError = "unset";
};
}

TEST_F(YesNoPreferencesTest, OnlyLowerCaseYesAndNoOverrideTheDefault)
{
    EXPECT_TRUE(YesNoToBool("missing", true));
    EXPECT_FALSE(YesNoToBool("missing", false));
    const struct
    {
        const char* stored;
        bool withDefaultTrue;
        bool withDefaultFalse;
    } cases[] = {{"yes", true, true}, {"no", false, false}, {"Yes", true, false}, {"NO", true, false}, {"", true, false}};
    // Each word is read with both defaults. Equal results show that the word decided, and
    // differing ones, as for "Yes" and "NO", that the default did.
    for (const auto& c : cases)
    {
        PlayerPrefsSetString("switch", c.stored);
        EXPECT_EQ(c.withDefaultTrue, YesNoToBool("switch", true)) << c.stored;
        EXPECT_EQ(c.withDefaultFalse, YesNoToBool("switch", false)) << c.stored;
    }
    BoolToYesNo("switch", true);
    EXPECT_EQ("yes", PlayerPrefsGetString("switch", ""));
    BoolToYesNo("switch", false);
    EXPECT_EQ("no", PlayerPrefsGetString("switch", ""));
    EXPECT_FALSE(YesNoToBool("switch", true));
}

TEST(AdvertisingIdRequest, EachRequestReachesItsOwnListenerOnceWithTrackingOff)
{
    RecordingListener first, second;
    EXPECT_TRUE(GetAdvertisingIdRequest().Request(first));
    EXPECT_TRUE(GetAdvertisingIdRequest().Request(second));
    // Nothing waits between the requests and this check, so the listener has been called by the
    // time Request returns.
    EXPECT_EQ(1, first.calls);
    EXPECT_EQ(1, second.calls);
    for (const RecordingListener* listener : {&first, &second})
    {
        EXPECT_EQ("", listener->lastIdentifier);
        EXPECT_FALSE(listener->lastTracking);
        EXPECT_EQ("", listener->lastError);
    }
}

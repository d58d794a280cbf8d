/*
 * Checks how a screenshot request is held until something takes it: a name and a size factor go in
 * through RequestScreenshot, and the resulting path and clamped factor are read back through
 * GetPendingScreenshotRequest. There is one pending request for the whole program, so the fixture
 * clears it after each test. The path is built from the persistent data folder, which is why a
 * file system has to exist before a test starts. Refused names are seen from two sides, the logged
 * error and the earlier request that stays pending.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Misc/ScreenshotRequest.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// The documents folder comes from the file system, made here when the program has none.
class ScreenshotRequestTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Asked before CreateFileSystem, because afterwards the answer could not tell whether the
        // program already had one. TearDown destroys it only when it was made here.
        m_MadeFileSystem = !IsFileSystemCreated();
        CreateFileSystem();
    }
    void TearDown() override
    {
        ClearScreenshotRequest();
        if (m_MadeFileSystem)
            DestroyFileSystem();
    }
    bool m_MadeFileSystem = false;
};

std::string s_LastError;

void RecordError(const char* message, const char*, LogType type, bool)
{
    // Other log types are passed over, so an ordinary message cannot replace the error a test is
    // looking for.
    if (type == kLogTypeError)
        s_LastError = message;
}
}

TEST_F(ScreenshotRequestTest, TheFactorIsClampedToZeroThroughSixteen)
{
    const struct
    {
        int32_t requested;
        int32_t stored;
    } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {16, 16}, {17, 16}, {40, 16}};
    for (const auto& c : cases)
    {
        RequestScreenshot("shot.png", c.requested);
        EXPECT_EQ(c.stored, GetPendingScreenshotRequest().superSize) << c.requested;
    }
}

TEST_F(ScreenshotRequestTest, NamesLandUnderTheDocumentsFolder)
{
    EXPECT_FALSE(IsScreenshotRequested());
    const std::string expected = std::string(GetPersistentDataPath().c_str()) + "/shot.png";
    // A leading slash makes no difference: both names give the folder, one slash and "shot.png".
    for (const char* name : {"shot.png", "/shot.png"})
    {
        RequestScreenshot(name, 1);
        ASSERT_TRUE(IsScreenshotRequested());
        EXPECT_EQ(expected, GetPendingScreenshotRequest().path) << name;
    }
    ClearScreenshotRequest();
    EXPECT_FALSE(IsScreenshotRequested());
    EXPECT_EQ(nullptr, GetPendingScreenshotRequest().path);
}

// Under AddressSanitizer a leaked first path fails the run.
TEST_F(ScreenshotRequestTest, OfTwoRequestsOnlyTheSecondStays)
{
    RequestScreenshot("first.png", 2);
    RequestScreenshot("second.png", 3);
    const std::string path = GetPendingScreenshotRequest().path;
    EXPECT_NE(std::string::npos, path.find("/second.png"));
    EXPECT_EQ(std::string::npos, path.find("first"));
    EXPECT_EQ(3, GetPendingScreenshotRequest().superSize);
}

TEST_F(ScreenshotRequestTest, ANameClimbingOutIsRefused)
{
    RequestScreenshot("kept.png", 2);
    RegisterLogMessageCallback(&RecordError);
    for (const char* name : {"../escape.png", "a/../../escape.png", ".."})
    {
        // Emptied each round, so that an error left by the previous name cannot satisfy the check
        // for this one.
        s_LastError.clear();
        RequestScreenshot(name, 4);
        EXPECT_NE(std::string::npos, s_LastError.find("must not contain")) << name;
    }
    UnregisterLogMessageCallback(&RecordError);
    EXPECT_NE(std::string::npos, std::string(GetPendingScreenshotRequest().path).find("/kept.png"));
    EXPECT_EQ(2, GetPendingScreenshotRequest().superSize);
    // A name merely containing dots is an ordinary name.
    RequestScreenshot("shot..png", 1);
    EXPECT_NE(std::string::npos, std::string(GetPendingScreenshotRequest().path).find("/shot..png"));
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/VersionString.h"

namespace
{
std::vector<std::string> s_Messages;
void Record(const char* message, const char*, LogType, bool) { s_Messages.push_back(message); }
bool VersionQuiet(int, const char*, va_list) { return false; }

struct Expected
{
    const char* text;
    int32_t fields[5];
    bool ok;
    const char* message;
};
}

TEST(VersionString, ParsesFieldsAndReportsWhereItStops)
{
    const Expected cases[] = {
        { "2.1.3b7", { 2, 1, 3, 1, 7 }, true, nullptr },
        { "2.1", { 2, 1, 0, 2, 0 }, true, nullptr },
        { "2.1.3x9", { 2, 1, 3, 4, 0 }, true, nullptr },
        { "2.1.3F12", { 2, 1, 3, 2, 12 }, true, nullptr },
        { "5.4.2p3", { 5, 4, 2, 3, 3 }, true, nullptr },
        { "2.1.3a", { 2, 1, 3, 0, 0 }, true, nullptr },
        { "", { 0, 0, 0, 2, 0 }, true, nullptr },
        { "2.1x", { 2, 1, 0, 0, 0 }, false, "Invalid version provided - separator (.) or end of string expected, got x" },
        { "2.1.3q1", { 2, 1, 3, 0, 0 }, false, "Invalid version provided - release type(a|b|f|p|x) or end of string expected, got q" },
        { "2.y", { 2, 0, 0, 0, 0 }, false, "Invalid version provided - number digit(0 - 9) or end of string expected, got y" },
        { "2.1.3bz", { 2, 1, 3, 1, 0 }, false, "Invalid version provided - number digit(0 - 9) or end of string expected, got z" },
    };
    RegisterLogMessageCallback(&Record);
    SetPrintConsoleHook(&VersionQuiet);
    for (const Expected& c : cases)
    {
        s_Messages.clear();
        VersionString v;
        EXPECT_EQ(v.Parse(c.text), c.ok) << c.text;
        const int32_t got[5] = { v.major, v.minor, v.patch, v.releaseType, v.releaseNumber };
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(got[i], c.fields[i]) << c.text << " field " << i;
        if (c.message != nullptr)
        {
            ASSERT_EQ(s_Messages.size(), 1u) << c.text;
            EXPECT_EQ(s_Messages[0], c.message);
        }
        else
            EXPECT_TRUE(s_Messages.empty()) << c.text;
    }
    UnregisterLogMessageCallback(&Record);
    SetPrintConsoleHook(nullptr);
}

TEST(VersionString, ComparesFieldByField)
{
    EXPECT_TRUE(VersionString::Compare(VersionString("2.1.3b7"), VersionString("2.1.3f1")));
    EXPECT_FALSE(VersionString::Compare(VersionString("2.1.3f1"), VersionString("2.1.3b7")));
    EXPECT_TRUE(VersionString("1.9.9") < VersionString("2.0"));
    EXPECT_FALSE(VersionString("2.0") < VersionString("2.0"));
    EXPECT_TRUE(VersionString("2.0") == VersionString("2.0.0f0"));
    EXPECT_EQ(VersionString("2.1.3b7").ToString(), "2.1.3b7");
}

TEST(VersionString, EngineVersionIsParsedAtStartUp)
{
    EXPECT_EQ(GetEngineVersion().ToString(), GetEngineVersionText());
}

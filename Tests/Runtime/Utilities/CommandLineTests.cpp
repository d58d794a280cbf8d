/*
 * Checks how option names, their values and the stack trace option are read from a command line.
 * Each test hands its arguments to the fixture's Parse and then asks the global query functions.
 * As that parsed state belongs to the whole process, the fixture saves the arguments and the stack
 * trace modes first and restores both at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Parses a command line for one test and puts the process's own back afterwards.
class CommandLineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedArgc = GetCommandLineArgc();
        m_SavedArgv = GetCommandLineArgv();
        for (int type = 0; type < kStackTraceTableSize; ++type)
            m_SavedModes[type] = GetLogStackTraceMode(static_cast<LogType>(type));
    }
    void TearDown() override
    {
        // Parsing can itself change the stack trace modes, as the last test shows, so the saved
        // modes are written back after it.
        ParseCommandLine(m_SavedArgc, m_SavedArgv);
        for (int type = 0; type < kStackTraceTableSize; ++type)
            SetLogStackTraceMode(static_cast<LogType>(type), m_SavedModes[type]);
    }
    void Parse(std::vector<const char*> args)
    {
        // The arguments move into a member so that the pointer array stays alive after Parse
        // returns, while the test runs its queries.
        m_Args = std::move(args);
        ParseCommandLine(static_cast<int>(m_Args.size()), m_Args.data());
    }

private:
    std::vector<const char*> m_Args;
    int m_SavedArgc = 0;
    const char* const* m_SavedArgv = nullptr;
    StackTraceLogType m_SavedModes[kStackTraceTableSize];
};
}

TEST_F(CommandLineTest, OptionNamesMatchOneDashIgnoringCase)
{
    Parse({ "player", "-BatchMode" });
    EXPECT_TRUE(HasCommandLineArgument("batchmode"));
    EXPECT_TRUE(IsBatchMode());
    EXPECT_FALSE(IsInteractive());

    // A second dash is not stripped, so this argument does not match the name.
    Parse({ "player", "--batchmode" });
    EXPECT_FALSE(HasCommandLineArgument("batchmode"));
    EXPECT_FALSE(IsBatchMode());
    EXPECT_TRUE(IsInteractive());

    Parse({ "player", "-automated", "-runNativeTests" });
    EXPECT_FALSE(IsInteractive());
    EXPECT_TRUE(IsRunNativeTests());
}

TEST_F(CommandLineTest, ValuesRunUpToTheNextOption)
{
    Parse({ "player", "-foo", "a", "b", "-bar", "c", "-last" });
    EXPECT_EQ(GetCommandLineArgumentValues("foo"), (std::vector<core::string>{ "a", "b" }));
    EXPECT_EQ(GetCommandLineArgumentValue("foo"), "a");
    EXPECT_EQ(GetCommandLineArgumentValue("bar"), "c");
    // An option without a value and an absent option both give an empty string;
    // HasCommandLineArgument tells them apart.
    EXPECT_EQ(GetCommandLineArgumentValue("last"), "");
    EXPECT_EQ(GetCommandLineArgumentValue("missing"), "");
}

TEST_F(CommandLineTest, LoneMinusIsAValue)
{
    Parse({ "player", "-foo", "-", "x", "-bar" });
    EXPECT_EQ(GetCommandLineArgumentValues("foo"), (std::vector<core::string>{ "-", "x" }));
}

TEST_F(CommandLineTest, StackTraceLogTypeValuesAreCaseSensitive)
{
    // Starts from a known mode that differs from Full, so an ignored "full" shows as no change.
    SetLogStackTraceModeForAll(kStackTraceLogScriptOnly);
    Parse({ "player", "-stackTraceLogType", "full" });
    EXPECT_EQ(GetLogStackTraceMode(kLogTypeError), kStackTraceLogScriptOnly);

    Parse({ "player", "-stackTraceLogType", "Full" });
    for (int type = 0; type < kStackTraceTableSize; ++type)
        EXPECT_EQ(GetLogStackTraceMode(static_cast<LogType>(type)), kStackTraceLogFull);

    Parse({ "player", "-stackTraceLogType", "None" });
    EXPECT_EQ(GetLogStackTraceMode(kLogTypeWarning), kStackTraceLogNone);
}

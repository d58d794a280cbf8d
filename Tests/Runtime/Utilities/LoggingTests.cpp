/*
 * Follows log messages from the logging calls to their two outputs, the console text and the
 * registered callbacks. A console hook and recording callbacks store what they receive in
 * file-level variables, which the tests then compare with exact strings, levels and types. Hook,
 * callbacks, extractor and stack trace modes outlast a single test, so the LoggingTest fixture
 * installs and clears them before each of its tests and undoes them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Utilities/Logging.h"

namespace
{
// Holds copies of the texts, so a call can be examined after delivery has ended, whatever becomes
// of the pointers.
struct CallbackCall
{
    std::string message;
    std::string strippedStackTrace;
    LogType type;
    bool isMainThread;
    const void* userData;
};

// This state has no lock. The test that logs from a second thread joins it before reading.
std::string s_Console;
std::vector<int> s_Levels;
std::vector<CallbackCall> s_Calls;
bool s_HookPassesThrough = false;

// The return value decides whether the text also goes to standard output: false keeps it away.
// Text beyond 16383 characters would be cut by the buffer.
bool CaptureConsole(int level, const char* format, va_list args)
{
    char buffer[16384];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    s_Console += buffer;
    s_Levels.push_back(level);
    return s_HookPassesThrough;
}

void RecordCallback(const char* message, const char* stripped, LogType type, bool isMainThread)
{
    s_Calls.push_back({ message, stripped, type, isMainThread, nullptr });
}

void RecordCallbackWithUserData(const void* userData, const char* message, const char* stripped, LogType type,
                                bool isMainThread)
{
    s_Calls.push_back({ message, stripped, type, isMainThread, userData });
}

// Reacts to "outer" only. Were the nested message delivered after all, this condition would stop
// the callback from logging again without end.
void LogFromInsideCallback(const char* message, const char*, LogType, bool)
{
    if (std::string(message) == "outer")
        LogMessage("inner", 0, "f.cpp", 1, kLogModeError);
}

int s_ExtractorCalls = 0;
// Fills in both traces and overwrites the caller's file and line, so a test can tell which of the
// values end up in which output. The counter shows whether it was called at all.
void FakeExtractor(const char*, core::string& stripped, core::string& trace, int32_t, core::string& file, int32_t* line,
                   uint32_t, int32_t)
{
    ++s_ExtractorCalls;
    stripped = "Stripped.Frame()";
    trace = "Full.Frame() (at Assets/A.cs:3)";
    file = "Assets/A.cs";
    *line = 3;
}

class LoggingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The modes are read before a test can change them, so TearDown can put back what was in
        // force.
        for (int type = 0; type < kStackTraceTableSize; ++type)
            m_SavedModes[type] = GetLogStackTraceMode(static_cast<LogType>(type));
        s_Console.clear();
        s_Levels.clear();
        s_Calls.clear();
        s_HookPassesThrough = false;
        s_ExtractorCalls = 0;
        SetPrintConsoleHook(&CaptureConsole);
        RegisterLogMessageCallback(&RecordCallback);
    }
    void TearDown() override
    {
        // Must name the callback registered in SetUp. Tests that unregister it themselves register
        // it again before they end.
        UnregisterLogMessageCallback(&RecordCallback);
        SetPrintConsoleHook(nullptr);
        SetLogStackTraceExtractor(nullptr);
        for (int type = 0; type < kStackTraceTableSize; ++type)
            SetLogStackTraceMode(static_cast<LogType>(type), m_SavedModes[type]);
    }

    StackTraceLogType m_SavedModes[kStackTraceTableSize];
};
}

TEST(LogType, ModeBitsSelectTypeInPriorityOrder)
{
    // Several cases combine bits to fix the priority: 0x202 holds warning (0x200) and assert (0x2)
    // and gives assert, while 0x804 holds the log bit 0x4 and still gives error. No bits at all
    // means a plain log.
    const struct
    {
        uint32_t mode;
        LogType type;
    } cases[] = {
        { 0x1, kLogTypeError },       { 0x11, kLogTypeError },     { 0x8011, kLogTypeError },
        { 0x40001, kLogTypeError },   { 0x2, kLogTypeAssert },     { 0x4, kLogTypeLog },
        { 0x200, kLogTypeWarning },   { 0x804, kLogTypeError },    { 0x20104, kLogTypeException },
        { 0x200000, kLogTypeAssert }, { 0x100000, kLogTypeError }, { 0x1000, kLogTypeWarning },
        { 0x0, kLogTypeLog },         { 0x202, kLogTypeAssert },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogTypeFromMode(c.mode), c.type) << std::hex << c.mode;
}

TEST_F(LoggingTest, DefaultStackTraceTable)
{
    const StackTraceLogType expected[] = { kStackTraceLogScriptOnly, kStackTraceLogScriptOnly, kStackTraceLogScriptOnly,
                                           kStackTraceLogNone, kStackTraceLogScriptOnly, kStackTraceLogScriptOnly };
    // The test runner may have been given "stackTraceLogType"; compare only in a plain run.
    // The sixth entry is left out: other suites set all six but restore only five.
    if (m_SavedModes[kLogTypeError] == kStackTraceLogScriptOnly && m_SavedModes[kLogTypeLog] == kStackTraceLogNone)
    {
        for (int type = 0; type < kStackTraceTableSize - 1; ++type)
            EXPECT_EQ(m_SavedModes[type], expected[type]) << type;
    }
}

// The build maps the source root away: records name files as the source tree does, the same on
// every machine and in every build folder.
TEST_F(LoggingTest, SourceFileNamesAreRelativeToTheSourceRoot)
{
    ErrorString("located");
    // rfind with position 0 matches only at the start, which makes this a prefix test. The prefix
    // ends before the line number, so moving the code does not break it.
    EXPECT_EQ(s_Console.rfind("located\n \n(Filename: Tests/Runtime/Utilities/LoggingTests.cpp Line: ", 0), 0u) << s_Console;
}

TEST_F(LoggingTest, ErrorPrintsLongFormAfterCallbacks)
{
    LogMessage("Something failed", 0, "Foo.cpp", 12, kLogModeError, 77);
    // The single space on the second line follows an empty stack trace; a trace would stand in
    // front of it.
    EXPECT_EQ(s_Console, "Something failed\n \n(Filename: Foo.cpp Line: 12)\n\n");
    // One entry means that the whole record reached the hook in a single print.
    EXPECT_EQ(s_Levels, std::vector<int>({ 0 }));
    ASSERT_EQ(s_Calls.size(), 1u);
    EXPECT_EQ(s_Calls[0].message, "Something failed");
    EXPECT_EQ(s_Calls[0].strippedStackTrace, "");
    EXPECT_EQ(s_Calls[0].type, kLogTypeError);
    EXPECT_TRUE(s_Calls[0].isMainThread);
}

TEST_F(LoggingTest, ErrorNumberPrecedesFileName)
{
    LogMessage("Bad", 7, "Foo.cpp", 3, kLogModeError);
    // The number appears only when it is not 0: the same call with 0 would start the bracket with
    // "Filename:".
    EXPECT_EQ(s_Console, "Bad\n \n(Error: 7 Filename: Foo.cpp Line: 3)\n\n");
}

TEST_F(LoggingTest, PlainLogPrintsMessageOnly)
{
    LogMessage("hello", 0, "Foo.cpp", 3, kLogModeLog);
    EXPECT_EQ(s_Console, "hello\n");
    EXPECT_EQ(s_Levels, std::vector<int>({ 3 }));
}

TEST_F(LoggingTest, WarningAlwaysPrintsLongForm)
{
    // With mode None a plain log shrinks to its message. A warning must keep its file and line
    // even so.
    SetLogStackTraceMode(kLogTypeWarning, kStackTraceLogNone);
    LogMessage("careful", 0, "W.cpp", 9, kLogModeWarning);
    EXPECT_EQ(s_Console, "careful\n \n(Filename: W.cpp Line: 9)\n\n");
    EXPECT_EQ(s_Levels, std::vector<int>({ 2 }));
}

TEST_F(LoggingTest, PrinterLevelsFollowTheMode)
{
    // The level is not derived from the log type: 0x804 and 0x20104 count as error and exception,
    // yet both print at 3 like the plain log bit 0x4 they contain.
    const struct
    {
        uint32_t mode;
        int level;
    } cases[] = { { 0x1, 0 }, { 0x2, 1 }, { 0x4, 3 }, { 0x200, 2 }, { 0x804, 3 }, { 0x20104, 3 }, { 0x80, 2 } };
    for (const auto& c : cases)
    {
        s_Levels.clear();
        LogMessage("m", 0, "", 0, c.mode);
        EXPECT_EQ(s_Levels, std::vector<int>({ c.level })) << std::hex << c.mode;
    }
}

TEST_F(LoggingTest, FullStackTraceModeShowsUnsupportedText)
{
    SetLogStackTraceModeForAll(kStackTraceLogFull);
    LogMessage("hello", 0, "L.cpp", 4, kLogModeLog);
    // The console adds a space and a line break after the trace, while the callback gets the bare
    // text.
    EXPECT_EQ(s_Console, "hello\nStacktrace is not supported on this platform. \n(Filename: L.cpp Line: 4)\n\n");
    ASSERT_EQ(s_Calls.size(), 1u);
    EXPECT_EQ(s_Calls[0].strippedStackTrace, "Stacktrace is not supported on this platform.");
}

TEST_F(LoggingTest, ExtractorGivesTracesAndMayRewriteFileAndLine)
{
    SetLogStackTraceExtractor(&FakeExtractor);
    LogMessage("oops", 0, "Native.cpp", 100, kLogModeError);
    EXPECT_EQ(s_ExtractorCalls, 1);
    // The console shows the full trace and the callback receives the stripped one. The extractor's
    // file and line have replaced Native.cpp and 100.
    EXPECT_EQ(s_Console, "oops\nFull.Frame() (at Assets/A.cs:3) \n(Filename: Assets/A.cs Line: 3)\n\n");
    ASSERT_EQ(s_Calls.size(), 1u);
    EXPECT_EQ(s_Calls[0].strippedStackTrace, "Stripped.Frame()");

    // No stack trace requested: the extractor is not called.
    s_Console.clear();
    LogMessage("quiet", 0, "Native.cpp", 5, kLogModeError | kLogModeNoStackTrace);
    EXPECT_EQ(s_ExtractorCalls, 1);
    // Without a call to the extractor, the caller's own file and line are kept.
    EXPECT_EQ(s_Console, "quiet\n \n(Filename: Native.cpp Line: 5)\n\n");

    // Log type whose entry is None: not called either.
    LogMessage("plain", 0, "Native.cpp", 5, kLogModeLog);
    EXPECT_EQ(s_ExtractorCalls, 1);
}

TEST_F(LoggingTest, WriteLogMessageWithoutStackTracePrintsShortLongForm)
{
    LogMessageRecord record;
    record.message = "raw";
    // A null trace selects the one-line form "raw (Filename: ...", with no separate line for a
    // trace.
    record.stackTrace = nullptr;
    record.file = "R.cpp";
    record.line = 2;
    record.mode = kLogModeError;
    WriteLogMessage(record);
    EXPECT_EQ(s_Console, "raw (Filename: R.cpp Line: 2)\n");
}

TEST_F(LoggingTest, CallbacksRunInRegistrationOrderWithUserData)
{
    int token = 0;
    // SetUp has already registered RecordCallback. It is removed and added again so that it comes
    // second, which the order of s_Calls then proves.
    UnregisterLogMessageCallback(&RecordCallback);
    RegisterLogMessageCallback(&RecordCallbackWithUserData, &token);
    RegisterLogMessageCallback(&RecordCallback);
    LogMessage("x", 0, "", 0, kLogModeAssert);
    // The user data is passed here too, matching the registration. RecordCallback stays
    // registered, so the next message is recorded exactly once.
    UnregisterLogMessageCallback(&RecordCallbackWithUserData, &token);
    ASSERT_EQ(s_Calls.size(), 2u);
    EXPECT_EQ(s_Calls[0].userData, &token);
    EXPECT_EQ(s_Calls[1].userData, nullptr);
    EXPECT_EQ(s_Calls[0].type, kLogTypeAssert);

    s_Calls.clear();
    LogMessage("y", 0, "", 0, kLogModeLog);
    EXPECT_EQ(s_Calls.size(), 1u);
}

TEST_F(LoggingTest, CallbacksAreToldWhenTheThreadIsNotTheMainThread)
{
    // join makes the worker's writes visible here before s_Calls is read.
    std::thread([] { LogMessage("from worker", 0, "", 0, kLogModeLog); }).join();
    ASSERT_EQ(s_Calls.size(), 1u);
    EXPECT_FALSE(s_Calls[0].isMainThread);
}

TEST_F(LoggingTest, MessageRaisedWhileDeliveringIsDropped)
{
    RegisterLogMessageCallback(&LogFromInsideCallback);
    LogMessage("outer", 0, "", 0, kLogModeLog);
    UnregisterLogMessageCallback(&LogFromInsideCallback);
    // The inner message is raised while "outer" is still being delivered, and it reaches neither
    // the callbacks nor the console.
    ASSERT_EQ(s_Calls.size(), 1u);
    EXPECT_EQ(s_Calls[0].message, "outer");
    EXPECT_EQ(s_Console, "outer\n");
    // Delivery works again afterwards.
    LogMessage("after", 0, "", 0, kLogModeLog);
    EXPECT_EQ(s_Calls.size(), 2u);
}

TEST_F(LoggingTest, LogMessageOnceByTextModeAndInstance)
{
    // The memory of messages already logged outlives a test, so it is cleared at the start and
    // again at the end.
    ClearLogMessageOnce();
    LogMessageOnce("once", kLogModeLog, 1);
    LogMessageOnce("once", kLogModeLog, 1);
    EXPECT_EQ(s_Calls.size(), 1u);
    // Text, mode and instance together form the key: changing the instance or the mode alone makes
    // the message new.
    LogMessageOnce("once", kLogModeLog, 2);
    LogMessageOnce("once", kLogModeWarning, 1);
    EXPECT_EQ(s_Calls.size(), 3u);
    ClearLogMessageOnce();
    LogMessageOnce("once", kLogModeLog, 1);
    EXPECT_EQ(s_Calls.size(), 4u);
    // The third entry is the warning, in long form with an empty file name, hence the two spaces
    // before "Line".
    EXPECT_EQ(s_Console, "once\nonce\nonce\n \n(Filename:  Line: 0)\n\nonce\n");
    ClearLogMessageOnce();
}

TEST_F(LoggingTest, ConsoleHookDecidesAboutStandardOutput)
{
    testing::internal::CaptureStdout();
    PrintConsole("suppressed %d\n", 1);
    s_HookPassesThrough = true;
    PrintConsole("passed %d\n", 2);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "passed 2\n");
    // The hook sees both texts. Its return value affects only what goes on to standard output.
    EXPECT_EQ(s_Console, "suppressed 1\npassed 2\n");
    EXPECT_EQ(s_Levels, std::vector<int>({ 5, 5 }));
}

TEST_F(LoggingTest, PrintLinesSkipsEmptyLinesAndCutsLongOnes)
{
    PrintLines("\n\nabc\r\n\r\ndef");
    EXPECT_EQ(s_Console, "abc\ndef\n");
    s_Console.clear();
    PrintLines("abcdefg\nhi", 3);
    // Seven characters with a limit of 3 are split into abc, def and g: the rest continues on new
    // lines and nothing is lost.
    EXPECT_EQ(s_Console, "abc\ndef\ng\nhi\n");
    s_Console.clear();
    PrintLines(std::string(1030, 'x').c_str());
    // The default limit is 1023 characters, so 1030 become 1023 + 7.
    EXPECT_EQ(s_Console, std::string(1023, 'x') + "\n" + std::string(7, 'x') + "\n");
}

TEST(FormatString, FormatsAndCutsAt10239Characters)
{
    EXPECT_EQ(FormatString("%d-%s", 5, "x"), "5-x");
    const std::string big(20000, 'a');
    const core::string cut = FormatString("%s", big.c_str());
    // Excess text is dropped without an error, and the first 10239 characters are kept.
    EXPECT_EQ(cut.size(), 10239u);
    EXPECT_EQ(cut, big.substr(0, 10239));
}

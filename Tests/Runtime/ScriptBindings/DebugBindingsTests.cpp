// Script logging through the real classes: the filtering logger over the default output and the
// engine's log, the log types and the context's instance ID, a script's own output, the stack
// traces of exceptions with inner exceptions, and the unhandled-exception handler.
#include <gtest/gtest.h>

#include <thread>

#include "Platform/ManagedRuntime/Domain.h"
#include "Platform/ManagedRuntime/ManagedThread.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/ScriptBindings/ScriptShellServices.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/StackTraceUtility.h"
#include "ScriptingAPI/Core/UnhandledExceptionHandler.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestClasses.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

using VornaEngine::Debug;
using VornaEngine::StackTraceUtility;

namespace
{
// The result is a temporary handle, so Text("x").Get() written inside a call lasts until that full
// expression ends. Keep the Ref in a variable when the string is needed for longer.
Managed::Ref<System::String> Text(const char* text)
{
    return System::String::New(text);
}

// The logger's fields as a reset leaves them.
class DebugLogging : public testing::Test
{
protected:
    // The logger is shared by every test in the process, so whatever a test did to its switch,
    // filter or output has to be undone here. This also runs after a failed assertion has ended
    // the test early.
    void TearDown() override
    {
        Managed::Ref<VornaEngine::FilteringLogger> logger = Debug::GetLogger();
        logger->SetEnabled(true);
        logger->SetTypeFilter(VornaEngine::LogTypeCode::kLog);
        if (m_Output)
            logger->SetOutput(m_Output.Get());
    }
    // Empty unless a test replaces the logger's output. Such a test must store the old output here
    // before it sets its own, or TearDown leaves the replacement in place for the tests that
    // follow.
    Managed::Ref<System::Object> m_Output;
};

// The instance ID each script message is logged against, seen by the log's extractor.
std::vector<int32_t> s_ExtractedInstanceIDs;
// Only the last argument is kept; the text and stack parameters are left untouched. The extractor
// is registered as a plain function pointer and can carry no state, which is why the IDs go to a
// vector at file level.
void RecordInstanceID(const char*, core::string&, core::string&, int32_t, core::string&, int32_t*, uint32_t, int32_t instanceID)
{
    s_ExtractedInstanceIDs.push_back(instanceID);
}
}

TEST_F(DebugLogging, TheFilterPassesEverythingByDefaultErrorsAndExceptionsAtZeroAndNothingWhenOff)
{
    Managed::Ref<System::Exception> exception(Managed::CreateException(System::InvalidOperationException::StaticClass(), "crash"));
    // Sends one message of each kind and returns what reached the engine's log. The recorder is
    // made anew in each call, so a result holds that call's messages alone and the three
    // expectations below can be compared directly.
    const auto logEachType = [&] {
        LogRecorder log;
        Debug::LogMessage(Text("plain").Get());
        Debug::LogWarningMessage(Text("warning").Get());
        Debug::LogErrorMessage(Text("error").Get());
        Debug::LogExceptionObject(exception.Get());
        std::vector<std::pair<std::string, LogType>> seen;
        for (const auto& entry : log.entries)
            seen.push_back(entry);
        return seen;
    };
    using Seen = std::vector<std::pair<std::string, LogType>>;
    EXPECT_EQ(logEachType(), (Seen{{"plain", kLogTypeLog}, {"warning", kLogTypeWarning}, {"error", kLogTypeError},
                                   {"InvalidOperationException: crash", kLogTypeException}}));
    // Raising the filter to errors takes the plain message and the warning away, four entries
    // becoming two. The exception still passes, although it is not logged as an error.
    Debug::GetLogger()->SetTypeFilter(VornaEngine::LogTypeCode::kError);
    EXPECT_EQ(logEachType(), (Seen{{"error", kLogTypeError}, {"InvalidOperationException: crash", kLogTypeException}}));
    // The filter is still at errors here, so this shows that the switch also stops the two entries
    // that had just passed.
    Debug::GetLogger()->SetEnabled(false);
    EXPECT_EQ(logEachType(), Seen{});
}

TEST_F(DebugLogging, ANullMessageLogsItsTextAndObjectsTheirOwnText)
{
    LogRecorder log;
    Debug::LogMessage(nullptr);
    // The boxed integer is logged as the text it gives for itself, "42", so a caller does not have
    // to turn a value into a string first.
    Managed::Ref<System::Object> boxed = Managed::Box(int32_t(42));
    Debug::LogMessage(boxed.Get());
    Debug::LogWarningFormatWithContext(nullptr, Text("{0} of {1}").Get(), [] {
        Managed::Ref<System::Array> arguments = System::Array::New(System::Object::StaticClass(), 2);
        arguments->SetRef(0, Text("lap").Get());
        arguments->SetRef(1, Managed::Box(int32_t(3)).Get());
        return arguments;
    }().Get());
    // An assertion rather than an expectation, because the lines below index the entries and would
    // read past the end if one were missing.
    ASSERT_EQ(log.entries.size(), 3u);
    // A null message still makes an entry and is not skipped. The formatted one puts "lap" into
    // {0} and the boxed 3 into {1}, giving "lap of 3" at warning level.
    EXPECT_EQ(log.entries[0].first, "Null");
    EXPECT_EQ(log.entries[1].first, "42");
    EXPECT_EQ(log.entries[2], std::make_pair(std::string("lap of 3"), kLogTypeWarning));
    // PrintMessage is a plain message.
    VornaEngine::GameBehaviour::PrintMessage(Text("printed").Get());
    ASSERT_EQ(log.entries.size(), 4u);
    EXPECT_EQ(log.entries[3], std::make_pair(std::string("printed"), kLogTypeLog));
}

TEST_F(DebugLogging, AScriptsOwnOutputReceivesWhatPassesTheFilter)
{
    // Saved before the replacement so that TearDown can put the default output back.
    m_Output = Debug::GetLogger()->GetOutput();
    Managed::Ref<BindingTests::RecordingLogOutput> output = Managed::New<BindingTests::RecordingLogOutput>();
    Debug::GetLogger()->SetOutput(output.Get());
    Managed::Ref<System::Exception> exception(Managed::CreateException(System::InvalidOperationException::StaticClass(), "crash"));
    LogRecorder log;
    // Traced through: "seen" goes out under the default filter, then the filter rises to errors
    // and "filtered" never reaches the output, while the exception does. The output therefore
    // records two calls, one through its formatting method with the warning's type number 2 and
    // one through its exception method.
    Debug::LogWarningMessage(Text("seen").Get());
    Debug::GetLogger()->SetTypeFilter(VornaEngine::LogTypeCode::kError);
    Debug::LogWarningMessage(Text("filtered").Get());
    Debug::LogExceptionObject(exception.Get());
    EXPECT_EQ(output->m_Calls, (std::vector<std::string>{"format 2 seen", "exception crash"}));
    // The script's output stands in place of the default one and not beside it, so the engine's
    // log hears nothing of these messages.
    EXPECT_TRUE(log.entries.empty());
    // An output that is no ILogOutput is refused when used.
    Debug::GetLogger()->SetOutput(Text("not an output").Get());
    // The filter is still at errors, so an error has to be sent; a warning would be dropped and
    // would not reach the output. Setting the wrong object raised nothing, the cast fails only
    // now. The comparison asks that the exception comes, whatever its text is.
    EXPECT_NE("nothing raised", MessageRaisedBy<System::InvalidCastException>([] { Debug::LogErrorMessage(Text("x").Get()); }));
}

TEST_F(DebugLogging, TypesMapToTheirLogTypesAndTheContextCountsOnlyOnTheMainThread)
{
    // The native function is looked up by its registered name and called directly, which lets the
    // test pass type numbers that the Debug methods do not offer. The null check has to come first
    // because the pointer is called right after.
    auto* log = RegisteredCall<void(int32_t, System::String*, System::Object*)>("VornaEngine.DebugLogHandler::Internal_Log");
    ASSERT_NE(log, nullptr);
    {
        LogRecorder recorder;
        // The numbers 0 to 4 stand for error, assert, warning, log and exception in that order.
        // Numbers outside that range, here 7 and -1, do not fail but are logged as asserts.
        for (int32_t type : {0, 1, 2, 3, 4, 7, -1})
            log(type, Text("typed").Get(), nullptr);
        std::vector<LogType> types;
        for (const auto& entry : recorder.entries)
            types.push_back(entry.second);
        EXPECT_EQ(types, (std::vector<LogType>{kLogTypeError, kLogTypeAssert, kLogTypeWarning, kLogTypeLog, kLogTypeException,
                                               kLogTypeAssert, kLogTypeAssert}));
    }

    GameObject& object = *static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Managed::Ref<System::Object> context(GetOrCreateScriptingWrapper(&object));
    // The mode and the extractor are both settings of the whole process. The old mode is
    // remembered because the extractor is to be called for warnings, which the script-only mode
    // brings about.
    const StackTraceLogType previous = GetLogStackTraceMode(kLogTypeWarning);
    SetLogStackTraceMode(kLogTypeWarning, kStackTraceLogScriptOnly);
    SetLogStackTraceExtractor(&RecordInstanceID);
    s_ExtractedInstanceIDs.clear();
    Debug::LogWarningMessageWithContext(Text("main").Get(), static_cast<VornaEngine::Object*>(context.Get()));
    // The worker passes the same context as the main thread did, yet 0 is recorded for it. Joining
    // at once keeps the order of the entries fixed, keeps the captured references valid and means
    // that the vector is not touched by two threads at a time.
    std::thread([&] { log(2, Text("worker").Get(), context.Get()); }).join();
    Debug::LogWarningMessageWithContext(Text("none").Get(), nullptr);
    // Both settings go back before the check, so later tests log with the usual extractor and mode
    // again.
    SetLogStackTraceExtractor(&ExtractManagedStackTrace);
    SetLogStackTraceMode(kLogTypeWarning, previous);
    // Three warnings give three IDs: the object's own for the main thread with a context, 0 for
    // the worker and 0 for the null context. The object's ID is read here, so it may be destroyed
    // only afterwards.
    EXPECT_EQ(s_ExtractedInstanceIDs, (std::vector<int32_t>{object.GetInstanceID(), 0, 0}));
    DestroySingleObject(&object);
}

// The check is made on the log alone: neither the full call with colour, duration and depth flag
// nor the short one with two equal points may report anything.
TEST(DebugDrawing, LinesAreNotDrawnInThePlayer)
{
    LogRecorder log;
    const VornaEngine::Vector3 start{1.0f, 2.0f, 3.0f};
    Debug::DrawLineAlongDirection(start, VornaEngine::Vector3{1.0f, 0.0f, 0.0f}, VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f}, 1.0f, false);
    Debug::DrawLineWhite(start, start);
    EXPECT_TRUE(log.entries.empty());
}

namespace
{
// A known project folder while a test cleans traces; the engine's placeholder afterwards.
class StackTraceUtilityTexts : public testing::Test
{
protected:
    // The folder is a static field that all trace cleaning reads. The old string is taken before
    // the setter replaces it, and TearDown writes the same string back into the field.
    void SetUp() override
    {
        m_Previous = StackTraceUtility::s_ProjectFolder;
        StackTraceUtility::SetProjectFolder(Text("/work/project/").Get());
    }
    void TearDown() override { StackTraceUtility::s_ProjectFolder = m_Previous; }
    Managed::Ref<System::String> m_Previous;
};
}

TEST_F(StackTraceUtilityTexts, AnExceptionChainGivesTheInnermostLineAndEachTraceAfterItsRethrowLine)
{
    const auto raiseIn = [](const char* file, System::Exception* inner, const char* message) {
        const Managed::ManagedFrame frame(*BindingTests::Rail::StaticClass().FindMethod("OnHit"), file, 3);
        try
        {
            Managed::Ref<System::Exception> exception(Managed::CreateException(System::InvalidOperationException::StaticClass(), message));
            exception->SetInnerException(inner);
            Managed::Throw(exception.Get());
        }
        catch (const Managed::ManagedException& thrown)
        {
            return Managed::Ref<System::Exception>(thrown.GetObject());
        }
        return Managed::Ref<System::Exception>();
    };
    // The chain is built from the inside out because each exception needs its inner one when it is
    // raised. The outermost gets a message of one space to test the blank case.
    Managed::Ref<System::Exception> innermost = raiseIn("Inner.cpp", nullptr, "wheel");
    Managed::Ref<System::Exception> middle = raiseIn("Middle.cpp", innermost.Get(), "bike");
    Managed::Ref<System::Exception> outer = raiseIn("Outer.cpp", middle.Get(), " ");

    Managed::Ref<System::String> message;
    Managed::Ref<System::String> stack;
    StackTraceUtility::ExtractStringFromExceptionInternal(outer.Get(), message, stack);
    // All three have the same type, so it is the message that tells whose line this is: "wheel"
    // belongs to the innermost, although the outermost was passed in.
    EXPECT_EQ(message->ToUTF8(), "InvalidOperationException: wheel");
    const std::string frame = "BindingTests.Rail:OnHit (Object) [0x00000] in ";
    // A blank message leaves the line at the type name.
    EXPECT_EQ(stack->ToUTF8(), frame + "Inner.cpp:3\n\nRethrow as InvalidOperationException: bike\n" + frame +
                                   "Middle.cpp:3\n\nRethrow as InvalidOperationException\n" + frame + "Outer.cpp:3\n\n");
    // Cleaning turns "[0x00000] in Inner.cpp:3" into "(at Inner.cpp:3)" and removes the empty
    // lines before the rethrow lines. The rethrow lines themselves are kept as they are.
    Managed::Ref<System::String> cleaned = StackTraceUtility::PostprocessStacktrace(stack.Get(), true);
    const std::string line = "BindingTests.Rail:OnHit (Object) (at ";
    EXPECT_EQ(cleaned->ToUTF8(), line + "Inner.cpp:3)\nRethrow as InvalidOperationException: bike\n" + line +
                                     "Middle.cpp:3)\nRethrow as InvalidOperationException\n" + line + "Outer.cpp:3)\n");

    // The argument is a plain object, so both null and an object of another type, here a string,
    // have to be refused at run time. They raise the same exception type.
    EXPECT_NE("nothing raised", MessageRaisedBy<System::ArgumentException>([&] {
        StackTraceUtility::ExtractStringFromExceptionInternal(nullptr, message, stack);
    }));
    EXPECT_NE("nothing raised", MessageRaisedBy<System::ArgumentException>([&] {
        StackTraceUtility::ExtractStringFromExceptionInternal(Text("text").Get(), message, stack);
    }));
}

TEST_F(StackTraceUtilityTexts, PostProcessingDropsEngineAndRuntimeFramesAndKeepsTheScripts)
{
    // Null and a text made of line breaks both come back as an empty string, not as null, so the
    // result can be used without a check.
    EXPECT_EQ(StackTraceUtility::PostprocessStacktrace(nullptr, true)->ToUTF8(), "");
    EXPECT_EQ(StackTraceUtility::PostprocessStacktrace(Text("\n\n\n").Get(), true)->ToUTF8(), "");
    // One line per rule. The log handler, Debug and wrapper lines disappear. The rider's line
    // loses its leading "at", its outer spaces and the project folder, and its backslash becomes a
    // slash. The coroutine driver ends the trace, so the script line after it is not shown either.
    const char* raw = "System.Collections.Walk:Next () [0x00000] in Walk.cpp:1\n"
                      "System.Collections.Walk:Step () [0x00000] in Walk.cpp:2\n"
                      "VornaEngine.DebugLogHandler:LogFormat (Int32) [0x00000] in Debug.cpp:4\n"
                      "(wrapper managed-to-native) System.Object:Native ()\n"
                      "VornaEngine.Debug:LogWarning(Object)\n"
                      "   at Game.Rider:Jump (Single) [0x00000] in /work/project/Game\\Rider.cpp:7   \n"
                      "VornaEngine.SetupCoroutine:InvokeMoveNext (IEnumerator,IntPtr)\n"
                      "Game.Never:Shown ()\n";
    // The first system frame is followed by another: dropped; the second is cut at its offset.
    EXPECT_EQ(StackTraceUtility::PostprocessStacktrace(Text(raw).Get(), true)->ToUTF8(),
              "System.Collections.Walk:Step ()\nGame.Rider:Jump (Single) (at Game/Rider.cpp:7)\n");
    // Without stripping the engine's frames stay (the coroutine driver and what follows too).
    EXPECT_NE(StackTraceUtility::PostprocessStacktrace(Text(raw).Get(), false)->ToUTF8().find("Game.Never:Shown ()"), std::string::npos);
    // Cleaning needs a real project folder, as the base library's text removal does.
    StackTraceUtility::SetProjectFolder(Text("").Get());
    EXPECT_NE("nothing raised",
              MessageRaisedBy<System::ArgumentException>([&] { StackTraceUtility::PostprocessStacktrace(Text(raw).Get(), true); }));
    EXPECT_TRUE(StackTraceUtility::IsSystemFrameLine(Text("System.String:Concat ()").Get()));
    EXPECT_FALSE(StackTraceUtility::IsSystemFrameLine(Text("Game.Rider:Jump ()").Get()));
    // The parameter is a plain object that is cast to a string, so a boxed integer raises instead
    // of answering false.
    EXPECT_NE("nothing raised", MessageRaisedBy<System::InvalidCastException>([] {
        StackTraceUtility::IsSystemFrameLine(Managed::Box(int32_t(1)).Get());
    }));
}

namespace
{
// The stop and log callbacks are plain functions without a context argument, so what they see has
// to be kept at file level and reset by whoever uses it.
int s_StopsAfterUnhandledException = 0;
std::vector<std::string> s_LoggedTraces;
// Keeps the trace, where LogRecorder's entries hold the message line and type. The text is copied
// into a string and so outlives the callback.
void RecordTrace(const char*, const char* strippedStackTrace, LogType, bool)
{
    s_LoggedTraces.push_back(strippedStackTrace);
}
void CountStop()
{
    ++s_StopsAfterUnhandledException;
}

// The shell's stop counted instead of carried out.
class UnhandledExceptions : public testing::Test
{
protected:
    // The shell keeps a pointer to the fixture's member, which is why TearDown must take it away
    // before the fixture goes. The count is static and has to start at zero for each test.
    void SetUp() override
    {
        s_StopsAfterUnhandledException = 0;
        m_Services.stopAfterUnhandledException = &CountStop;
        SetScriptShellServices(&m_Services);
    }
    void TearDown() override { SetScriptShellServices(nullptr); }
    ScriptShellServices m_Services = {};
};
}

TEST_F(UnhandledExceptions, AnExceptionNothingCaughtIsLoggedOutermostFirstAndStopsThePlayer)
{
    Managed::Ref<System::Exception> inner(Managed::CreateException(System::ArgumentException::StaticClass(), "inner"));
    Managed::Ref<System::Exception> outer(Managed::CreateException(System::InvalidOperationException::StaticClass(), "outer"));
    outer->SetInnerException(inner.Get());
    LogRecorder log;
    s_LoggedTraces.clear();
    // Registered just around the one call below and removed before the checks, so the second raise
    // further down adds no trace and an assertion that ends the test leaves no callback behind.
    RegisterLogMessageCallback(&RecordTrace);
    Managed::GetRootDomain().RaiseUnhandledException(outer.Get(), true);
    UnregisterLogMessageCallback(&RecordTrace);
    // One entry per exception of the chain, outermost first; an entry's line is its innermost
    // exception's, and only the outer one's trace has the rethrow line.
    using Entries = std::vector<std::pair<std::string, LogType>>;
    // Both lines read "inner" because the outer exception also reports its innermost line. The
    // order is therefore visible only in the traces: the first has the rethrow line for "outer",
    // the second has none.
    EXPECT_EQ(log.entries, (Entries{{"ArgumentException: inner", kLogTypeException}, {"ArgumentException: inner", kLogTypeException}}));
    ASSERT_EQ(s_LoggedTraces.size(), 2u);
    EXPECT_NE(s_LoggedTraces[0].find("Rethrow as InvalidOperationException: outer"), std::string::npos) << s_LoggedTraces[0];
    EXPECT_EQ(s_LoggedTraces[1].find("Rethrow as"), std::string::npos) << s_LoggedTraces[1];
    EXPECT_EQ(s_StopsAfterUnhandledException, 1);

    // Something that is not an exception still reaches the native handler.
    Managed::GetRootDomain().RaiseUnhandledException(Text("odd").Get(), true);
    // The string adds no log entry, so the count stays at two, but the player is stopped a second
    // time.
    EXPECT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(s_StopsAfterUnhandledException, 2);
}

TEST_F(UnhandledExceptions, ACaughtExceptionHandedOnIsLeftAloneAndAWorkerThreadGoesOn)
{
    Managed::Ref<System::Exception> caught(Managed::CreateException(System::InvalidOperationException::StaticClass(), "caught"));
    LogRecorder log;
    // The second argument makes the difference: with false the exception is neither logged nor
    // followed by a stop, while true in the test above brought both.
    Managed::GetRootDomain().RaiseUnhandledException(caught.Get(), false);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(s_StopsAfterUnhandledException, 0);

    // The same handler is called from a worker and then from the main thread, and only the second
    // call counts a stop. The join makes sure that the worker is done before the count is read.
    std::thread([] { VornaEngine::UnhandledExceptionHandler::NativeUnhandledExceptionHandler(); }).join();
    EXPECT_EQ(s_StopsAfterUnhandledException, 0);
    VornaEngine::UnhandledExceptionHandler::NativeUnhandledExceptionHandler();
    EXPECT_EQ(s_StopsAfterUnhandledException, 1);
}

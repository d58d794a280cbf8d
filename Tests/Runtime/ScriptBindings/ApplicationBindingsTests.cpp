// VornaEngine.Application through its bindings: the log events by thread with the engine's log
// forwarder, the single-handler registration, and the application's queries.
#include <gtest/gtest.h>

#include <thread>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/Shell/DeviceInfo.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/ScreenshotRequest.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "ScriptingAPI/Core/Application.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestClasses.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

// The tests need this function's address to look the forwarder up in the engine's log callback
// registry.
void ForwardLogToScripts(const char* message, const char* stackTrace, LogType type, bool onMainThread);

using VornaEngine::Application;
using VornaEngine::LogMessageHandler;

namespace
{
// Binds a static listener method by name, hence the null target. The lookup result is dereferenced
// unchecked, so the name must exist on LogListener. The delegate is created with the
// LogMessageHandler class, which is what makes the downcast valid.
Managed::Ref<LogMessageHandler> ListenerHandler(const char* method)
{
    Managed::Ref<System::MulticastDelegate> handler = System::MulticastDelegate::Create(
        LogMessageHandler::StaticClass(), nullptr, *BindingTests::LogListener::StaticClass().FindMethod(method));
    return static_cast<LogMessageHandler*>(handler.Get());
}

// Every list empty and the forwarder off again afterwards.
class ApplicationLogEvents : public testing::Test
{
protected:
    void SetUp() override { BindingTests::LogListener::Clear(); }
    void TearDown() override
    {
        // The handler lists are static, so anything left in them would hear the messages of the
        // next test. The single handler is unregistered through its own call before the lists are
        // cleared.
        Application::RegisterSingleLogHandler(nullptr);
        Application::s_MainThreadLogHandlers = nullptr;
        Application::s_ThreadedLogHandlers = nullptr;
        Application::SetLogCallbackDefined(false);
        BindingTests::LogListener::Clear();
    }

    static bool ForwarderRegistered() { return GetEngineCallbackRegistry().logMessage.IsRegistered(&ForwardLogToScripts); }
};
}

TEST_F(ApplicationLogEvents, MainThreadMessagesReachBothListsInOrderWorkerMessagesOnlyTheThreadedOne)
{
    // The threaded handler is added first, yet the main-thread one is heard first below: the order
    // comes from the forwarding, not from the adding.
    Application::AddThreadedLogHandler(ListenerHandler("OnThreaded").Get());
    Application::AddMainThreadLogHandler(ListenerHandler("OnMainThread").Get());
    // Adding twice (and defining twice) registers the forwarder once.
    Application::SetLogCallbackDefined(true);
    EXPECT_TRUE(ForwarderRegistered());

    LogString("on the main thread");
    // Joining before the check ensures that the worker's message has been delivered when the list
    // is read.
    std::thread([] { LogString("on a worker"); }).join();
    // Two messages and two handlers give three entries, because the worker's message skips the
    // main-thread list. A forwarder registered twice would show up here as doubled entries.
    EXPECT_EQ(BindingTests::LogListener::Heard(),
              (std::vector<std::string>{"main on the main thread", "threaded on the main thread", "threaded on a worker"}));
}

TEST_F(ApplicationLogEvents, RemovalsKeepTheForwarderAndTheSingleHandlerReplacesItselfInBothLists)
{
    Managed::Ref<LogMessageHandler> main = ListenerHandler("OnMainThread");
    Application::AddMainThreadLogHandler(main.Get());
    Application::RemoveMainThreadLogHandler(main.Get());
    EXPECT_FALSE(Application::s_MainThreadLogHandlers);
    // Removing the last handler empties the list but does not unregister the forwarder; messages
    // are still forwarded and simply find no handler.
    EXPECT_TRUE(ForwarderRegistered());
    LogString("nobody listens");
    EXPECT_TRUE(BindingTests::LogListener::Heard().empty());

    Managed::Ref<LogMessageHandler> threaded = ListenerHandler("OnThreaded");
    // The flag picks the list: true puts the single handler in the threaded one, while the call
    // without a flag uses the main-thread one.
    Application::RegisterSingleLogHandlerThreaded(threaded.Get(), true);
    EXPECT_TRUE(Application::s_ThreadedLogHandlers);
    EXPECT_EQ(Application::s_SingleLogHandler.Get(), threaded.Get());
    // A second single handler takes the first one's place.
    Application::RegisterSingleLogHandler(main.Get());
    // The replacement goes into the other list, so the old handler must be taken out of the list
    // it was registered in. The message is then heard once, by the new handler only.
    EXPECT_FALSE(Application::s_ThreadedLogHandlers);
    EXPECT_TRUE(Application::s_MainThreadLogHandlers);
    LogString("once");
    EXPECT_EQ(BindingTests::LogListener::Heard(), std::vector<std::string>{"main once"});

    // Registering null removes the single handler even though it sits in the threaded list and the
    // call is the one without a flag.
    Application::RegisterSingleLogHandlerThreaded(threaded.Get(), true);
    Application::RegisterSingleLogHandler(nullptr);
    EXPECT_FALSE(Application::s_SingleLogHandler);
    EXPECT_FALSE(Application::s_MainThreadLogHandlers);
    EXPECT_FALSE(Application::s_ThreadedLogHandlers);
}

TEST_F(ApplicationLogEvents, AHandlerOfAnotherDelegateClassIsRefused)
{
    // The delegate wraps the same listener method as a valid handler; only its class differs,
    // being the plain multicast delegate.
    Managed::Ref<System::MulticastDelegate> plain = System::MulticastDelegate::Create(
        System::MulticastDelegate::StaticClass(), nullptr, *BindingTests::LogListener::StaticClass().FindMethod("OnThreaded"));
    // A proper handler is added first, so the list is not empty when the foreign delegate arrives
    // and would have to be combined with it.
    Application::AddMainThreadLogHandler(ListenerHandler("OnMainThread").Get());
    // Checks only that an ArgumentException is raised, not its wording. The static_cast merely
    // satisfies the compiler, so the refusal has to happen at run time.
    EXPECT_NE("nothing raised", MessageRaisedBy<System::ArgumentException>([&] {
        Application::AddMainThreadLogHandler(static_cast<LogMessageHandler*>(plain.Get()));
    }));
}

namespace
{
// The paths come from the engine's file system.
class ApplicationBindings : public testing::Test
{
protected:
    void SetUp() override { CreateFileSystem(); }
    void TearDown() override { DestroyFileSystem(); }
};
}

TEST_F(ApplicationBindings, QueriesAnswerForThisPlayer)
{
    EXPECT_EQ(Application::GetIsPlaying(), IsWorldPlaying());
    EXPECT_FALSE(Application::GetIsEditor());
    EXPECT_EQ(Application::GetPlatform(), 8);
    EXPECT_EQ(Application::GetSystemLanguage(), GetSystemLanguageCode());
    EXPECT_EQ(Application::GetPersistentDataPath()->ToUTF8(), GetPersistentDataPath());
    EXPECT_EQ(Application::GetStreamingAssetsPath()->ToUTF8(), GetStreamingAssetsPath());

    // The frame rate is engine-wide state, so the earlier value is put back for the tests that
    // follow.
    const int previous = GetTargetFrameRate();
    Application::SetTargetFrameRate(42);
    EXPECT_EQ(Application::GetTargetFrameRate(), 42);
    SetTargetFrameRate(previous);
}

TEST_F(ApplicationBindings, ScreenshotRequestsClampTheirFactorAndLandInThePersistentFolder)
{
    struct Case
    {
        int32_t given;
        int32_t requested;
    };
    // The factor is clamped to 0 at the low end and 16 at the high end: -3 becomes 0, 40 becomes
    // 16, and 2 passes unchanged.
    for (const Case c : {Case{-3, 0}, Case{40, 16}, Case{2, 2}})
    {
        Application::CaptureScreenshot(System::String::New("shot.png").Get(), c.given);
        ASSERT_TRUE(IsScreenshotRequested());
        EXPECT_EQ(GetPendingScreenshotRequest().superSize, c.requested) << c.given;
        EXPECT_EQ(core::string(GetPendingScreenshotRequest().path), JoinPath(GetPersistentDataPath(), "shot.png"));
        // Clearing the request makes the next round's IsScreenshotRequested check prove a new
        // request instead of seeing this one.
        ClearScreenshotRequest();
    }
    Application::CaptureScreenshotAtScreenSize(System::String::New("plain.png").Get());
    // The variant without a factor leaves a request with factor 0, the same as the clamped low end
    // above.
    EXPECT_EQ(GetPendingScreenshotRequest().superSize, 0);
    ClearScreenshotRequest();
}

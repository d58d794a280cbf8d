// VornaEngine.Application: the running application's queries (play state, platform, paths,
// frame rate, language, screenshots, URLs) and the script-visible log-message events. Scripts add
// handlers to one of two lists: main-thread handlers hear only messages logged on the main thread,
// threaded handlers hear every message on the thread that logged it (so they must be safe to run
// concurrently). The first addition switches the engine's log forwarder on; removals never switch
// it off, so the engine goes on calling CallLogCallback, which then finds empty lists.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"

namespace System
{
class String;
}

namespace VornaEngine
{
// (string message, string stack trace, LogType type) → nothing.
class LogMessageHandler : public System::MulticastDelegate
{
    VORNA_CLASS(LogMessageHandler, System::MulticastDelegate)
};

class Application : public System::Object
{
    VORNA_CLASS(Application, System::Object)
public:
    static void AddMainThreadLogHandler(LogMessageHandler* handler);
    static void RemoveMainThreadLogHandler(LogMessageHandler* handler);
    static void AddThreadedLogHandler(LogMessageHandler* handler);
    static void RemoveThreadedLogHandler(LogMessageHandler* handler);
    // Called by the engine's log forwarder for every message: the main-thread handlers first
    // (main thread only), then the threaded ones; a throwing main-thread handler skips them.
    static void CallLogCallback(System::String* message, System::String* stackTrace, int32_t type, bool invokedOnMainThread);
    // The older single-handler registration: replaces the previous single handler in both lists.
    static void RegisterSingleLogHandler(LogMessageHandler* handler);
    static void RegisterSingleLogHandlerThreaded(LogMessageHandler* handler, bool threaded);

    static bool GetIsPlaying();
    static bool GetIsEditor();
    static int32_t GetPlatform();
    // The file goes into the persistent data folder at the end of the frame; the super-size
    // factor is clamped to 0–16 by the engine.
    static void CaptureScreenshot(System::String* fileName, int32_t superSize);
    static void CaptureScreenshotAtScreenSize(System::String* fileName);
    static Managed::Ref<System::String> GetStreamingAssetsPath();
    static Managed::Ref<System::String> GetPersistentDataPath();
    static void OpenURL(System::String* url);
    static int32_t GetTargetFrameRate();
    static void SetTargetFrameRate(int32_t frameRate);
    static int32_t GetSystemLanguage();
    static void SetLogCallbackDefined(bool defined);

    static Managed::Ref<LogMessageHandler> s_MainThreadLogHandlers;
    static Managed::Ref<LogMessageHandler> s_ThreadedLogHandlers;
    static Managed::Ref<LogMessageHandler> s_SingleLogHandler;
};
}

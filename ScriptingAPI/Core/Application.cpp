#include "ScriptingAPI/Core/Application.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
Managed::Ref<LogMessageHandler> Application::s_MainThreadLogHandlers;
Managed::Ref<LogMessageHandler> Application::s_ThreadedLogHandlers;
Managed::Ref<LogMessageHandler> Application::s_SingleLogHandler;

namespace
{
// The combination must again be a LogMessageHandler (the runtime's invalid cast otherwise).
Managed::Ref<LogMessageHandler> ApplicationCombinedHandlers(LogMessageHandler* list, LogMessageHandler* handler)
{
    Managed::Ref<System::MulticastDelegate> combined = System::MulticastDelegate::Combine(list, handler);
    return Managed::Cast<LogMessageHandler>(combined.Get());
}

Managed::Ref<LogMessageHandler> ApplicationRemovedHandler(LogMessageHandler* list, LogMessageHandler* handler)
{
    Managed::Ref<System::MulticastDelegate> rest = System::MulticastDelegate::Remove(list, handler);
    return Managed::Cast<LogMessageHandler>(rest.Get());
}

void ApplicationInvokeHandlers(LogMessageHandler* handlers, System::String* message, System::String* stackTrace, int32_t type)
{
    void* arguments[] = {message, stackTrace, &type};
    handlers->Invoke(arguments);
}
}

void Application::AddMainThreadLogHandler(LogMessageHandler* handler)
{
    s_MainThreadLogHandlers = ApplicationCombinedHandlers(s_MainThreadLogHandlers.Get(), handler);
    SetLogCallbackDefined(true);
}

void Application::RemoveMainThreadLogHandler(LogMessageHandler* handler)
{
    s_MainThreadLogHandlers = ApplicationRemovedHandler(s_MainThreadLogHandlers.Get(), handler);
}

void Application::AddThreadedLogHandler(LogMessageHandler* handler)
{
    s_ThreadedLogHandlers = ApplicationCombinedHandlers(s_ThreadedLogHandlers.Get(), handler);
    SetLogCallbackDefined(true);
}

void Application::RemoveThreadedLogHandler(LogMessageHandler* handler)
{
    s_ThreadedLogHandlers = ApplicationRemovedHandler(s_ThreadedLogHandlers.Get(), handler);
}

void Application::CallLogCallback(System::String* message, System::String* stackTrace, int32_t type, bool invokedOnMainThread)
{
    // Read once: another thread may replace a list while this one runs.
    const Managed::Ref<LogMessageHandler> mainThread = s_MainThreadLogHandlers;
    if (invokedOnMainThread && mainThread)
        ApplicationInvokeHandlers(mainThread.Get(), message, stackTrace, type);
    const Managed::Ref<LogMessageHandler> threaded = s_ThreadedLogHandlers;
    if (threaded)
        ApplicationInvokeHandlers(threaded.Get(), message, stackTrace, type);
}

void Application::RegisterSingleLogHandler(LogMessageHandler* handler)
{
    RegisterSingleLogHandlerThreaded(handler, false);
}

void Application::RegisterSingleLogHandlerThreaded(LogMessageHandler* handler, bool threaded)
{
    if (s_SingleLogHandler)
    {
        RemoveMainThreadLogHandler(s_SingleLogHandler.Get());
        RemoveThreadedLogHandler(s_SingleLogHandler.Get());
    }
    s_SingleLogHandler = handler;
    if (handler == nullptr)
        return;
    if (threaded)
        AddThreadedLogHandler(handler);
    else
        AddMainThreadLogHandler(handler);
}

bool Application::GetIsPlaying()
{
    static Managed::InternalCall<bool()> s_Call("VornaEngine.Application::get_isPlaying()");
    return s_Call();
}

bool Application::GetIsEditor()
{
    static Managed::InternalCall<bool()> s_Call("VornaEngine.Application::get_isEditor()");
    return s_Call();
}

int32_t Application::GetPlatform()
{
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.Application::get_platform()");
    return s_Call();
}

void Application::CaptureScreenshot(System::String* fileName, int32_t superSize)
{
    static Managed::InternalCall<void(System::String*, int32_t)> s_Call(
        "VornaEngine.Application::CaptureScreenshot(System.String,System.Int32)");
    s_Call(fileName, superSize);
}

void Application::CaptureScreenshotAtScreenSize(System::String* fileName)
{
    CaptureScreenshot(fileName, 0);
}

Managed::Ref<System::String> Application::GetStreamingAssetsPath()
{
    static Managed::InternalCall<System::String*()> s_Call("VornaEngine.Application::get_streamingAssetsPath()");
    return s_Call();
}

Managed::Ref<System::String> Application::GetPersistentDataPath()
{
    static Managed::InternalCall<System::String*()> s_Call("VornaEngine.Application::get_persistentDataPath()");
    return s_Call();
}

void Application::OpenURL(System::String* url)
{
    static Managed::InternalCall<void(System::String*)> s_Call("VornaEngine.Application::OpenURL(System.String)");
    s_Call(url);
}

int32_t Application::GetTargetFrameRate()
{
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.Application::get_targetFrameRate()");
    return s_Call();
}

void Application::SetTargetFrameRate(int32_t frameRate)
{
    static Managed::InternalCall<void(int32_t)> s_Call("VornaEngine.Application::set_targetFrameRate(System.Int32)");
    s_Call(frameRate);
}

int32_t Application::GetSystemLanguage()
{
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.Application::get_systemLanguage()");
    return s_Call();
}

void Application::SetLogCallbackDefined(bool defined)
{
    static Managed::InternalCall<void(bool)> s_Call("VornaEngine.Application::SetLogCallbackDefined(System.Boolean)");
    s_Call(defined);
}
}

VORNA_CLASS_BEGIN(VornaEngine::LogMessageHandler, "VornaEngine", "LogMessageHandler", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void(System::String*, System::String*, int32_t)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::Application, "VornaEngine", "Application", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    c.Static("s_LogCallbackHandler", &Self::s_MainThreadLogHandlers);
    c.Static("s_LogCallbackHandlerThreaded", &Self::s_ThreadedLogHandlers);
    c.Static("s_RegisterLogCallbackDeprecated", &Self::s_SingleLogHandler);
    VORNA_METHOD(AddMainThreadLogHandler);
    VORNA_METHOD(RemoveMainThreadLogHandler);
    VORNA_METHOD(AddThreadedLogHandler);
    VORNA_METHOD(RemoveThreadedLogHandler);
    VORNA_METHOD(CallLogCallback);
    VORNA_METHOD(RegisterSingleLogHandler);
    VORNA_NAMED_METHOD("RegisterSingleLogHandler", RegisterSingleLogHandlerThreaded);
    VORNA_NAMED_METHOD("get_isPlaying", GetIsPlaying);
    VORNA_NAMED_METHOD("get_isEditor", GetIsEditor);
    VORNA_NAMED_METHOD("get_platform", GetPlatform);
    VORNA_METHOD(CaptureScreenshot);
    VORNA_NAMED_METHOD("CaptureScreenshot", CaptureScreenshotAtScreenSize);
    VORNA_NAMED_METHOD("get_streamingAssetsPath", GetStreamingAssetsPath);
    VORNA_NAMED_METHOD("get_persistentDataPath", GetPersistentDataPath);
    VORNA_METHOD(OpenURL);
    VORNA_NAMED_METHOD("get_targetFrameRate", GetTargetFrameRate);
    VORNA_NAMED_METHOD("set_targetFrameRate", SetTargetFrameRate);
    VORNA_NAMED_METHOD("get_systemLanguage", GetSystemLanguage);
    VORNA_METHOD(SetLogCallbackDefined);
VORNA_CLASS_END

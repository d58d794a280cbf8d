// Engine side of VornaEngine.Application's internal calls, and the log forwarder that hands every
// engine log message to the managed CallLogCallback.
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/DeviceInfo.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/ScreenshotRequest.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/ScriptBindings/ScriptShellServices.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

namespace ApplicationBindings
{
// The platform code of this build.
constexpr int32_t kPlatformCode = 8;

// The length is passed along, so the conversion need not look for a terminating zero.
ScriptingStringPtr NewString(const core::string& text)
{
    return ScriptingStringNewWithLength(text.data(), text.size());
}

bool get_isPlaying()
{
    return IsWorldPlaying();
}

// Constant in this build, so scripts that branch on it take the player path.
bool get_isEditor()
{
    return false;
}

int32_t get_platform()
{
    return kPlatformCode;
}

// The request clamps the factor to 0–16 and keeps the file inside the persistent data folder.
void CaptureScreenshot(ScriptingStringPtr fileName, int32_t superSize)
{
    RequestScreenshot(ICallString::ToUTF8(fileName), superSize);
}

ScriptingStringPtr get_streamingAssetsPath()
{
    return NewString(GetStreamingAssetsPath());
}

ScriptingStringPtr get_persistentDataPath()
{
    return NewString(GetPersistentDataPath());
}

void OpenURL(ScriptingStringPtr url)
{
    // The shell's handler is optional; with none installed the call does nothing. The converted
    // text is a temporary that lives only until the handler returns, so a handler that opens the
    // address later must copy it.
    if (GetScriptShellServices().openURL != nullptr)
        GetScriptShellServices().openURL(ICallString::ToUTF8(url).c_str());
}

int32_t get_targetFrameRate()
{
    return GetTargetFrameRate();
}

// The value is handed on unchanged; no range is checked at this level.
void set_targetFrameRate(int32_t frameRate)
{
    SetTargetFrameRate(frameRate);
}

int32_t get_systemLanguage()
{
    return GetSystemLanguageCode();
}
}

// Runs as an entry of the registry's logMessage callbacks, put there by SetLogCallbackDefined. It
// turns both texts into managed strings and invokes the managed callback with them.
void ForwardLogToScripts(const char* message, const char* stackTrace, LogType type, bool onMainThread)
{
    // A message can be logged while there is no scripting manager or domain, and is then dropped
    // for scripts, since neither the strings nor the call could be made.
    if (GetScriptingManagerUntyped() == nullptr || ScriptingDomainGet() == nullptr)
        return;
    ScriptingInvocation invocation(GetCommonScriptingClasses().applicationCallLogCallback);
    // Held here: the argument list does not hold what it carries.
    const Managed::Ref<System::String> messageText(ScriptingStringNew(message));
    const Managed::Ref<System::String> stackTraceText(ScriptingStringNew(stackTrace));
    // The arguments are positional: message, stack trace, type, main-thread flag. A change of
    // order or type here needs the same change in the managed callback.
    ScriptingArguments& arguments = invocation.Arguments();
    arguments.AddObject(messageText.Get());
    arguments.AddObject(stackTraceText.Get());
    arguments.AddInt(static_cast<int32_t>(type));
    arguments.AddBoolean(onMainThread);
    // Receives an exception raised by the managed callback; it is not passed on to the code that
    // logged. Logging it from here would bring the new message back into this function while it is
    // registered.
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

namespace ApplicationBindings
{
// Switches the forwarding of engine log messages to scripts on or off.
void SetLogCallbackDefined(bool defined)
{
    // Bound by reference, since a copy would leave the registry's own list unchanged.
    auto& callbacks = GetEngineCallbackRegistry().logMessage;
    if (!defined)
        callbacks.Unregister(&ForwardLogToScripts);
    else if (!callbacks.IsRegistered(&ForwardLogToScripts))
        callbacks.Register(&ForwardLogToScripts);
}
}

// Each string must match the managed type and method name exactly. The cast to an untyped pointer
// drops the signature, so the compiler cannot notice when a parameter or return type differs from
// the managed declaration; change both sides together.
void RegisterApplicationBindings()
{
    using namespace ApplicationBindings;
    RegisterInternalCall("VornaEngine.Application::get_isPlaying", reinterpret_cast<const void*>(&get_isPlaying));
    RegisterInternalCall("VornaEngine.Application::get_isEditor", reinterpret_cast<const void*>(&get_isEditor));
    RegisterInternalCall("VornaEngine.Application::get_platform", reinterpret_cast<const void*>(&get_platform));
    RegisterInternalCall("VornaEngine.Application::CaptureScreenshot", reinterpret_cast<const void*>(&CaptureScreenshot));
    RegisterInternalCall("VornaEngine.Application::get_streamingAssetsPath", reinterpret_cast<const void*>(&get_streamingAssetsPath));
    RegisterInternalCall("VornaEngine.Application::get_persistentDataPath", reinterpret_cast<const void*>(&get_persistentDataPath));
    RegisterInternalCall("VornaEngine.Application::OpenURL", reinterpret_cast<const void*>(&OpenURL));
    RegisterInternalCall("VornaEngine.Application::get_targetFrameRate", reinterpret_cast<const void*>(&get_targetFrameRate));
    RegisterInternalCall("VornaEngine.Application::set_targetFrameRate", reinterpret_cast<const void*>(&set_targetFrameRate));
    RegisterInternalCall("VornaEngine.Application::get_systemLanguage", reinterpret_cast<const void*>(&get_systemLanguage));
    RegisterInternalCall("VornaEngine.Application::SetLogCallbackDefined", reinterpret_cast<const void*>(&SetLogCallbackDefined));
}

// Managed stack traces for the log and the message and stack of a managed exception,
// through the engine assembly's VornaEngine.StackTraceUtility.
#include <atomic>

#include "Platform/ManagedRuntime/Invocation.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedThread.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/Object.h"

namespace
{
// Handed to SetProjectFolder: no project folder exists with this runtime (21 characters).
constexpr char kProjectFolderPlaceholder[] = "<VornaManagedRuntime>";
// sizeof counts the terminating zero: 21 characters and one more make 22. Changing the text's
// length stops the build here.
static_assert(sizeof(kProjectFolderPlaceholder) == 22);
constexpr const char* kNoFileInformation = "<No file information with the Vorna managed runtime>";

// Shared by all threads that postprocess a trace; atomic, so that one of them alone makes the
// call.
std::atomic<bool> s_ProjectFolderSet{false};

void SetProjectFolderOnce(const CommonScriptingClasses& classes)
{
    // The null test comes first, so that a call made while the method is missing leaves the flag
    // clear and a later one can still set the folder. The exchange returns the old value, so only
    // the first caller gets past it. As the flag is set before the invocation, logging that leads
    // back here returns at once.
    if (classes.stackTraceUtilitySetProjectFolder == nullptr || s_ProjectFolderSet.exchange(true))
        return;
    // Keeps the string referenced during the call, since the argument array holds only a bare
    // pointer.
    Managed::Ref<System::String> folder(ScriptingStringNew(kProjectFolderPlaceholder));
    void* arguments[] = {folder.Get()};
    ScriptingExceptionPtr exception = nullptr;
    ScriptingMethodInvoke(classes.stackTraceUtilitySetProjectFolder, nullptr, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception);
}
}

// Writes processed only when it returns true; when the method is missing or throws, the caller's
// string is left as it was, and both callers in this file rely on that.
bool PostprocessStackTrace(const char* stackTrace, core::string& processed)
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    SetProjectFolderOnce(classes);
    if (classes.stackTraceUtilityPostprocessStacktrace == nullptr)
        return false;
    Managed::Ref<System::String> raw(ScriptingStringNew(stackTrace));
    bool stripEngineInternalInformation = true;
    // A reference argument is passed as the object pointer itself, a value type as the address of
    // its value.
    void* arguments[] = {raw.Get(), &stripEngineInternalInformation};
    ScriptingExceptionPtr exception = nullptr;
    Managed::Ref<System::Object> result(
        ScriptingMethodInvoke(classes.stackTraceUtilityPostprocessStacktrace, nullptr, arguments, &exception));
    if (exception != nullptr)
    {
        // Takes over the floating exception so that it is released at the end of this block.
        Managed::Ref<System::Object> dropped(exception);
        PrintConsole("Failed to postprocess stacktrace\n");
        return false;
    }
    // A null result is no failure: ScriptingStringToUTF8 turns it into an empty string and true is
    // returned.
    processed = ScriptingStringToUTF8(static_cast<ScriptingStringPtr>(result.Get()));
    return true;
}

void ExtractManagedStackTrace(const char*, core::string& strippedStackTrace, core::string& stackTrace, int32_t,
                              core::string& file, int32_t* line, uint32_t mode, int32_t)
{
    // The extraction runs managed code, which needs an attached thread. On this and the other
    // early returns up to the invocation both output strings stay untouched.
    if ((mode & kLogModeNoStackTrace) != 0 || !Managed::IsCurrentThreadAttached())
        return;
    const Managed::Method* extract = GetCommonScriptingClasses().stackTraceUtilityExtractStackTrace;
    if (extract == nullptr)
        return;
    ScriptingExceptionPtr exception = nullptr;
    Managed::Ref<System::Object> result(ScriptingMethodInvoke(extract, nullptr, nullptr, &exception));
    if (exception != nullptr)
    {
        Managed::Ref<System::Object> dropped(exception);
        PrintConsole("Failed to extract the stack trace from the log message\n");
        return;
    }
    stackTrace = ScriptingStringToUTF8(static_cast<ScriptingStringPtr>(result.Get()));
    if (stackTrace.empty())
        return;
    if ((mode & kLogModeDontExtractStackTrace) == 0)
        stackTrace = FormatString("%s\n[%s line %d]", stackTrace.c_str(), file.c_str(), line != nullptr ? *line : 0);
    // On success both outputs hold the processed text. Otherwise stackTrace keeps the raw one and
    // strippedStackTrace what the caller passed in.
    if (PostprocessStackTrace(stackTrace.c_str(), strippedStackTrace))
        stackTrace = strippedStackTrace;
}

// Gets the two texts from the managed utility or, when its method is missing, from the exception
// itself, and fills the record only after that. If the utility throws, the function logs this and
// returns with the record unchanged.
void ExtractExceptionStringAndStack(ScriptingExceptionPtr exception, ScriptingExceptionRecord& record)
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    Managed::Ref<System::String> message;
    Managed::Ref<System::String> stack;
    if (classes.stackTraceUtilityExtractStringFromExceptionInternal != nullptr)
    {
        // The last two arguments are addresses of the local references: the managed method stores
        // its strings there, and the references release them on return.
        void* arguments[] = {exception, &message, &stack};
        ScriptingExceptionPtr second = nullptr;
        ScriptingMethodInvoke(classes.stackTraceUtilityExtractStringFromExceptionInternal, nullptr, arguments, &second);
        if (second != nullptr)
        {
            // Holds the second exception while its class name is read for the message below, then
            // releases it.
            Managed::Ref<System::Object> dropped(second);
            const core::string text =
                core::string("Couldn't extract exception string from exception (another exception of class '") +
                second->GetClass().GetName() + "' was thrown while processing the stack trace)";
            LogMessage(text.c_str(), 0, __FILE__, __LINE__, kLogModeError);
            return;
        }
    }
    else if (exception != nullptr && exception->GetClass().IsSubclassOf(System::Exception::StaticClass()))
    {
        // Without the engine assembly the runtime's own texts stand in.
        const System::Exception* thrown = static_cast<const System::Exception*>(exception);
        const Managed::Ref<System::String> description = thrown->ToString();
        const Managed::Ref<System::String> trace = thrown->GetStackTrace();
        message = description;
        stack = trace;
    }
    // A text that was not delivered leaves its field in the record as the caller had it.
    if (message)
        record.message = ScriptingStringToUTF8(message.Get());
    if (stack)
        record.stackTrace = ScriptingStringToUTF8(stack.Get());
    // Set beforehand so that, if postprocessing fails, both fields hold the raw trace; if it
    // succeeds, both hold the processed one.
    record.strippedStackTrace = record.stackTrace;
    if (PostprocessStackTrace(record.stackTrace.c_str(), record.strippedStackTrace))
        record.stackTrace = record.strippedStackTrace;
    // These three are the same for every exception: no source position is taken from the trace,
    // and the line is -1.
    record.errorNumber = 0;
    record.file = kNoFileInformation;
    record.line = -1;
}

// Raising managed exceptions from native code. Each raise throws: the exception unwinds
// the native frames to the managed caller of the internal call.
#include <cstdarg>
#include <cstdio>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/Object.h"

namespace
{
// Messages longer than this (without the terminator) are cut.
constexpr size_t kMessageBufferSize = 5120;

[[noreturn]] void RaiseWithClass(const Managed::Class* exceptionClass, const char* nameSpace, const char* name, const char* message)
{
    if (exceptionClass == nullptr)
    {
        // The class belongs to the scripting API; without it the message still reaches the caller.
        ErrorStringMsg("Unable to find exception class %s.%s", nameSpace, name);
        exceptionClass = &System::Exception::StaticClass();
    }
    Managed::RaiseWithMessage(*exceptionClass, message);
}

[[noreturn]] void RaiseCore(const char* nameSpace, const char* name, const char* message)
{
    RaiseWithClass(Managed::CoreLibrary().FindClass(nameSpace, name), nameSpace, name, message);
}

// printf rules; texts longer than the buffer are cut. A null format gives the empty text.
__attribute__((format(printf, 3, 0))) void FormatMessage(char* message, size_t size, const char* format, va_list args)
{
    if (format == nullptr)
        message[0] = '\0';
    else
        vsnprintf(message, size, format, args);
}

const Managed::Class* FindVornaExceptionClass()
{
    GameScriptManager* manager = GetScriptingManager();
    ScriptingImagePtr image = manager != nullptr ? manager->GetAssemblyImage(0) : nullptr;
    return image != nullptr ? image->FindClass("VornaEngine", "VornaException") : nullptr;
}
}

// Formats into the stack buffer "message" of 5120 bytes.
#define VORNA_FORMAT_MESSAGE(format)                                          \
    char message[kMessageBufferSize];                                         \
    {                                                                         \
        va_list args;                                                         \
        va_start(args, format);                                               \
        FormatMessage(message, sizeof(message), format, args);                \
        va_end(args);                                                         \
    }

#define VORNA_RAISE_CORE(Function, NameSpace, Name) \
    void Function(const char* format, ...)          \
    {                                               \
        VORNA_FORMAT_MESSAGE(format)                \
        RaiseCore(NameSpace, Name, message);        \
    }

VORNA_RAISE_CORE(RaiseIndexOutOfRangeException, "System", "IndexOutOfRangeException")
VORNA_RAISE_CORE(RaiseNullException, "System", "NullReferenceException")
VORNA_RAISE_CORE(RaiseArgumentException, "System", "ArgumentException")
VORNA_RAISE_CORE(RaiseInvalidOperationException, "System", "InvalidOperationException")
VORNA_RAISE_CORE(RaiseInvalidCastException, "System", "InvalidCastException")
VORNA_RAISE_CORE(RaiseSecurityException, "System.Security", "SecurityException")
#undef VORNA_RAISE_CORE

void RaiseVornaException(const char* format, ...)
{
    VORNA_FORMAT_MESSAGE(format)
    RaiseWithClass(FindVornaExceptionClass(), "VornaEngine", "VornaException", message);
}

void RaiseManagedExceptionFormatted(const char* nameSpace, const char* name, const char* format, ...)
{
    VORNA_FORMAT_MESSAGE(format)
    RaiseCore(nameSpace, name, message);
}
#undef VORNA_FORMAT_MESSAGE

void RaiseArgumentNullException(const char* parameterName)
{
    Managed::ThrowArgumentNull(parameterName);
}

void RaiseNullExceptionNoMessage()
{
    Managed::RaiseWithMessage(System::NullReferenceException::StaticClass(), "");
}

void RaiseNullExceptionObjectNull()
{
    Managed::RaiseWithMessage(System::NullReferenceException::StaticClass(), "(null)");
}

/*
 * Logs failed checks and uncaught exceptions with enough context to trace them. A failed check is
 * logged and, unless NDEBUG is defined, stops the process. An uncaught exception reaches the
 * terminate handler, which works out the type name, message and call stack, logs them as one entry
 * and passes control to the handler it replaced. That second path works only once
 * InstallUncaughtExceptionHandler has run.
 */
#include "Classes/ShellAssertion.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "Runtime/Utilities/Logging.h"

namespace
{
std::terminate_handler s_PreviousTerminateHandler = nullptr;

std::string ShellCallStackText()
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    std::string text;
    // The symbol array and its strings are one malloc block, so a single free releases it; a null
    // result leaves the text empty.
    if (char** symbols = backtrace_symbols(frames, count))
    {
        for (int i = 0; i < count; ++i)
        {
            text += symbols[i];
            text += '\n';
        }
        std::free(symbols);
    }
    return text;
}

std::string ShellExceptionTypeName(const std::type_info* type)
{
    if (type == nullptr)
        return "unknown";
    int status = 0;
    char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    // A non-zero status means demangling failed, and the raw name is used instead; freeing a null
    // name is harmless.
    std::string result = status == 0 && name != nullptr ? name : type->name();
    std::free(name);
    return result;
}

[[noreturn]] void ShellUncaughtExceptionHandler()
{
    std::string reason = "no message";
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (std::exception_ptr current = std::current_exception())
    {
        try
        {
            // Rethrowing is how the message is reached; a thrown int, for example, lands in the
            // second catch and keeps "no message".
            std::rethrow_exception(current);
        }
        catch (const std::exception& exception)
        {
            reason = exception.what();
        }
        catch (...)
        {
        }
    }
    // The exception's texts are data: arguments of the format, never the format.
    LogMessage(FormatString("Uncaught exception: %s: %s\n%s", ShellExceptionTypeName(type).c_str(), reason.c_str(),
                            ShellCallStackText().c_str())
                   .c_str(),
               0, __FILE__, __LINE__, kLogModeError);
    std::fflush(stdout);
    if (s_PreviousTerminateHandler != nullptr)
        s_PreviousTerminateHandler();
    std::abort();
}
}

void ShellAssertionFailed(const char* file, int32_t line, const char* text)
{
    LogMessage(FormatString("Assertion failed in %s line %d: %s", file, (int)line, text).c_str(), 0, file, line, kLogModeError);
#ifndef NDEBUG
    std::fflush(stdout);
    std::abort();
#endif
}

void InstallUncaughtExceptionHandler()
{
    std::terminate_handler previous = std::set_terminate(&ShellUncaughtExceptionHandler);
    // On a second install the previous handler is this one; storing it would make the handler call
    // itself without end.
    if (previous != &ShellUncaughtExceptionHandler)
        s_PreviousTerminateHandler = previous;
}

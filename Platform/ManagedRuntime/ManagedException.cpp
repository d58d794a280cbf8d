/*
 * Creates managed exception objects and throws them as C++ carriers. The helpers prepare an
 * object, mostly through CreateException, and end in Throw, which records a stack trace and picks
 * the carrier through the class's m_Throw. The carrier holds a reference, so the object outlives
 * the unwinding frames.
 */
#include "Platform/ManagedRuntime/ManagedException.h"

#include <cstdarg>
#include <cstdio>

#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedThread.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace Managed
{
// The exception must not be null. The text is built here so that what() can return it without
// allocating; an empty message leaves just the class name.
ManagedException::ManagedException(System::Exception* exception) : m_Object(exception)
{
    m_What = exception->GetClass().GetFullName();
    const core::string message = System::String::ToUTF8(exception->GetMessage().Get());
    if (!message.empty())
        m_What += ": " + message;
}

System::Exception* CreateException(const Class& exceptionClass, const char* message)
{
    const Class* klass = &exceptionClass;
    // A class that is abstract or no exception falls back to System.Exception, so the cast below
    // holds.
    if (!klass->IsSubclassOf(System::Exception::StaticClass()) || klass->IsAbstract())
        klass = &System::Exception::StaticClass();
    Ref<System::Exception> exception(static_cast<System::Exception*>(klass->CreateZeroed()));
    if (message != nullptr)
        exception->SetMessage(System::String::New(message).Get());
    return exception.Detach();
}

void Throw(System::Exception* exception)
{
    if (exception == nullptr)
        ThrowNullReference();
    // Holds the object while the trace string is allocated and the carrier is built.
    Ref<System::Exception> keep(exception);
    // An object thrown again keeps the trace of its first throw.
    if (!exception->GetStackTrace())
        exception->SetStackTrace(System::String::New(CaptureStackTrace()).Get());
    if (exception->GetClass().m_Throw != nullptr)
        exception->GetClass().m_Throw(exception);
    // Used for classes that registered no m_Throw; handlers for a derived Thrown type do not catch
    // this one.
    throw Thrown<System::Exception>(exception);
}

void RaiseWithMessage(const Class& exceptionClass, const char* message)
{
    Throw(CreateException(exceptionClass, message));
}

void RaiseFormatted(const Class& exceptionClass, const char* format, ...)
{
    char buffer[5120];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    // Must come before the raise, which does not return.
    va_end(args);
    RaiseWithMessage(exceptionClass, buffer);
}

void ThrowIndexOutOfRange()
{
    Raise<System::IndexOutOfRangeException>();
}

void ThrowOverflow()
{
    Raise<System::OverflowException>();
}

// Sets no message, only the parameter name.
void ThrowArgumentNull(const char* paramName)
{
    Ref<System::ArgumentNullException> exception(
        static_cast<System::ArgumentNullException*>(System::ArgumentNullException::StaticClass().CreateZeroed()));
    exception->SetParamName(System::String::New(paramName).Get());
    Throw(exception.Get());
}

void ThrowArgument(const char* message, const char* paramName)
{
    Ref<System::ArgumentException> exception(
        static_cast<System::ArgumentException*>(CreateException(System::ArgumentException::StaticClass(), message)));
    exception->SetParamName(System::String::New(paramName).Get());
    Throw(exception.Get());
}

void ThrowInvalidCast(const Class& from, const Class& to)
{
    // The temporary names live until the full call ends, so the c_str pointers stay valid during
    // formatting.
    RaiseFormatted(System::InvalidCastException::StaticClass(), "Unable to cast object of type '%s' to type '%s'.",
                   from.GetFullName().c_str(), to.GetFullName().c_str());
}
}

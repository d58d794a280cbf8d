// Raising managed exceptions from C++. A managed exception travels as a C++ exception
// whose type mirrors the managed hierarchy: Managed::Thrown<System::ArgumentException>
// is caught by catch (Managed::Thrown<System::Exception>&) and by
// catch (Managed::ManagedException&). Native frames unwind on the way, running their
// destructors; the runtime's invocation entry turns it back into the exception object.
#pragma once

#include <exception>

#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Utilities/EngineString.h"

namespace Managed
{
class ManagedException : public std::exception
{
public:
    explicit ManagedException(System::Exception* exception);
    System::Exception* GetObject() const noexcept { return m_Object.Get(); }
    // "Namespace.Class: message" in UTF-8.
    const char* what() const noexcept override { return m_What.c_str(); }

private:
    Ref<System::Exception> m_Object;
    core::string m_What;
};

template<class T>
class Thrown : public Thrown<typename T::Super>
{
public:
    using Thrown<typename T::Super>::Thrown;
    T* Get() const noexcept { return static_cast<T*>(this->GetObject()); }
};

template<>
class Thrown<System::Exception> : public ManagedException
{
public:
    using ManagedException::ManagedException;
    System::Exception* Get() const noexcept { return GetObject(); }
};

// A new exception object of an exception class with a UTF-8 message (null keeps the
// class's default message); floating until referenced.
System::Exception* CreateException(const Class& exceptionClass, const char* message);
// Throws the carrier of the object's class, recording the managed stack trace first
// when the object has none.
[[noreturn]] void Throw(System::Exception* exception);
[[noreturn]] void RaiseWithMessage(const Class& exceptionClass, const char* message);
// printf-style message, cut to 5119 bytes.
[[noreturn]] void RaiseFormatted(const Class& exceptionClass, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
template<class T>
[[noreturn]] inline void Raise(const char* message = nullptr)
{
    RaiseWithMessage(T::StaticClass(), message);
}

[[noreturn]] void ThrowIndexOutOfRange();
[[noreturn]] void ThrowOverflow();
[[noreturn]] void ThrowArgumentNull(const char* paramName);
// ArgumentException with a UTF-8 message and parameter name.
[[noreturn]] void ThrowArgument(const char* message, const char* paramName);
// "Unable to cast object of type 'From' to type 'To'."
[[noreturn]] void ThrowInvalidCast(const Class& from, const Class& to);
}

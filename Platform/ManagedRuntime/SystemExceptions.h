// The managed exception hierarchy of the core library. Raising one throws its C++
// carrier (ManagedException.h); the invocation entry catches it and hands the object
// back, so a managed exception never leaves the runtime as a C++ exception.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
// Named here just through pointers and Ref; the .cpp, which builds strings, includes the full
// type.
class String;

// Holds the message, stack trace and inner exception for the whole hierarchy. Subclasses normally
// replace just GetDefaultMessage; one that adds to the text, as ArgumentException does, overrides
// GetMessage.
class Exception : public Object
{
    VORNA_CLASS(Exception, Object)
public:
    // The message, or the class's default message when none was given.
    virtual Managed::Ref<String> GetMessage() const;
    // GetMessage falls back to this text when m_Message is null. A subclass that does not override
    // it would show this one, naming System.Exception rather than itself.
    virtual const char* GetDefaultMessage() const { return "Exception of type 'System.Exception' was thrown."; }
    // Null until SetStackTrace is called with a string; ToString does not fill it in.
    Managed::Ref<String> GetStackTrace() const { return m_StackTrace; }
    Managed::Ref<Exception> GetInnerException() const { return m_InnerException; }
    // "Namespace.Class: message", then the stack trace on the next lines.
    Managed::Ref<String> ToString() const;

    // Setting null brings the default message back, since GetMessage tests m_Message on each call.
    void SetMessage(String* message) { m_Message = message; }
    void SetStackTrace(String* trace) { m_StackTrace = trace; }
    // Stored for GetInnerException alone; ToString does not print the inner exception.
    void SetInnerException(Exception* inner) { m_InnerException = inner; }

private:
    // Null means that no message was given, which differs from an empty one: an empty string
    // object is returned as it is.
    Managed::Ref<String> m_Message;
    Managed::Ref<String> m_StackTrace;
    Managed::Ref<Exception> m_InnerException;
};

// Defines a subclass that differs from its parent in default text alone. It declares the class but
// does not register it: each use needs its own registration in SystemExceptions.cpp. A class with
// fields or further overrides has to be written out, as ArgumentException is.
#define VORNA_EXCEPTION_CLASS(Type, Parent, DefaultMessage)                          \
    class Type : public Parent                                                       \
    {                                                                                \
        VORNA_CLASS(Type, Parent)                                                    \
    public:                                                                          \
        const char* GetDefaultMessage() const override { return DefaultMessage; }    \
    };

// Order matters in this list: a parent has to be defined before the classes that derive from it,
// such as ArithmeticException before OverflowException.
VORNA_EXCEPTION_CLASS(SystemException, Exception, "System error.")
VORNA_EXCEPTION_CLASS(NullReferenceException, SystemException, "Object reference not set to an instance of an object.")
VORNA_EXCEPTION_CLASS(InvalidOperationException, SystemException, "Operation is not valid due to the current state of the object.")
VORNA_EXCEPTION_CLASS(ObjectDisposedException, InvalidOperationException, "Cannot access a disposed object.")
VORNA_EXCEPTION_CLASS(IndexOutOfRangeException, SystemException, "Index was outside the bounds of the array.")
VORNA_EXCEPTION_CLASS(InvalidCastException, SystemException, "Specified cast is not valid.")
VORNA_EXCEPTION_CLASS(MissingMethodException, SystemException, "Attempted to access a missing method.")
VORNA_EXCEPTION_CLASS(ArithmeticException, SystemException, "Overflow or underflow in the arithmetic operation.")
VORNA_EXCEPTION_CLASS(OverflowException, ArithmeticException, "Arithmetic operation resulted in an overflow.")
VORNA_EXCEPTION_CLASS(DivideByZeroException, ArithmeticException, "Attempted to divide by zero.")
VORNA_EXCEPTION_CLASS(NotSupportedException, SystemException, "Specified method is not supported.")
VORNA_EXCEPTION_CLASS(NotImplementedException, SystemException, "The method or operation is not implemented.")
VORNA_EXCEPTION_CLASS(FormatException, SystemException, "Invalid format.")
VORNA_EXCEPTION_CLASS(OutOfMemoryException, SystemException, "Insufficient memory to continue the execution of the program.")

// Carries the name of the parameter; the message shows it on a second line.
class ArgumentException : public SystemException
{
    VORNA_CLASS(ArgumentException, SystemException)
public:
    // Adds the parameter name to the base result, whether that was a given message or the default
    // one.
    Managed::Ref<String> GetMessage() const override;
    const char* GetDefaultMessage() const override { return "Value does not fall within the expected range."; }
    Managed::Ref<String> GetParamName() const { return m_ParamName; }
    // The name is kept apart from the message, so the two can be set in either order; they are
    // joined when GetMessage runs.
    void SetParamName(String* name) { m_ParamName = name; }

private:
    // When this is empty, GetMessage returns the base message unchanged.
    Managed::Ref<String> m_ParamName;
};

// These follow ArgumentException because they derive from it, and so inherit the parameter name
// and its extra message line.
VORNA_EXCEPTION_CLASS(ArgumentNullException, ArgumentException, "Value cannot be null.")
VORNA_EXCEPTION_CLASS(ArgumentOutOfRangeException, ArgumentException, "Specified argument was out of the range of valid values.")
#undef VORNA_EXCEPTION_CLASS
}

namespace System::Collections::Generic
{
class KeyNotFoundException : public System::SystemException
{
    VORNA_CLASS(KeyNotFoundException, System::SystemException)
public:
    const char* GetDefaultMessage() const override { return "The given key was not present in the dictionary."; }
};
}

namespace System::Reflection
{
// Wraps an exception thrown inside a method invoked by reflection; the thrown one is its inner exception.
class TargetInvocationException : public System::Exception
{
    // Derives from Exception directly, so it is not a SystemException like most classes here.
    VORNA_CLASS(TargetInvocationException, System::Exception)
public:
    const char* GetDefaultMessage() const override { return "Exception has been thrown by the target of an invocation."; }
};
}

namespace System::Security
{
class SecurityException : public System::SystemException
{
    VORNA_CLASS(SecurityException, System::SystemException)
public:
    const char* GetDefaultMessage() const override { return "Security error."; }
};
}

namespace System::Runtime::InteropServices
{
// A value that cannot cross to native code in the form asked for.
class MarshalDirectiveException : public System::SystemException
{
    VORNA_CLASS(MarshalDirectiveException, System::SystemException)
public:
    const char* GetDefaultMessage() const override { return "Marshaling directives are invalid."; }
};
}

namespace System::IO
{
// Base of the two stream and file errors below, so code that handles IOException covers them too.
// It is also raised itself for failures without a class of their own.
class IOException : public System::SystemException
{
    VORNA_CLASS(IOException, System::SystemException)
public:
    const char* GetDefaultMessage() const override { return "I/O error occurred."; }
};

// Raised by File::OpenRead when the path does not exist; other failures to open give a plain
// IOException.
class FileNotFoundException : public IOException
{
    VORNA_CLASS(FileNotFoundException, IOException)
public:
    const char* GetDefaultMessage() const override { return "Unable to find the specified file."; }
};

// Raised by BinaryReader when the stream ends inside a value. Stream::Read itself reports the end
// by returning 0.
class EndOfStreamException : public IOException
{
    VORNA_CLASS(EndOfStreamException, IOException)
public:
    const char* GetDefaultMessage() const override { return "Attempted to read past the end of the stream."; }
};
}

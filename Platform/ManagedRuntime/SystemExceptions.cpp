/*
 * Registers the core library's exception classes and builds the texts they show. A message comes
 * from the stored string or, without one, from the class's virtual default text; ArgumentException
 * extends that result with its parameter name. ToString goes through the same virtual GetMessage,
 * so a subclass's additions show up there as well. Classes directly in System without fields of
 * their own share one registration macro, while those in nested namespaces are written out with
 * dotted names.
 */
#include "Platform/ManagedRuntime/SystemExceptions.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"

using namespace Managed;

VORNA_CLASS_BEGIN(System::Exception, "System", "Exception", Managed::CoreLibrary, kClassPublic | kClassSerializable)
    VORNA_NAMED_FIELD("_message", m_Message);
    VORNA_NAMED_FIELD("_stackTraceString", m_StackTrace);
    VORNA_NAMED_FIELD("_innerException", m_InnerException);
    // Registered as virtual because ArgumentException registers an override under the same name.
    VORNA_NAMED_METHOD("get_Message", GetMessage).Virtual();
    VORNA_NAMED_METHOD("get_StackTrace", GetStackTrace);
    VORNA_NAMED_METHOD("get_InnerException", GetInnerException);
    VORNA_NAMED_METHOD("ToString", ToString);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::ArgumentException, "System", "ArgumentException", Managed::CoreLibrary, kClassPublic | kClassSerializable)
    VORNA_NAMED_FIELD("_paramName", m_ParamName);
    // Pairs with the virtual get_Message of System.Exception, as the C++ override does.
    VORNA_NAMED_METHOD("get_Message", GetMessage).Override();
    VORNA_NAMED_METHOD("get_ParamName", GetParamName);
VORNA_CLASS_END

#define VORNA_EXCEPTION_REGISTRATION(Namespace, Type)                                                          \
    VORNA_CLASS_BEGIN(Namespace::Type, #Namespace, #Type, Managed::CoreLibrary, kClassPublic | kClassSerializable) \
    VORNA_CLASS_END

VORNA_EXCEPTION_REGISTRATION(System, SystemException)
VORNA_EXCEPTION_REGISTRATION(System, NullReferenceException)
VORNA_EXCEPTION_REGISTRATION(System, InvalidOperationException)
VORNA_EXCEPTION_REGISTRATION(System, ObjectDisposedException)
VORNA_EXCEPTION_REGISTRATION(System, IndexOutOfRangeException)
VORNA_EXCEPTION_REGISTRATION(System, InvalidCastException)
VORNA_EXCEPTION_REGISTRATION(System, MissingMethodException)
VORNA_EXCEPTION_REGISTRATION(System, ArithmeticException)
VORNA_EXCEPTION_REGISTRATION(System, OverflowException)
VORNA_EXCEPTION_REGISTRATION(System, DivideByZeroException)
VORNA_EXCEPTION_REGISTRATION(System, NotSupportedException)
VORNA_EXCEPTION_REGISTRATION(System, NotImplementedException)
VORNA_EXCEPTION_REGISTRATION(System, FormatException)
VORNA_EXCEPTION_REGISTRATION(System, OutOfMemoryException)
VORNA_EXCEPTION_REGISTRATION(System, ArgumentNullException)
VORNA_EXCEPTION_REGISTRATION(System, ArgumentOutOfRangeException)
#undef VORNA_EXCEPTION_REGISTRATION

VORNA_CLASS_BEGIN(System::Collections::Generic::KeyNotFoundException, "System.Collections.Generic", "KeyNotFoundException", Managed::CoreLibrary, kClassPublic | kClassSerializable)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::Reflection::TargetInvocationException, "System.Reflection", "TargetInvocationException", Managed::CoreLibrary, kClassPublic | kClassSerializable)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::Security::SecurityException, "System.Security", "SecurityException", Managed::CoreLibrary, kClassPublic | kClassSerializable)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::Runtime::InteropServices::MarshalDirectiveException, "System.Runtime.InteropServices", "MarshalDirectiveException",
                  Managed::CoreLibrary, kClassPublic | kClassSerializable)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::IO::IOException, "System.IO", "IOException", Managed::CoreLibrary, kClassPublic | kClassSerializable)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(System::IO::FileNotFoundException, "System.IO", "FileNotFoundException", Managed::CoreLibrary, kClassPublic | kClassSerializable)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(System::IO::EndOfStreamException, "System.IO", "EndOfStreamException", Managed::CoreLibrary, kClassPublic | kClassSerializable)
VORNA_CLASS_END

namespace System
{
// A stored message is returned as it is. Otherwise each call makes a new string from
// GetDefaultMessage, and the result is not kept in m_Message.
Managed::Ref<String> Exception::GetMessage() const
{
    if (m_Message)
        return m_Message;
    return String::New(GetDefaultMessage());
}

Managed::Ref<String> Exception::ToString() const
{
    // The class of the object itself, not System.Exception: a FormatException without a message
    // gives "System.FormatException: Invalid format."
    core::string text = GetClass().GetFullName();
    const core::string message = String::ToUTF8(GetMessage().Get());
    // With an empty message the separator is dropped too, leaving just the class name.
    if (!message.empty())
        text += ": " + message;
    const core::string trace = String::ToUTF8(m_StackTrace.Get());
    if (!trace.empty())
        text += "\n" + trace;
    return String::New(text);
}

Managed::Ref<String> ArgumentException::GetMessage() const
{
    // The qualified call picks the base version; an unqualified one would call this override again
    // without end.
    Managed::Ref<String> message = Exception::GetMessage();
    const core::string name = String::ToUTF8(m_ParamName.Get());
    // Without a parameter name the message stays a single line.
    if (name.empty())
        return message;
    // For an ArgumentNullException with the default message and the name "key", this gives "Value
    // cannot be null.", a line break, then "Parameter name: key".
    return String::New(message->ToUTF8() + "\nParameter name: " + name);
}
}

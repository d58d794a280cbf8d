// The runtime's invoke entry. A managed exception never leaves it: the result is null
// and the exception object comes back through the out argument (floating until
// referenced). The call runs under a managed frame of the method, so stack traces show
// it.
#pragma once

namespace System
{
class Object;
class Array;
}

namespace Managed
{
class Method;

// arguments: one address per parameter (see Invoker). For an instance method of a
// reference class the target is the object (virtual methods run the target class's
// override); for a value-type class, the address of the value.
System::Object* Invoke(const Method& method, System::Object* target, void** arguments, System::Object** exception) noexcept;
// The arguments as an object array: value parameters take the boxed value's address.
System::Object* InvokeWithObjectArray(const Method& method, System::Object* target, System::Array* arguments,
                                      System::Object** exception) noexcept;
// For managed callers: exceptions propagate.
System::Object* InvokeOrThrow(const Method& method, System::Object* target, void** arguments);
}

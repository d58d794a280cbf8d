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
template<class T>
class Ref;

// arguments: one address per parameter (see Invoker). For an instance method of a
// reference class the target is the object (virtual methods run the target class's
// override); for a value-type class, the address of the value.
System::Object* Invoke(const Method& method, System::Object* target, void** arguments, System::Object** exception) noexcept;
// Binds an object array to the method's first parameters as reflection does: a null passes
// a value type's default, a value of another type raises ArgumentException (nothing is
// called). A by-reference parameter works on the array's slot: a reference one through the
// slot itself, a value one through a copy of the box put into the slot, so what the method
// writes is in the array afterwards. keep holds the default boxes for the call's length.
void BindObjectArguments(const Method& method, System::Array& arguments, void** addresses, Ref<System::Object>* keep);
// The arguments as an object array, bound as above.
System::Object* InvokeWithObjectArray(const Method& method, System::Object* target, System::Array* arguments,
                                      System::Object** exception) noexcept;
// For managed callers: exceptions propagate.
System::Object* InvokeOrThrow(const Method& method, System::Object* target, void** arguments);
}

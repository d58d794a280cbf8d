/*
 * Runs managed methods from native callers and turns what they throw into exception objects. Calls
 * with an object array are first bound to one address per parameter, then take the same path as
 * Invoke. The inline header holds the call itself, and the out-of-line handlers here keep the
 * catch code off its callers' paths.
 */
#include "Platform/ManagedRuntime/Invocation.h"

#include <new>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/InvokeInline.h"
#include "Platform/ManagedRuntime/SystemArray.h"

namespace Managed
{
Ref<System::Object> CaughtAsManagedException()
{
    try
    {
        // Rethrows the exception in flight to sort it by type, so this must run inside a catch
        // handler; elsewhere it would terminate the process. bad_alloc is caught ahead of
        // std::exception, its base.
        throw;
    }
    catch (const ManagedException& e)
    {
        return Ref<System::Object>(e.GetObject());
    }
    catch (const std::bad_alloc&)
    {
        return Ref<System::Object>(CreateException(System::OutOfMemoryException::StaticClass(), nullptr));
    }
    catch (const std::exception& e)
    {
        return Ref<System::Object>(CreateException(System::Exception::StaticClass(), e.what()));
    }
}

System::Object* HoldCaughtManagedException()
{
    Ref<System::Object> caught = CaughtAsManagedException();
    // This count outlives the local Ref, whose own count ends on return; the caller has to give it
    // back.
    if (caught != nullptr)
        caught->AddReference();
    return caught.Get();
}

System::Object* InvokeOrThrow(const Method& method, System::Object* target, void** arguments)
{
    return CallOrThrow(method, target, arguments);
}

System::Object* Invoke(const Method& method, System::Object* target, void** arguments, System::Object** exception) noexcept
{
    return InvokeInline(method, target, arguments, exception);
}

void BindObjectArguments(const Method& method, System::Array& arguments, void** addresses, Ref<System::Object>* keep)
{
    // All arguments are checked before any is bound, so a type mismatch leaves the caller's array
    // unchanged. The array needs at least as many elements as the method has parameters.
    for (int32_t i = 0; i < method.GetParamCount(); ++i)
    {
        const Class& type = *method.GetParamType(i);
        System::Object* argument = *arguments.GetReferenceSlot(i);
        // A box must match a value type exactly, except that an enum and its base type stand in
        // for each other. There is no widening: a boxed Int16 does not fit an Int32 parameter.
        const bool fits = argument == nullptr ||
                          (type.IsValueType() ? &argument->GetClass() == &type || argument->GetClass().GetEnumBaseType() == &type ||
                                                    type.GetEnumBaseType() == &argument->GetClass()
                                              : argument->GetClass().IsSubclassOf(type));
        if (!fits)
            RaiseFormatted(System::ArgumentException::StaticClass(), "Object of type '%s' cannot be converted to type '%s'.",
                           argument->GetClass().GetFullName().c_str(), type.GetFullName().c_str());
    }
    for (int32_t i = 0; i < method.GetParamCount(); ++i)
    {
        const Class& type = *method.GetParamType(i);
        System::Object** slot = arguments.GetReferenceSlot(i);
        if (!type.IsValueType())
        {
            // A reference passed by value is the object pointer itself; only a by-reference one is
            // the address of the slot.
            addresses[i] = method.IsParamByRef(i) ? static_cast<void*>(slot) : *slot;
            continue;
        }
        if (*slot == nullptr || method.IsParamByRef(i))
        {
            // The default of a value type: zero bytes (the largest value type is far smaller).
            alignas(16) static const unsigned char kZeroValue[1024] = {};
            if (*slot == nullptr && type.GetValueSize() > sizeof(kZeroValue))
                RaiseFormatted(System::NotSupportedException::StaticClass(), "No default for '%s'.", type.GetFullName().c_str());
            // The copy keeps a by-reference call from writing into a box that others may share:
            // given a box of 5, a method that writes 7 leaves that box at 5 while the array's slot
            // holds a new box with 7.
            keep[i] = BoxValue(type, *slot != nullptr ? Unbox(*slot) : kZeroValue);
            if (method.IsParamByRef(i))
                arguments.SetRef(i, keep[i].Get());
        }
        // Entries of keep must come in null, since a leftover one would be taken in place of the
        // array's box.
        addresses[i] = Unbox(keep[i] ? keep[i].Get() : *slot);
    }
}

System::Object* InvokeWithObjectArray(const Method& method, System::Object* target, System::Array* arguments,
                                      System::Object** exception) noexcept
{
    void* addresses[32];
    Ref<System::Object> keep[32];
    const int32_t count = method.GetParamCount();
    const int32_t given = arguments != nullptr ? arguments->GetLength() : 0;
    // The fixed buffers above set the limit of 32. A null array counts as empty, which suits a
    // method without parameters, and surplus arguments are ignored.
    if (count > 32 || given < count)
    {
        if (exception != nullptr)
            *exception = CreateException(System::ArgumentException::StaticClass(), "Parameter count mismatch.");
        return nullptr;
    }
    Ref<System::Exception> refused;
    try
    {
        if (count > 0)
            BindObjectArguments(method, *arguments, addresses, keep);
    }
    catch (const ManagedException& e)
    {
        refused = e.GetObject();
    }
    // Handed over only once the carrier has let go of it, so the object floats alive.
    if (refused)
    {
        // Without an out argument the refusal shows only as a null result.
        if (exception != nullptr)
            *exception = refused.Detach();
        return nullptr;
    }
    // The boxes in keep live until this returns, so the addresses stay valid throughout the call.
    return Invoke(method, target, addresses, exception);
}
}

#include "Platform/ManagedRuntime/Invocation.h"

#include <new>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedThread.h"
#include "Platform/ManagedRuntime/SystemArray.h"

namespace Managed
{
System::Object* InvokeOrThrow(const Method& method, System::Object* target, void** arguments)
{
    const Method* resolved = &method;
    const bool valueTypeMethod = method.GetClass() != nullptr && method.GetClass()->IsValueType();
    Ref<System::Object> keepAlive;
    if (method.IsInstance())
    {
        if (target == nullptr)
            ThrowNullReference();
        if (!valueTypeMethod)
        {
            resolved = target->GetClass().ResolveVirtual(method);
            keepAlive = target;
        }
    }
    if (resolved->GetInvoker() == nullptr)
        RaiseFormatted(System::MissingMethodException::StaticClass(), "Cannot invoke abstract method %s",
                       resolved->GetDisplayName().c_str());
    ManagedFrame frame(*resolved);
    return resolved->GetInvoker()(method.IsInstance() ? target : nullptr, arguments);
}

System::Object* Invoke(const Method& method, System::Object* target, void** arguments, System::Object** exception) noexcept
{
    if (exception != nullptr)
        *exception = nullptr;
    Ref<System::Exception> thrown;
    try
    {
        return InvokeOrThrow(method, target, arguments);
    }
    catch (const ManagedException& e)
    {
        thrown = e.GetObject();
    }
    catch (const std::bad_alloc&)
    {
        thrown = CreateException(System::OutOfMemoryException::StaticClass(), nullptr);
    }
    catch (const std::exception& e)
    {
        thrown = CreateException(System::Exception::StaticClass(), e.what());
    }
    if (exception != nullptr)
        *exception = thrown.Detach();
    return nullptr;
}

System::Object* InvokeWithObjectArray(const Method& method, System::Object* target, System::Array* arguments,
                                      System::Object** exception) noexcept
{
    void* addresses[32];
    const int32_t count = method.GetParamCount();
    const int32_t given = arguments != nullptr ? arguments->GetLength() : 0;
    if (count > 32 || given < count)
    {
        if (exception != nullptr)
            *exception = CreateException(System::ArgumentException::StaticClass(), "Parameter count mismatch.");
        return nullptr;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        System::Object* argument = *arguments->GetReferenceSlot(i);
        addresses[i] = method.GetParamType(i)->IsValueType() ? Unbox(argument) : argument;
    }
    return Invoke(method, target, addresses, exception);
}
}

// Strings, arrays, boxed values, object creation and invocation.
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/Domain.h"
#include "Platform/ManagedRuntime/GCHandle.h"
#include "Platform/ManagedRuntime/Invocation.h"
#include "Platform/ManagedRuntime/InvokeInline.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingMethodInvokeInline.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/UnicodeConversion.h"

ScriptingStringPtr ScriptingStringNew(const char* utf8)
{
    return System::String::NewRawFromUTF8(utf8, utf8 != nullptr ? std::char_traits<char>::length(utf8) : 0);
}

ScriptingStringPtr ScriptingStringNewWithLength(const char* utf8, size_t byteCount)
{
    return System::String::NewRawFromUTF8(utf8, byteCount);
}

namespace
{
// The code units narrowed to bytes, and all their bits or-ed together: under 0x80 the bytes are
// the text. (No early exit, so the loop takes whole vectors of code units at a time.)
char16_t NarrowCodeUnits(const char16_t* chars, size_t units, char* bytes)
{
    char16_t allBits = 0;
    for (size_t i = 0; i < units; ++i)
    {
        allBits |= chars[i];
        bytes[i] = static_cast<char>(chars[i]);
    }
    return allBits;
}
}

core::string ScriptingStringToUTF8(ScriptingStringPtr text)
{
    if (text == nullptr)
        return core::string();
    const size_t units = static_cast<size_t>(text->GetLength());
    if (units == 0)
        return core::string();
    // Names crossing to the engine (axes, buttons, tags, messages) are mostly short and ASCII:
    // their code units are their bytes. A short text is narrowed on the stack in the pass that
    // checks it; a long one is checked first, so that an ASCII one is narrowed straight into its
    // string with no scratch buffer.
    const char16_t* chars = text->GetChars();
    char local[256];
    const bool onStack = units <= sizeof(local) / 4;
    if (onStack && NarrowCodeUnits(chars, units, local) < 0x80)
        return core::string(local, units);
    if (!onStack)
    {
        char16_t allBits = 0;
        for (size_t i = 0; i < units; ++i)
            allBits |= chars[i];
        if (allBits < 0x80)
        {
            core::string result(units, '\0');
            NarrowCodeUnits(chars, units, result.data());
            return result;
        }
    }
    // Other texts convert on the stack when short (keys, names: most of what bindings are handed).
    char* buffer = onStack ? local : static_cast<char*>(AllocateWithLabel(units * 4, kMemTempAlloc, 16, __FILE__, __LINE__));
    if (buffer == nullptr)
        return core::string();
    size_t written = 0;
    UTF16ToUTF8(reinterpret_cast<const uint16_t*>(chars), units, buffer, &written);
    core::string result(buffer, written);
    if (buffer != local)
        FreeWithLabel(buffer, kMemTempAlloc);
    return result;
}

ScriptingArrayPtr ScriptingArrayNew(ScriptingClassPtr elementClass, int32_t, int64_t length)
{
    return System::Array::NewRaw(*elementClass, length);
}

ScriptingArrayPtr ScriptingArrayNewInHandle(ScriptingClassPtr elementClass, int32_t, int64_t length, ScriptingGCHandle& handle)
{
    Managed::Ref<System::Array> array = System::Array::New(*elementClass, length);
    handle = Managed::GCHandleNew(array.Get(), Managed::kGCHandleStrong);
    return array.Get();
}

ScriptingClassPtr ScriptingArrayClassOf(ScriptingClassPtr elementClass, int32_t rank)
{
    return &elementClass->GetArrayClass(rank);
}

void ScriptingArraySetRef(ScriptingArrayPtr array, int32_t index, ScriptingObjectPtr value)
{
    Managed::StoreReference(ScriptingArrayElementRefPtr(array, index), value);
}

void ScriptingStoreReference(ScriptingObjectPtr* slot, ScriptingObjectPtr value)
{
    Managed::StoreReference(slot, value);
}

ScriptingObjectPtr ScriptingObjectNew(ScriptingClassPtr klass)
{
    try
    {
        return klass->CreateZeroed();
    }
    catch (const Managed::ManagedException&)
    {
        return nullptr;
    }
}

void ScriptingObjectRetain(ScriptingObjectPtr object)
{
    if (object != nullptr)
        object->AddReference();
}

ScriptingObjectPtr ScriptingObjectReleaseFloating(ScriptingObjectPtr object)
{
    if (object != nullptr)
        object->RemoveReferenceKeepAlive();
    return object;
}

void ScriptingObjectRunDefaultConstructor(ScriptingObjectPtr object)
{
    object->GetClass().RunDefaultConstructor(object);
}

void ScriptingObjectRunConstructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exception)
{
    Managed::Ref<System::Exception> thrownObject;
    try
    {
        object->GetClass().RunDefaultConstructor(object);
    }
    catch (const Managed::ManagedException& thrown)
    {
        thrownObject = thrown.GetObject();
    }
    // Detached once the carrier has released its reference: floating for the caller, as the
    // invocation entry hands exceptions back.
    *exception = thrownObject.Detach();
}

void ScriptingObjectInitLogException(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectRunConstructor(object, &exception);
    if (exception != nullptr)
        LogScriptingException(exception);
}

namespace
{
// A new wrapper of the class bound to the native object, or the one another thread bound first;
// `made` is the wrapper made here. Null for no native object or no wrapper.
ScriptingObjectPtr BindNewWrapper(ScriptingClassPtr klass, Object* native, ScriptingObjectPtr& made)
{
    made = native != nullptr ? ScriptingObjectNew(klass) : nullptr;
    return made != nullptr ? GetOrCreateScriptingWrapperLocked(*native, made) : nullptr;
}
} // namespace

ScriptingObjectPtr ScriptingObjectNewForNative(ScriptingClassPtr klass, Object* native)
{
    ScriptingObjectPtr made = nullptr;
    return BindNewWrapper(klass, native, made);
}

ScriptingObjectPtr ScriptingObjectNewForNativeWithConstructor(ScriptingClassPtr klass, Object* native,
                                                              ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    ScriptingObjectPtr made = nullptr;
    ScriptingObjectPtr bound = BindNewWrapper(klass, native, made);
    // Only the wrapper made here is new; one another thread bound first was constructed there.
    if (bound != nullptr && bound == made)
        ScriptingObjectRunConstructor(bound, exception);
    return bound;
}

ScriptingClassPtr ScriptingObjectGetClass(ScriptingObjectPtr object)
{
    return &object->GetClass();
}

ScriptingMethodPtr ScriptingObjectGetVirtualMethod(ScriptingObjectPtr object, ScriptingMethodPtr method)
{
    if (object == nullptr || method == nullptr)
        return method;
    return object->GetClass().ResolveVirtual(*method);
}

ScriptingObjectPtr ScriptingBoxValue(ScriptingClassPtr valueClass, const void* value)
{
    return Managed::BoxValue(*valueClass, value);
}

void* ScriptingUnbox(ScriptingObjectPtr boxed)
{
    return Managed::Unbox(boxed);
}

ScriptingObjectPtr scriptinginvoke::RefuseMissingArguments(ScriptingExceptionPtr* out)
{
    *out = Managed::CreateException(System::ArgumentException::StaticClass(), "Parameter count mismatch.");
    return nullptr;
}

ScriptingObjectPtr ScriptingInvokeMethod(ScriptingMethodPtr method, ScriptingObjectPtr target, ScriptingArguments& arguments,
                                         ScriptingExceptionPtr* exception, int32_t options)
{
    ScriptingExceptionPtr ignored = nullptr;
    ScriptingExceptionPtr* out = exception != nullptr ? exception : &ignored;
    *out = nullptr;
    if ((options & kScriptingInvokeArgumentsAsObjectArray) == 0)
    {
        if (arguments.GetCount() < method->GetParamCount())
            return scriptinginvoke::RefuseMissingArguments(out);
        if (Managed::IsPlainStaticCall(*method))
            return Managed::InvokePlainInline(*method, nullptr, arguments.GetArgumentAddresses(), out);
        if (Managed::IsPlainInstanceCall(*method, target))
            return Managed::InvokePlainInline(*method, target, arguments.GetArgumentAddresses(), out);
    }
    target = scriptinginvoke::InvocationTarget(method, target);
    if ((options & kScriptingInvokeArgumentsAsObjectArray) != 0)
    {
        Managed::Ref<System::Array> array(arguments.ToObjectArray());
        return Managed::InvokeWithObjectArray(*method, target, array.Get(), out);
    }
    // Inline: the engine's calls with arguments (messages with a value, the facade) come here.
    return Managed::InvokeInline(*method, target, arguments.GetArgumentAddresses(), out);
}

ScriptingObjectPtr ScriptingMethodInvoke(ScriptingMethodPtr method, ScriptingObjectPtr target, void** arguments,
                                         ScriptingExceptionPtr* exception)
{
    // Every script message's call comes here: the runtime's invoke is inlined.
    return ScriptingMethodInvokeInline(method, target, arguments, exception);
}

void ScriptingUnhandledException(ScriptingExceptionPtr exception)
{
    if (exception != nullptr)
        Managed::GetRootDomain().RaiseUnhandledException(exception);
}

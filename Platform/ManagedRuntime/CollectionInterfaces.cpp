/*
 * Registers the core collection interfaces and lets C++ code drive any managed object through
 * them. The interfaces consist of abstract methods without a body, so a call looks up the method
 * in the interface's record and invokes it on the target. The calls to get an enumerator, advance
 * it, read its current object and dispose it share one checked helper. Advancing a native
 * coroutine takes a direct path instead.
 */
#include "Platform/ManagedRuntime/CollectionInterfaces.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/Invocation.h"
#include "Platform/ManagedRuntime/ManagedThread.h"

using namespace Managed;

namespace
{
// The abstract flag is given by hand because the C++ classes have no pure virtual functions from
// which the builder could derive it.
constexpr uint32_t kInterfaceFlags = kClassPublic | kClassInterface | kClassAbstract;
}

VORNA_CLASS_BEGIN(System::IDisposable, "System", "IDisposable", Managed::CoreLibrary, kInterfaceFlags)
    c.AbstractMethod<void()>("Dispose");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::Collections::IEnumerable, "System.Collections", "IEnumerable", Managed::CoreLibrary, kInterfaceFlags)
    c.AbstractMethod<System::Collections::IEnumerator*()>("GetEnumerator");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::Collections::IEnumerator, "System.Collections", "IEnumerator", Managed::CoreLibrary, kInterfaceFlags)
    c.AbstractMethod<bool()>("MoveNext");
    c.AbstractMethod<System::Object*()>("get_Current");
    c.AbstractMethod<void()>("Reset");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::Collections::ICollection, "System.Collections", "ICollection", Managed::CoreLibrary, kInterfaceFlags)
    VORNA_IMPLEMENTS(System::Collections::IEnumerable);
    c.AbstractMethod<int32_t()>("get_Count");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::Collections::IList, "System.Collections", "IList", Managed::CoreLibrary, kInterfaceFlags)
    VORNA_IMPLEMENTS(System::Collections::ICollection);
    c.AbstractMethod<System::Object*(int32_t)>("get_Item");
    c.AbstractMethod<void(int32_t, System::Object*)>("set_Item");
    c.AbstractMethod<int32_t(System::Object*)>("Add");
    c.AbstractMethod<void()>("Clear");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::Collections::IDictionary, "System.Collections", "IDictionary", Managed::CoreLibrary, kInterfaceFlags)
    VORNA_IMPLEMENTS(System::Collections::ICollection);
    c.AbstractMethod<System::Object*(System::Object*)>("get_Item");
    c.AbstractMethod<void(System::Object*, System::Object*)>("set_Item");
    c.AbstractMethod<void(System::Object*, System::Object*)>("Add");
    c.AbstractMethod<bool(System::Object*)>("Contains");
    c.AbstractMethod<void(System::Object*)>("Remove");
    c.AbstractMethod<void()>("Clear");
VORNA_CLASS_END

namespace Managed
{
namespace
{
// Serves methods without parameters, hence the count of 0 and the null argument array. The lookup
// result is dereferenced unchecked, so the name must be one registered for the interface above.
System::Object* CallInterfaceMethod(System::Object* target, const Class& interfaceClass, const char* name)
{
    // This has to come first, since the class check reads the target.
    if (target == nullptr)
        ThrowNullReference();
    if (!target->GetClass().IsSubclassOf(interfaceClass))
        ThrowInvalidCast(target->GetClass(), interfaceClass);
    return InvokeOrThrow(*interfaceClass.FindMethod(name, 0), target, nullptr);
}
}

System::Object* EnumerableGetEnumerator(System::Object* enumerable)
{
    return CallInterfaceMethod(enumerable, System::Collections::IEnumerable::StaticClass(), "GetEnumerator");
}

bool EnumeratorMoveNext(System::Object* enumerator)
{
    // Native coroutines step every frame: the sealed enumerator is called in its own managed
    // frame, without the interface lookup and the boxed result.
    if (enumerator != nullptr && &enumerator->GetClass() == &CoroutineEnumerator::StaticClass())
    {
        // The lookup runs once, on the first call. Comparing the exact class before it is
        // sufficient because CoroutineEnumerator is sealed.
        static const Method& s_MoveNext = *CoroutineEnumerator::StaticClass().FindMethod("MoveNext", 0, 0);
        const ManagedFrame frame(s_MoveNext);
        return static_cast<CoroutineEnumerator*>(enumerator)->MoveNext();
    }
    // The invoker boxes the bool result, so it has to be unboxed here.
    return *static_cast<bool*>(Unbox(CallInterfaceMethod(enumerator, System::Collections::IEnumerator::StaticClass(), "MoveNext")));
}

System::Object* EnumeratorGetCurrent(System::Object* enumerator)
{
    return CallInterfaceMethod(enumerator, System::Collections::IEnumerator::StaticClass(), "get_Current");
}

void DisposeIfDisposable(System::Object* object)
{
    // Null and objects without Dispose are passed over silently. Without this test the helper
    // would raise an exception for them, and callers could not hand in an arbitrary enumerator.
    if (object != nullptr && object->GetClass().IsSubclassOf(System::IDisposable::StaticClass()))
        CallInterfaceMethod(object, System::IDisposable::StaticClass(), "Dispose");
}
}

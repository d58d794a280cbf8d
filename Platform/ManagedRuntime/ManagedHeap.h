// Managed memory: allocation, destruction, the cycle collector, finalizers, statics and
// the liveness pass.
//
// Lifetime is reference counting; the collector frees what counting cannot (cycles and
// objects that were never referenced). It is a trial deletion over every object: the
// references held by registered fields (the class metadata) and by registered statics
// are subtracted from the counts; an object with count left over is held from outside
// (C++ locals, coroutine frames, lambda captures, native containers, strong GC handles)
// and is a root, as are the statics. Whatever the roots do not reach is freed. It runs
// only at CollectGarbage (explicit, and at the engine's safe points) on the main thread,
// never behind the back of code holding raw pointers.
//
// A box of a plain value (no references inside) dropped on the main thread is not freed at
// once: it waits, still in the heap's table but left out of the counts, to be the main thread's
// next box of its class. A collection on the main thread frees the waiting ones; one on another
// thread frees no plain box.
//
// Concurrency: allocation and destruction are safe from any thread (one heap lock); a
// collection holds that lock and must not overlap another thread's release of its last
// reference to an object (the engine's loading thread only creates objects).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace Managed
{
// Bits of an object's state word.
enum ObjectState : uint32_t
{
    kStateDying = 0x1,
    kStateFinalized = 0x2,
    kStateHasWeakHandle = 0x4,
    kStateLivenessMark = 0x8,
    kStateHeld = System::Object::kHeldState,
};

// Zeroed storage for an object of klass (size bytes, header included) with its prefix, left out
// of the heap until EnterObject; the C++ object is not yet constructed. Label kMemManaged. A maker
// that constructs its object and takes its first reference before entering it is safe from a
// collection on another thread, which would free an entered object it finds unreferenced: one
// still being made, or a floating one its maker is about to hold.
void* AllocateUnenteredObjectStorage(const Class& klass, size_t size);
void EnterObject(System::Object* object) noexcept;
// Enters a constructed object its maker has not counted yet (it is handed out bare). Made off the
// main thread, it is entered held: its maker stores it (in a handle, a field or a Ref) right
// after, and the main thread's collection would free it unreferenced before that; its last
// release then destroys it. Made on the main thread, it floats until the next collection.
void EnterBareObject(System::Object* object) noexcept;
// EnterObject, then the managed parameterless constructor klass registered (New without arguments:
// one call for both).
void EnterObjectAndRunDefaultConstructor(const Class& klass, System::Object* object);
// On the main thread, a dropped box of valueClass (a plain value: no references inside) kept for
// reuse: a live box of count zero, its value still the old one; null when none waits.
System::Object* TakeSpareBox(const Class& valueClass) noexcept;
// Frees unentered storage whose construction failed.
void FreeObjectStorage(void* storage) noexcept;

// Creates a T with its C++ constructor; without arguments also runs the managed
// constructor the class registered.
template<class T, class... A>
Ref<T> New(A&&... args)
{
    static_assert(std::is_same_v<typename T::ManagedSelf, T>, "a managed class declares itself with VORNA_CLASS");
    const Class& klass = T::StaticClass();
    void* storage = AllocateUnenteredObjectStorage(klass, sizeof(T));
    T* object;
    try
    {
        object = new (storage) T(std::forward<A>(args)...);
    }
    catch (...)
    {
        FreeObjectStorage(storage);
        throw;
    }
    AsObject(object)->AddFirstReference();
    Ref<T> result(object, AdoptReference());
    if constexpr (sizeof...(A) == 0)
        EnterObjectAndRunDefaultConstructor(klass, AsObject(object));
    else
        EnterObject(AsObject(object));
    return result;
}

// Full collection, then the finalizers (main thread).
void CollectGarbage();
// Runs the finalizers queued so far; does nothing off the main thread.
void RunPendingFinalizers();
// Number of live managed objects.
size_t GetObjectCount();
// Number of managed objects made since start, the freed ones included.
uint64_t GetCreatedObjectCount();

// A reference cell outside any managed object that the collector treats as a static.
void RegisterStaticReference(System::Object** cell);
void UnregisterStaticReference(System::Object** cell);

// A Ref that is a static of the collector (use for globals and class statics).
template<class T>
class StaticRef : public Ref<T>
{
public:
    StaticRef() { RegisterStaticReference(reinterpret_cast<System::Object**>(static_cast<Ref<T>*>(this))); }
    ~StaticRef() { UnregisterStaticReference(reinterpret_cast<System::Object**>(static_cast<Ref<T>*>(this))); }
    StaticRef(const StaticRef&) = delete;
    using Ref<T>::operator=;
};

// The liveness pass: begin, statics, one call per root, end. Each marking step reports
// the newly reached instances of the filter class (or its subclasses) in batches of at
// most 64. The collector's lock is held from begin to end: onBegin runs just before it
// is taken, onEnd just after it is released.
using LivenessCallback = void (*)(System::Object** objects, int32_t count, void* userData);
using LivenessLockCallback = void (*)();
struct LivenessState;
LivenessState* LivenessBegin(const Class* filter, int32_t capacity, LivenessCallback callback, void* userData,
                             LivenessLockCallback onEnd, LivenessLockCallback onBegin);
// Marks from the statics and from objects held from outside managed memory (GC handles
// excluded: the engine passes the objects it holds as roots).
void LivenessFromStatics(LivenessState* state);
void LivenessFromRoot(LivenessState* state, System::Object* root);
void LivenessEnd(LivenessState* state);
}

/*
 * Exercises persistent events from stored data to the running listener. Stored calls and runtime
 * listeners are turned into one execution list when an event is invoked, and each listener method
 * appends a line to the shared s_Calls log, which the tests compare for order, count and
 * arguments. Small managed classes registered here serve as targets: engine objects that can be
 * marked destroyed, a plain object, and one that changes its event while being called. Other tests
 * watch the managed object count or a weak handle to see what an invocation allocates and what it
 * keeps alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/GCHandle.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/TypeNames.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Events/GenericEvents.h"

using namespace VornaEngine::Events;
using Managed::Ref;

namespace EventTests
{
// The assembly is registered with its file extension but loaded, and named in qualified type
// names, as plain EventTests.
VORNA_DECLARE_ASSEMBLY(EventTestAssembly)
VORNA_ASSEMBLY(EventTestAssembly, "EventTests.dll")

std::vector<std::string> s_Calls;

// A stand-in engine object: alive while its cachedPtr is set.
class Listener : public VornaEngine::Object
{
    VORNA_CLASS(Listener, VornaEngine::Object)
public:
    // The handlers write the tag, the method and the argument, so one log shows which listener
    // ran, in which order and with what value.
    void OnPlain() { s_Calls.push_back(m_Tag + ":plain"); }
    void OnInt(int32_t value) { s_Calls.push_back(m_Tag + ":int " + std::to_string(value)); }
    // The value is logged in whole tenths, which keeps the text short and exact: 1.5 becomes "15"
    // and -1.0 becomes "-10".
    void OnFloat(float value) { s_Calls.push_back(m_Tag + ":float " + std::to_string(int(value * 10))); }
    void OnString(System::String* value) { s_Calls.push_back(m_Tag + ":string " + (value ? value->ToUTF8() : "null")); }
    void OnBool(bool value) { s_Calls.push_back(m_Tag + ":bool " + (value ? "1" : "0")); }
    void OnObject(VornaEngine::Object* value) { s_Calls.push_back(m_Tag + ":object " + (value ? "set" : "null")); }
    void OnListener(Listener* value) { s_Calls.push_back(m_Tag + ":listener " + (value ? "set" : "null")); }
    void OnBoxed(System::Object* value) { s_Calls.push_back(m_Tag + ":boxed " + (value ? "set" : "null")); }
    void Hidden() { s_Calls.push_back(m_Tag + ":hidden"); }
    // Raises before anything is logged, so a failed call leaves no line in s_Calls.
    void Throws() { Managed::Raise<System::InvalidOperationException>("listener failed"); }
    std::string m_Tag = "a";
};

// Has no methods of its own, so finding OnPlain on it has to go through the base class.
class DerivedListener : public Listener
{
    VORNA_CLASS(DerivedListener, Listener)
};

// An engine object like Listener but not derived from it, which makes it a wrongly typed argument
// for OnListener.
class Other : public VornaEngine::Object
{
    VORNA_CLASS(Other, VornaEngine::Object)
};

// A plain managed listener (no engine object).
class Plain : public System::Object
{
    VORNA_CLASS(Plain, System::Object)
public:
    void OnPlain() { s_Calls.push_back("plain object"); }
};

// A listener that, at its first call, takes itself off its event and invokes the event again:
// the nested invocation rebuilds the execution list while the outer one runs this call from it.
class Reentrant : public System::Object
{
    VORNA_CLASS(Reentrant, System::Object)
public:
    void OnCall()
    {
        s_Calls.push_back("reentrant");
        // The nested invocation could call this object again if its removal failed; a null event
        // then ends the recursion after one more line in the log.
        if (m_Event == nullptr)
            return;
        // The pointer is copied because the field has to be cleared before the nested Invoke, not
        // after it.
        PersistentEvent* event = m_Event;
        m_Event = nullptr;
        // Removal goes by target and method, so the listener needs no reference to its own
        // delegate. That leaves the event's call as the thing that has to keep the delegate alive.
        event->RemoveListenerByMethod(this, GetClass().FindMethod("OnCall"));
        event->Invoke();
        // The call running this method (and its delegate) must still be alive.
        s_Calls.push_back(Managed::GCHandleGetTarget(m_OwnCallback) != nullptr ? "reentrant after" : "reentrant after its call was freed");
    }
    // Non-null only until the first call; the test sets it and keeps the event itself alive.
    PersistentEvent* m_Event = nullptr;
    // A weak handle on the delegate of this listener's call.
    uint32_t m_OwnCallback = 0;
};

// Stored calls and FindMethod look methods up by name, so a handler used in a test has to be
// registered here under that name.
VORNA_CLASS_BEGIN(Listener, "EventTests", "Listener", EventTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnPlain);
    VORNA_METHOD(OnInt);
    VORNA_METHOD(OnFloat);
    VORNA_METHOD(OnString);
    VORNA_METHOD(OnBool);
    VORNA_METHOD(OnObject);
    VORNA_METHOD(OnListener);
    VORNA_METHOD(OnBoxed);
    // The C++ method is public; it is this registration that makes it private to the lookup, which
    // must then refuse it.
    VORNA_METHOD(Hidden).Private();
    VORNA_METHOD(Throws);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(DerivedListener, "EventTests", "DerivedListener", EventTestAssembly, Managed::kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(Other, "EventTests", "Other", EventTestAssembly, Managed::kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(Plain, "EventTests", "Plain", EventTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnPlain);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(Reentrant, "EventTests", "Reentrant", EventTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnCall);
VORNA_CLASS_END

int s_Alive = 0;

// Makes an engine object that counts as alive. Only the fact that the cached pointer is not null
// matters, so all objects can share the address of one static integer.
template<class T>
Ref<T> NewAlive(const char* tag = "a")
{
    Ref<T> object = Managed::New<T>();
    object->SetCachedPtr(&s_Alive);
    // Holds for Listener itself and classes derived from it. The branch has to be resolved at
    // compile time, because Other has no m_Tag and the assignment would not compile for it.
    if constexpr (std::is_base_of_v<Listener, T>)
        object->m_Tag = tag;
    return object;
}

class PersistentEvents : public testing::Test
{
protected:
    void SetUp() override
    {
        Managed::LoadAssembly("VornaEngine");
        Managed::LoadAssembly("EventTests");
        // The log is a global that outlives each test, so lines from an earlier test would
        // otherwise show up in the next one.
        s_Calls.clear();
    }

    // Builds a call as loaded data would describe it and puts it straight into the stored list,
    // without going through the event's own methods. The tests therefore add stored calls before
    // the first Invoke, which builds the execution list from them. The call is returned so that
    // its arguments and state can be filled in; left as it is, the state lets the call run.
    static Ref<StoredCall> AddStored(PersistentEventBase& event, VornaEngine::Object* target, const char* method, int32_t mode)
    {
        Ref<StoredCall> call = Managed::New<StoredCall>();
        call->m_CallTarget = target;
        call->m_CallMethodName = System::String::New(method);
        call->m_CallMode = mode;
        event.GetStoredCallGroup()->m_StoredCalls->Add(call);
        return call;
    }

    // Makes a new delegate on each call, so two results for one method are different objects with
    // the same target and method. The name must be registered for the target's class or one of its
    // bases.
    static Ref<EventCallback> Callback(System::Object* target, const char* method)
    {
        const Managed::Method* found = target->GetClass().FindMethod(method);
        return Ref<EventCallback>(static_cast<EventCallback*>(
            System::MulticastDelegate::Create(EventCallback::StaticClass(), target, *found).Get()));
    }

    static std::vector<std::string> Calls() { return s_Calls; }
};

TEST_F(PersistentEvents, StoredCallsRunInDataOrderThenRuntimeListenersAndOffOrUnknownCallsNever)
{
    Ref<Listener> first = NewAlive<Listener>("first");
    Ref<Listener> second = NewAlive<Listener>("second");
    Ref<PersistentEvent> event = Managed::New<PersistentEvent>();
    AddStored(*event, second.Get(), "OnPlain", kStoredCallNoArgument);
    AddStored(*event, first.Get(), "OnInt", kStoredCallIntArgument)->m_CallArguments->m_StoredInt = 7;
    // State 0 switches the call off, although its target and method are valid.
    AddStored(*event, first.Get(), "OnPlain", kStoredCallNoArgument)->m_CallState = 0;
    // No call is made for mode 7, which is not among the known modes.
    AddStored(*event, first.Get(), "OnPlain", 7);
    AddStored(*event, first.Get(), "OnFloat", kStoredCallFloatArgument)->m_CallArguments->m_StoredFloat = 1.5f;
    Ref<StoredCall> text = AddStored(*event, first.Get(), "OnString", kStoredCallStringArgument);
    text->m_CallArguments->m_StoredString = System::String::New("hi");
    // State 1 runs just as the untouched state of the other calls does.
    text->m_CallState = 1;
    AddStored(*event, first.Get(), "OnBool", kStoredCallBoolArgument)->m_CallArguments->m_StoredBool = true;
    AddStored(*event, first.Get(), "Missing", kStoredCallNoArgument);
    event->AddListener(Callback(first.Get(), "OnPlain").Get());

    event->Invoke();
    // The stored calls come first in the order they were added, which is why "second" leads; the
    // runtime listener follows.
    const std::vector<std::string> expected = {"second:plain", "first:int 7", "first:float 15", "first:string hi", "first:bool 1",
                                               "first:plain"};
    EXPECT_EQ(Calls(), expected);
    // Eight calls were stored. The one switched off, the one with the unknown mode and the one
    // with the missing method never enter the list, which leaves five.
    EXPECT_EQ(event->GetCallList().GetPersistentCallCount(), 5);
}

TEST_F(PersistentEvents, ListenersAddedTwiceRunTwiceAndRemovalByTargetAndMethodTakesEveryMatch)
{
    Ref<Listener> listener = NewAlive<Listener>();
    Ref<PersistentEvent> event = Managed::New<PersistentEvent>();
    Ref<EventCallback> callback = Callback(listener.Get(), "OnPlain");
    event->AddListener(callback.Get());
    event->AddListener(callback.Get());
    // This method was never added, so removing it must leave both OnPlain entries in place.
    event->RemoveListener(Callback(listener.Get(), "OnInt").Get());
    event->Invoke();
    EXPECT_EQ(Calls().size(), 2u);
    // One removal takes both entries, since both match the same target and method.
    event->RemoveListener(callback.Get());
    s_Calls.clear();
    event->Invoke();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(event->GetCallList().GetRuntimeCallCount(), 0);
}

TEST_F(PersistentEvents, DestroyedEngineObjectTargetsAreSkippedAndPlainTargetsAlwaysRun)
{
    Ref<Listener> listener = NewAlive<Listener>();
    // A class two steps below the engine object is one as well.
    Ref<DerivedListener> derived = NewAlive<DerivedListener>();
    Ref<Plain> plain = Managed::New<Plain>();
    Ref<PersistentEvent> event = Managed::New<PersistentEvent>();
    AddStored(*event, listener.Get(), "OnPlain", kStoredCallNoArgument);
    event->AddListener(Callback(listener.Get(), "OnPlain").Get());
    event->AddListener(Callback(derived.Get(), "OnPlain").Get());
    event->AddListener(Callback(plain.Get(), "OnPlain").Get());
    event->Invoke();
    // One stored call and three runtime listeners make four lines.
    EXPECT_EQ(Calls().size(), 4u);
    // Clearing the cached pointer marks the engine object as destroyed while the managed object
    // lives on. The event is not changed between the two invocations, so the target has to be
    // checked when a call runs, not just when the list is built.
    listener->SetCachedPtr(nullptr);
    derived->SetCachedPtr(nullptr);
    s_Calls.clear();
    event->Invoke();
    EXPECT_EQ(Calls(), std::vector<std::string>{"plain object"});
}

TEST_F(PersistentEvents, ObjectArgumentModeResolvesItsTypeAndPassesNullForAnUnrelatedObject)
{
    Ref<Listener> target = NewAlive<Listener>("t");
    Ref<Listener> argument = NewAlive<Listener>("arg");
    Ref<Other> unrelated = NewAlive<Other>();
    Ref<PersistentEvent> event = Managed::New<PersistentEvent>();
    // An empty type name looks up OnObject(VornaEngine.Object).
    AddStored(*event, target.Get(), "OnObject", kStoredCallObjectArgument)->m_CallArguments->m_StoredObject = argument;
    Ref<StoredCall> typed = AddStored(*event, target.Get(), "OnListener", kStoredCallObjectArgument);
    // The stored object is an Other while the type name asks for a Listener, so the method
    // receives null rather than an object of the wrong type.
    typed->m_CallArguments->m_StoredObject = unrelated;
    typed->m_CallArguments->m_StoredObjectTypeName =
        System::String::New("EventTests.Listener, EventTests, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Loading cuts the version, culture and key token from the type name and keeps the type and
    // the assembly.
    typed->m_CallArguments->OnAfterDeserialize();
    EXPECT_EQ(typed->m_CallArguments->m_StoredObjectTypeName->ToUTF8(), "EventTests.Listener, EventTests");
    // An unknown type name falls back to VornaEngine.Object, which OnListener does not take.
    Ref<StoredCall> unknown = AddStored(*event, target.Get(), "OnListener", kStoredCallObjectArgument);
    unknown->m_CallArguments->m_StoredObjectTypeName = System::String::New("Nowhere.Nothing");
    // The engine assembly qualifies a bare name.
    Ref<StoredCall> engine = AddStored(*event, target.Get(), "OnObject", kStoredCallObjectArgument);
    engine->m_CallArguments->m_StoredObjectTypeName = System::String::New("VornaEngine.Object");
    event->Invoke();
    // Four stored calls give three lines: the one with the unknown type finds no matching
    // OnListener and is dropped. The last one has no stored object and passes null.
    const std::vector<std::string> expected = {"t:object set", "t:listener null", "t:object null"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(PersistentEvents, LookupWalksBaseClassesBindsPublicMethodsOnlyAndKeepsPrimitivesApart)
{
    Ref<DerivedListener> derived = NewAlive<DerivedListener>("d");
    const auto* objectClass = &System::Object::StaticClass();
    EXPECT_NE(PersistentEventBase::FindMethodOnType(derived.Get(), System::String::New("OnPlain").Get(), {}), nullptr);
    // The method exists on the base class and takes no arguments, so only its private flag can
    // make the lookup fail.
    EXPECT_EQ(PersistentEventBase::FindMethodOnType(derived.Get(), System::String::New("Hidden").Get(), {}), nullptr);
    // OnBoxed takes System.Object: a requested Int32 would bind through boxing, but primitive and
    // non-primitive do not agree; a requested String binds.
    EXPECT_EQ(PersistentEventBase::FindMethodOnType(derived.Get(), System::String::New("OnBoxed").Get(), {&Managed::ClassOf<int32_t>::Get()}),
              nullptr);
    EXPECT_NE(PersistentEventBase::FindMethodOnType(derived.Get(), System::String::New("OnBoxed").Get(), {&System::String::StaticClass()}),
              nullptr);
    EXPECT_NE(PersistentEventBase::FindMethodOnType(derived.Get(), System::String::New("OnBoxed").Get(), {objectClass}), nullptr);
    // Both types are primitive, but a float is not converted to fit an Int32 parameter.
    EXPECT_EQ(PersistentEventBase::FindMethodOnType(derived.Get(), System::String::New("OnInt").Get(), {&Managed::ClassOf<float>::Get()}),
              nullptr);
}

TEST_F(PersistentEvents, AfterALoadStoredCallsRebuildOnceAtTheNextInvocationAndRuntimeListenersStay)
{
    Ref<Listener> listener = NewAlive<Listener>();
    Ref<PersistentEvent> event = Managed::New<PersistentEvent>();
    AddStored(*event, listener.Get(), "OnPlain", kStoredCallNoArgument);
    event->AddListener(Callback(listener.Get(), "OnPlain").Get());
    event->Invoke();
    // Stands for a reload of the event's data: the calls built from stored data are dropped, while
    // the runtime listener stays.
    event->OnAfterDeserialize();
    EXPECT_EQ(event->GetCallList().GetPersistentCallCount(), 0);
    event->Invoke();
    event->Invoke();
    // Two invocations after the load still give one persistent call. Rebuilding at each of them
    // without clearing would have given two.
    EXPECT_EQ(event->GetCallList().GetPersistentCallCount(), 1);
    // Three invocations with one stored call and one listener each make six lines.
    EXPECT_EQ(Calls().size(), 6u);
    EXPECT_EQ(event->GetEventTypeName()->ToUTF8(), "VornaEngine.Events.PersistentEvent, VornaEngine");
}

TEST_F(PersistentEvents, InvocationsAfterTheFirstAllocateNoManagedObjects)
{
    Ref<Listener> listener = NewAlive<Listener>();
    Ref<PersistentEvent> event = Managed::New<PersistentEvent>();
    AddStored(*event, listener.Get(), "OnPlain", kStoredCallNoArgument);
    event->AddListener(Callback(listener.Get(), "OnPlain").Get());
    event->Invoke();
    // Counted after the first invocation, because that one builds the execution list and may
    // allocate.
    const size_t before = Managed::GetObjectCount();
    for (int i = 0; i < 10; ++i)
        event->Invoke();
    EXPECT_EQ(Managed::GetObjectCount(), before);
    // One invocation before the count and ten after it, with two listeners each, make 22 lines.
    EXPECT_EQ(Calls().size(), 22u);
}

TEST_F(PersistentEvents, TypedInvocationsPassEachValueAndAllocateNothingOnceWarm)
{
    Ref<Listener> listener = NewAlive<Listener>();
    Ref<PersistentEvent1<float>> floats = Managed::New<PersistentEvent1<float>>();
    // In this mode the method gets the value given to the invocation, not a stored one.
    AddStored(*floats, listener.Get(), "OnFloat", kStoredCallEventSignature);
    floats->InvokeWithArguments(2.5f);
    const size_t before = Managed::GetObjectCount();
    floats->InvokeWithArguments(7.5f);
    floats->InvokeWithArguments(-1.0f);
    EXPECT_EQ(Managed::GetObjectCount(), before);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a:float 25", "a:float 75", "a:float -10"}));
}

TEST_F(PersistentEvents, ARebuildThatThrowsPartWayDoesNotRunItsEarlierCallsTwice)
{
    Ref<Listener> listener = NewAlive<Listener>();
    Ref<PersistentEvent> event = Managed::New<PersistentEvent>();
    AddStored(*event, listener.Get(), "OnPlain", kStoredCallNoArgument);
    Ref<StoredCall> broken = AddStored(*event, listener.Get(), "OnPlain", kStoredCallNoArgument);
    // The null arguments make the rebuild throw at the second call, when the first has already
    // been added to the list.
    broken->m_CallArguments = nullptr;
    EXPECT_THROW(event->Invoke(), Managed::Thrown<System::NullReferenceException>);
    EXPECT_THROW(event->Invoke(), Managed::Thrown<System::NullReferenceException>);
    // Each failed attempt adds the first call again, so a count of 1 after two attempts shows that
    // a rebuild starts from a cleared list.
    EXPECT_EQ(event->GetCallList().GetPersistentCallCount(), 1);
    broken->m_CallArguments = Managed::New<StoredArguments>();
    event->Invoke();
    // The failed invocations ran nothing, and the repaired event runs each of its two calls once.
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(PersistentEvents, AListenerExceptionReachesTheCallerAndLeavesLaterListenersUnrun)
{
    Ref<Listener> listener = NewAlive<Listener>();
    Ref<PersistentEvent> event = Managed::New<PersistentEvent>();
    event->AddListener(Callback(listener.Get(), "Throws").Get());
    event->AddListener(Callback(listener.Get(), "OnPlain").Get());
    EXPECT_THROW(event->Invoke(), Managed::Thrown<System::InvalidOperationException>);
    // The throwing listener comes first and its exception is not held back, so the second one is
    // not reached.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(PersistentEvents, ANestedRebuildKeepsTheRunningCallAndTheOuterInvocationGoesOnInTheNewList)
{
    Ref<PersistentEvent> event = Managed::New<PersistentEvent>();
    Ref<Plain> plain = Managed::New<Plain>();
    // Declared outside the block so that the delegate can still be checked after the local
    // references to it are gone.
    uint32_t callbackHandle = 0;
    {
        // The event's call is the only holder of the reentrant listener and its delegate.
        Ref<Reentrant> reentrant = Managed::New<Reentrant>();
        reentrant->m_Event = event.Get();
        Ref<EventCallback> callback = Callback(reentrant.Get(), "OnCall");
        // A weak handle does not keep the delegate alive, so it shows when the event lets go of
        // it.
        callbackHandle = Managed::GCHandleNew(callback.Get(), Managed::kGCHandleWeak);
        reentrant->m_OwnCallback = callbackHandle;
        event->AddListener(callback.Get());
    }
    event->AddListener(Callback(plain.Get(), "OnPlain").Get());
    // The outer run starts the reentrant call at index 0. That call removes itself and invokes
    // again, which rebuilds the list to the plain listener alone and runs it. Back in the outer
    // run, index 1 is past the end of the new list, so the plain listener is not run a second
    // time.
    event->Invoke();
    // The outer invocation reads the rebuilt list at its next step: its one call already ran.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"reentrant", "plain object", "reentrant after"}));
    s_Calls.clear();
    event->Invoke();
    EXPECT_EQ(Calls(), std::vector<std::string>{"plain object"});
    // Set aside until the outermost invocation ended, the call has gone since.
    EXPECT_EQ(Managed::GCHandleGetTarget(callbackHandle), nullptr);
    // The handle has to be freed even though its target is already gone.
    Managed::GCHandleFree(callbackHandle);
}

TEST_F(PersistentEvents, AfterAListenerExceptionARebuildReusesTheExecutionList)
{
    // An invocation left by an exception counts as ended: a rebuild after it refills the list in
    // place, as one before it did, rather than setting it aside for a running invocation.
    Ref<Listener> listener = NewAlive<Listener>();
    Ref<PersistentEvent> event = Managed::New<PersistentEvent>();
    Ref<EventCallback> plain = Callback(listener.Get(), "OnPlain");
    Ref<EventCallback> throws = Callback(listener.Get(), "Throws");
    event->AddListener(plain.Get());
    event->Invoke();
    // Adding a listener makes the execution list out of date, so the Invoke has to rebuild it. The
    // difference covers the added call as well as anything the rebuild itself creates, and is
    // therefore compared with an earlier measurement instead of with zero.
    const auto objectsForARebuild = [&] {
        const size_t before = Managed::GetObjectCount();
        event->AddListener(plain.Get());
        event->Invoke();
        return Managed::GetObjectCount() - before;
    };
    const size_t atRest = objectsForARebuild();
    event->AddListener(throws.Get());
    EXPECT_THROW(event->Invoke(), Managed::Thrown<System::InvalidOperationException>);
    // Without this the next invocation would throw again.
    event->RemoveListener(throws.Get());
    event->Invoke();
    // Had the failed invocation still counted as running, the rebuild would set the old list aside
    // and need a new one, raising the count above the first measurement.
    EXPECT_EQ(objectsForARebuild(), atRest);
    // The terms are the plain calls per invocation: one listener at first, two after the first
    // measurement, two before the exception, two after the removal and three in the last rebuild.
    EXPECT_EQ(Calls(), std::vector<std::string>(1 + 2 + 2 + 2 + 3, "a:plain"));
}

TEST_F(PersistentEvents, TypedEventsCheckTheirArgumentsAndFixedCallsPassTheirStoredValue)
{
    Ref<Listener> listener = NewAlive<Listener>();
    Ref<PersistentEvent1<float>> floats = Managed::New<PersistentEvent1<float>>();
    AddStored(*floats, listener.Get(), "OnFloat", kStoredCallEventSignature);
    // Keeps its stored 3 whatever value the event is invoked with.
    AddStored(*floats, listener.Get(), "OnInt", kStoredCallIntArgument)->m_CallArguments->m_StoredInt = 3;
    // A call added in code joins the runtime calls, so its 9 is logged after both stored ones.
    floats->AddCall(FixedArgumentCall<int32_t>::Make(listener.Get(), listener->GetClass().FindMethod("OnInt"), 9).Get());
    floats->InvokeWithArguments(2.5f);
    const std::vector<std::string> expected = {"a:float 25", "a:int 3", "a:int 9"};
    EXPECT_EQ(Calls(), expected);

    Ref<PersistentEvent1<ObjectRef>> objects = Managed::New<PersistentEvent1<ObjectRef>>();
    AddStored(*objects, listener.Get(), "OnBoxed", kStoredCallEventSignature);
    s_Calls.clear();
    objects->InvokeWithArguments(nullptr);
    EXPECT_EQ(Calls(), std::vector<std::string>{"a:boxed null"});

    // The shared reference instance over a narrower method refuses another reference type.
    Ref<ArgumentCall1<ObjectRef>> strings = ArgumentCall1<ObjectRef>::ForMethod(listener.Get(), listener->GetClass().FindMethod("OnString"));
    // The array may hold any object, so the wrong type is noticed only when the call checks its
    // argument against the String parameter.
    Ref<System::Array> notText = System::Array::New(System::Object::StaticClass(), 1);
    notText->SetRef(0, listener.Get());
    EXPECT_THROW(strings->Invoke(notText.Get()), Managed::Thrown<System::ArgumentException>);

    Ref<ArgumentCall1<int32_t>> call = ArgumentCall1<int32_t>::ForMethod(listener.Get(), listener->GetClass().FindMethod("OnInt"));
    // The method takes one argument, so an array of two is refused before the content of its slots
    // matters.
    Ref<System::Array> two = System::Array::New(System::Object::StaticClass(), 2);
    EXPECT_THROW(call->Invoke(two.Get()), Managed::Thrown<System::ArgumentException>);
    Ref<System::Array> one = System::Array::New(System::Object::StaticClass(), 1);
    one->SetRef(0, System::String::New("no int").Get());
    EXPECT_THROW(call->Invoke(one.Get()), Managed::Thrown<System::ArgumentException>);
    listener->SetCachedPtr(nullptr);
    // The argument is now valid, so the empty log can only come from the destroyed target, which
    // is skipped without an exception.
    one->SetRef(0, Managed::Box(int32_t(4)).Get());
    s_Calls.clear();
    call->Invoke(one.Get());
    EXPECT_TRUE(Calls().empty());
    // A missing target is refused when the call is made, not when it is invoked.
    EXPECT_THROW(ArgumentCall1<int32_t>::ForMethod(nullptr, listener->GetClass().FindMethod("OnInt")),
                 Managed::Thrown<System::ArgumentNullException>);
}

TEST_F(PersistentEvents, GenericInstancesAndQualifiedNamesResolve)
{
    const Managed::Class& definition = EventGenericDefinition(kFixedArgumentCallGeneric, 1);
    EXPECT_EQ(Managed::FindGenericInstance(definition, {&Managed::ClassOf<int32_t>::Get()}), &FixedArgumentCall<int32_t>::StaticClass());
    // No instance over double is known, and the search returns null rather than creating one.
    EXPECT_EQ(Managed::FindGenericInstance(definition, {&Managed::ClassOf<double>::Get()}), nullptr);
    EXPECT_EQ(Managed::FindClassByQualifiedName("EventTests.Listener, EventTests"), &Listener::StaticClass());
    EXPECT_EQ(Managed::FindClassByQualifiedName("EventTests.Listener"), &Listener::StaticClass());
    // In turn: an empty name, a lone comma, a known type in an unknown assembly, a namespace
    // without a type, and a blank type in a known assembly.
    for (const char* bad : {"", ",", "EventTests.Listener, Nowhere", "EventTests.", " , EventTests"})
        EXPECT_EQ(Managed::FindClassByQualifiedName(bad), nullptr) << bad;
}
}

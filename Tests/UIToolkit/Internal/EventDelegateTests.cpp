// Event delegates: named entries resolved over the class metadata (run-time class first, an
// overloaded level skipped, a result or a missing method logged), arguments from fixed values,
// properties, fields and the source itself with by-reference write-back, the list operations
// and firing a list that its callbacks change, equality, hashing and the text form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/Internal/EventDelegate.h"

using Managed::Ref;
using System::String;

namespace EventDelegateTests
{
VORNA_DECLARE_ASSEMBLY(EventDelegateTestAssembly)
VORNA_ASSEMBLY(EventDelegateTestAssembly, "UIToolkitInternalTests.dll")

class Receiver : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Receiver, VornaEngine::GameBehaviour)
public:
    // Each method below leaves its trace in a field of the receiver, so a test can tell which one
    // ran, how often and with what value.
    void Ping() { ++pings; }
    void Greet() { greeting = 1; }
    void Pick() { picked = 1; }
    void Take(int32_t value) { taken = value; }
    void TakeText(String* text) { takenText = text; }
    void TakeObject(VornaEngine::Object* object) { takenObject = object; }
    // The incoming value is ignored; 42 reaches the caller only if the entry copies the
    // by-reference slot back after the call.
    void WriteOut(int32_t& out) { out = 42; }
    void Hidden() { ++hidden; }
    // Returns a result on purpose and counts its calls, so that a test can show it still runs
    // although the lookup logs an error.
    int32_t Answer()
    {
        ++answers;
        return 7;
    }
    void Fail() { Managed::Raise<System::InvalidOperationException>("receiver failed"); }
    // An error wrapping the one that caused it.
    void FailWrapped()
    {
        // Two distinct messages, so that the log shows which of the two exceptions was reported.
        Ref<System::Exception> outer(Managed::CreateException(System::Exception::StaticClass(), "outer wrapper"));
        outer->SetInnerException(Managed::CreateException(System::InvalidOperationException::StaticClass(), "inner cause"));
        Managed::Throw(outer.Get());
    }
    // The list a callback changes while the list is fired.
    void RemoveSelf() { EventDelegate::RemoveEntry(list.Get(), self.Get()); ++pings; }
    void AddLate() { EventDelegate::AddEntry(list.Get(), late.Get()); }
    // Renames the entry that calls it, dropping the callable the call runs through.
    void Rename()
    {
        // Touching the receiver after the rename matters: the running call must keep what it needs
        // alive although the entry has let go of it. self has to be set beforehand, as it is used
        // without a check.
        self->SetMethodName(String::New("Ping").Get());
        ++pings;
    }
    float GetSpeed() const { return speed; }

    int32_t pings = 0;
    int32_t greeting = 0;
    int32_t picked = 0;
    int32_t taken = 0;
    int32_t hidden = 0;
    int32_t answers = 0;
    int32_t count = 5;
    // 2.5 is exact in binary, so the test can compare the unboxed value with plain equality.
    float speed = 2.5f;
    Ref<String> takenText;
    Ref<VornaEngine::Object> takenObject;
    // These three are filled in by the tests that fire or rename entries; the other tests leave
    // them null.
    Ref<EventDelegate::List> list;
    Ref<EventDelegate> self;
    Ref<EventDelegate> late;
};

// Its own Greet is found before the base's; Pick is overloaded here, so the base's is taken.
class DerivedReceiver : public Receiver
{
    VORNA_CLASS(DerivedReceiver, Receiver)
public:
    // This hides the base method and does not override it, so which Greet runs depends wholly on
    // the class where the lookup starts.
    void Greet() { greeting = 2; }
    void Pick(int32_t) { picked = 2; }
    // Registered under the name "Pick" too, which gives this class two methods of that name and
    // makes its level ambiguous.
    void PickText(String*) { picked = 3; }
};

class Plain : public System::Object
{
    VORNA_CLASS(Plain, System::Object)
public:
    // A static method can be bound with a null target as well as with an instance; the tests use
    // both. The counter belongs to the class, so the test resets it first.
    static void Static() { ++s_StaticCalls; }
    static inline int32_t s_StaticCalls = 0;
};
}

VORNA_CLASS_BEGIN(EventDelegateTests::Receiver, "EventDelegateTests", "Receiver", EventDelegateTests::EventDelegateTestAssembly,
                  Managed::kClassPublic)
    VORNA_FIELD(count).Public();
    // Registered without Public(), unlike count, so reading "speed" has to go through the
    // get_speed method registered below.
    VORNA_FIELD(speed);
    VORNA_METHOD(Ping);
    VORNA_METHOD(Greet);
    VORNA_METHOD(Pick);
    VORNA_METHOD(Take);
    VORNA_METHOD(TakeText);
    VORNA_METHOD(TakeObject);
    VORNA_METHOD(WriteOut);
    // Marked private in the metadata although it is public in C++; the lookup goes by the
    // metadata.
    VORNA_METHOD(Hidden).Private();
    VORNA_METHOD(Answer);
    VORNA_METHOD(Fail);
    VORNA_METHOD(FailWrapped);
    VORNA_METHOD(RemoveSelf);
    VORNA_METHOD(AddLate);
    VORNA_METHOD(Rename);
    VORNA_NAMED_METHOD("get_speed", GetSpeed);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(EventDelegateTests::DerivedReceiver, "EventDelegateTests", "DerivedReceiver", EventDelegateTests::EventDelegateTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Greet);
    VORNA_METHOD(Pick);
    VORNA_NAMED_METHOD("Pick", PickText);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(EventDelegateTests::Plain, "EventDelegateTests", "Plain", EventDelegateTests::EventDelegateTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Static);
VORNA_CLASS_END

namespace
{
using EventDelegateTests::DerivedReceiver;
using EventDelegateTests::Receiver;

// Collects the messages logged during its lifetime. Tests create it after their setup, so that
// exact counts cover only the calls under test.
class DelegateLog
{
public:
    // The callback is registered together with this object's address and must be removed with the
    // same pair before the object goes away, or later messages would be written to a dead object.
    DelegateLog() { RegisterLogMessageCallback(&Record, this); }
    ~DelegateLog() { UnregisterLogMessageCallback(&Record, this); }
    // Counts messages that contain the text, not occurrences: a message that holds it twice adds
    // one.
    size_t Count(const std::string& text) const
    {
        size_t n = 0;
        for (const std::string& message : m_Messages)
            n += message.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    size_t Size() const { return m_Messages.size(); }

private:
    // The callback hands the context back as a const pointer, while the recorder has to be
    // changed, hence the cast; the recorders in these tests are not const objects.
    static void Record(const void* self, const char* message, const char*, LogType, bool)
    {
        static_cast<DelegateLog*>(const_cast<void*>(self))->m_Messages.push_back(message);
    }
    std::vector<std::string> m_Messages;
};

class EventDelegateTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Some tests destroy a receiver's object themselves. The reference is then still not null,
        // so the engine's own check decides whether there is anything left to destroy.
        for (Ref<VornaEngine::GameObject>& object : m_Objects)
            if (VornaEngine::Object::OperatorBool(object.Get()))
                VornaEngine::Object::DestroyImmediate(object.Get(), false);
    }
    template<class T = Receiver>
    Ref<T> MakeReceiver()
    {
        // Every receiver gets a game object of its own, so destroying one leaves the others alive.
        // The list keeps the objects for TearDown.
        Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
        object->ConstructNamed(String::New("receiver").Get());
        m_Objects.push_back(object);
        return object->AddComponentOfType<T>();
    }
    // The name is not checked here: an empty or unknown one still makes an entry, and tests rely
    // on that for invalid and missing methods.
    static Ref<EventDelegate> Named(VornaEngine::GameBehaviour* target, const char* method)
    {
        Ref<EventDelegate> entry = Managed::New<EventDelegate>();
        entry->ConstructWithTarget(target, String::New(method).Get());
        return entry;
    }
    // The found method is dereferenced at once, so the name must be registered on exactly the
    // class given. A null target is meant for static methods.
    static Ref<EventDelegate::Handler> HandlerOf(System::Object* target, const Managed::Class& klass, const char* method)
    {
        return Managed::Cast<EventDelegate::Handler>(
            System::MulticastDelegate::Create(EventDelegate::Handler::StaticClass(), target, *klass.FindMethod(method)).Get());
    }
    static Ref<EventDelegate::Argument> ArgumentOf(System::Object* value)
    {
        Ref<EventDelegate::Argument> argument = Managed::New<EventDelegate::Argument>();
        argument->ConstructWithValue(value);
        return argument;
    }
    static Ref<EventDelegate::List> NewList() { return Managed::New<EventDelegate::List>(); }
    std::vector<Ref<VornaEngine::GameObject>> m_Objects;
};
}

TEST_F(EventDelegateTest, ResolutionTakesTheRunTimeClassFirstSkipsAnOverloadedLevelAndReachesPrivateMethods)
{
    Ref<DerivedReceiver> receiver = MakeReceiver<DerivedReceiver>();
    EXPECT_TRUE(Named(receiver.Get(), "Greet")->Invoke());
    // 2 is written only by the derived Greet; the base one would leave 1.
    EXPECT_EQ(receiver->greeting, 2);
    EXPECT_TRUE(Named(receiver.Get(), "Pick")->Invoke());
    // The derived class has two entries named "Pick", so that level is passed over and the base
    // method writes 1. Had either overload been chosen, the value would be 2 or 3.
    EXPECT_EQ(receiver->picked, 1);
    EXPECT_TRUE(Named(receiver.Get(), "Hidden")->Invoke());
    EXPECT_EQ(receiver->hidden, 1);

    // A parameterless method is called through the cached callable.
    Ref<EventDelegate> ping = Named(receiver.Get(), "Ping");
    EXPECT_TRUE(ping->GetIsValid());
    // The callable is already there before the first Invoke, so asking for validity is enough to
    // have the method looked up.
    EXPECT_TRUE(ping->cachedCallback);
    EXPECT_TRUE(ping->Invoke());
    EXPECT_EQ(receiver->pings, 1);
}

TEST_F(EventDelegateTest, AMissingMethodOrAResultIsLoggedWithTheTargetAndAResultMethodStillRuns)
{
    Ref<Receiver> receiver = MakeReceiver();
    DelegateLog log;
    Ref<EventDelegate> missing = Named(receiver.Get(), "Nowhere");
    EXPECT_FALSE(missing->Invoke());
    EXPECT_EQ(log.Count("Could not find method 'Nowhere' on Receiver"), 1u);

    Ref<EventDelegate> answer = Named(receiver.Get(), "Answer");
    // A result does not stop the call: Invoke reports success, and only the lookup complains.
    EXPECT_TRUE(answer->Invoke());
    EXPECT_EQ(log.Count("Receiver.Answer must have a 'void' return type."), 1u);
    EXPECT_EQ(receiver->answers, 1);
    EXPECT_TRUE(answer->Invoke());
    EXPECT_EQ(receiver->answers, 2);
    // One error per lookup.
    EXPECT_EQ(log.Count("Receiver.Answer"), 1u);
}

TEST_F(EventDelegateTest, ArgumentsComeFromAFixedValueAPropertyAFieldOrTheSourceItself)
{
    Ref<Receiver> receiver = MakeReceiver();
    Ref<Receiver> source = MakeReceiver();

    Ref<EventDelegate> take = Named(receiver.Get(), "Take");
    // Asking for the parameters resolves the method before any call and gives one argument record
    // per parameter, each knowing the type it expects.
    Ref<System::Array> parameters = take->GetParameters();
    ASSERT_EQ(parameters->GetLength(), 1);
    auto* argument = static_cast<EventDelegate::Argument*>(parameters->GetRef(0));
    EXPECT_EQ(Managed::ClassFromType(argument->expectedType.Get()), &Managed::ClassOf<int32_t>::Get());
    argument->SetValue(Managed::Box(int32_t(9)).Get());
    EXPECT_TRUE(take->Invoke());
    EXPECT_EQ(receiver->taken, 9);

    // A public field of the source, read at the time of each call.
    argument->storedValue = nullptr;
    argument->source = source;
    argument->memberName = String::New("count");
    source->count = 11;
    take->Invoke();
    EXPECT_EQ(receiver->taken, 11);
    // The field lookup is kept between calls but the value is not: 11 was passed before, and the
    // changed 12 has to arrive now.
    source->count = 12;
    take->Invoke();
    EXPECT_EQ(receiver->taken, 12);
    EXPECT_TRUE(argument->fieldInfo != nullptr);
    EXPECT_TRUE(argument->propertyInfo == nullptr);

    // A property (the get method of that name), before a field; "speed" is a private field.
    Ref<EventDelegate::Argument> byProperty = Managed::New<EventDelegate::Argument>();
    byProperty->ConstructWithMember(source.Get(), String::New("speed").Get());
    // Two members fit the name "speed": the private field and get_speed. The property reference
    // set afterwards shows that the value came through the get method.
    Ref<System::Object> value = byProperty->GetValue();
    EXPECT_EQ(Managed::UnboxAs<float>(value.Get()), 2.5f);
    EXPECT_TRUE(byProperty->propertyInfo != nullptr);

    // Without a member: the source itself; its type is the source's, not the member's.
    Ref<EventDelegate> takeObject = Named(receiver.Get(), "TakeObject");
    auto* objectArgument = static_cast<EventDelegate::Argument*>(takeObject->GetParameters()->GetRef(0));
    objectArgument->source = source;
    EXPECT_TRUE(takeObject->Invoke());
    EXPECT_EQ(receiver->takenObject.Get(), source.Get());
    // The parameter is declared as the general engine object, but with a source and no member name
    // the argument reports the source's own class, Receiver.
    EXPECT_EQ(Managed::ClassFromType(objectArgument->GetArgumentType().Get()), &Receiver::StaticClass());
    // The buffer keeps no references between calls.
    ASSERT_TRUE(takeObject->argumentBuffer);
    // The slot is emptied after the call, so the entry's reused buffer does not keep the passed
    // object alive.
    EXPECT_EQ(takeObject->argumentBuffer->GetRef(0), nullptr);

    // A null argument passes a value type's default.
    argument->source = nullptr;
    // taken still holds 12 from the earlier call, so the 0 shows that the method really ran with a
    // default in place of the missing int.
    take->Invoke();
    EXPECT_EQ(receiver->taken, 0);
}

TEST_F(EventDelegateTest, AnOutParameterIsWrittenBackAndUnfitArgumentsAreLoggedWithBothTypeLists)
{
    Ref<Receiver> receiver = MakeReceiver();
    Ref<EventDelegate> writeOut = Named(receiver.Get(), "WriteOut");
    auto* argument = static_cast<EventDelegate::Argument*>(writeOut->GetParameters()->GetRef(0));
    argument->SetValue(Managed::Box(int32_t(1)).Get());
    EXPECT_TRUE(writeOut->Invoke());
    // The call receives the 1 set above, the method writes 42, and that replaces the argument's
    // stored value.
    EXPECT_EQ(Managed::UnboxAs<int32_t>(argument->storedValue.Get()), 42);

    DelegateLog log;
    Ref<EventDelegate> takeText = Named(receiver.Get(), "TakeText");
    auto* textArgument = static_cast<EventDelegate::Argument*>(takeText->GetParameters()->GetRef(0));
    textArgument->SetValue(Managed::Box(int32_t(3)).Get());
    // True although the method body never ran: the entry had a method to call, and the misfit is
    // reported through the log instead.
    EXPECT_TRUE(takeText->Invoke());
    EXPECT_FALSE(receiver->takenText);
    // The reason and both type lists share one message, so the counts below all look into the same
    // entry.
    ASSERT_EQ(log.Size(), 1u);
    EXPECT_EQ(log.Count("Failed to call Receiver.TakeText with the given arguments: Object of type 'System.Int32' cannot be converted to "
                        "type 'System.String'."),
              1u);
    EXPECT_EQ(log.Count("Expected: String"), 1u);
    EXPECT_EQ(log.Count("Received: Int32"), 1u);
    // The buffer is emptied after a failed call too.
    EXPECT_EQ(takeText->argumentBuffer->GetRef(0), nullptr);
}

TEST_F(EventDelegateTest, SettingTheMethodNameDropsTheArgumentsAndADeadTargetCallsNothing)
{
    Ref<Receiver> receiver = MakeReceiver();
    Ref<EventDelegate> entry = Named(receiver.Get(), "Take");
    ASSERT_TRUE(entry->GetParameters());
    entry->SetMethodName(String::New("Ping").Get());
    // Take's single argument would not fit Ping, which has no parameters. So the records and the
    // cached lookup go together, and the next Invoke resolves anew.
    EXPECT_FALSE(entry->parameters);
    EXPECT_FALSE(entry->isCached);
    EXPECT_TRUE(entry->Invoke());
    EXPECT_EQ(receiver->pings, 1);

    // The component dies with its game object while receiver still refers to it. The entry must
    // therefore ask whether the target is alive; a null check would not be enough.
    VornaEngine::Object::DestroyImmediate(receiver->GetGameObject().Get(), false);
    EXPECT_FALSE(entry->GetIsValid());
    EXPECT_FALSE(entry->GetIsEnabled());
    EXPECT_FALSE(entry->Invoke());
}

TEST_F(EventDelegateTest, DirectDelegatesToNonBehavioursStayRawAndEqualEachOther)
{
    EventDelegateTests::Plain::s_StaticCalls = 0;
    Ref<EventDelegate::Handler> call = HandlerOf(nullptr, EventDelegateTests::Plain::StaticClass(), "Static");
    Ref<EventDelegate> raw = Managed::New<EventDelegate>();
    raw->ConstructWithDelegate(call.Get());
    EXPECT_TRUE(raw->isRawDelegate);
    // A delegate whose target is no behaviour cannot be stored as target and name, so the entry
    // keeps the delegate itself and has no name to show.
    EXPECT_FALSE(raw->methodName);
    EXPECT_TRUE(raw->GetIsValid());
    EXPECT_TRUE(raw->GetIsEnabled());
    EXPECT_EQ(String::ToUTF8(raw->ToString().Get()), "[delegate]");
    EXPECT_TRUE(raw->Invoke());
    EXPECT_EQ(EventDelegateTests::Plain::s_StaticCalls, 1);

    Ref<EventDelegate> other = Managed::New<EventDelegate>();
    other->ConstructWithDelegate(HandlerOf(Managed::New<EventDelegateTests::Plain>().Get(), EventDelegateTests::Plain::StaticClass(), "Static").Get());
    // The two delegates differ in their target, null against a Plain instance, yet the entries
    // compare equal. The hash is the one fixed value of the text "EventDelegate", so equal entries
    // also hash alike.
    EXPECT_TRUE(raw->Equals(other.Get()));
    EXPECT_EQ(raw->GetHashCode(), other->GetHashCode());
    EXPECT_EQ(raw->GetHashCode(), String::New("EventDelegate")->GetHashCode());
}

TEST_F(EventDelegateTest, ABehaviourDelegateBecomesANamedEntryWithItsTextForm)
{
    Ref<Receiver> receiver = MakeReceiver();
    Ref<EventDelegate::Handler> call = HandlerOf(receiver.Get(), Receiver::StaticClass(), "Ping");
    Ref<EventDelegate> entry = Managed::New<EventDelegate>();
    entry->ConstructWithDelegate(call.Get());
    EXPECT_FALSE(entry->isRawDelegate);
    // The delegate is taken apart into target and name and is not kept; the callable is made
    // later, when the method is looked up by name.
    EXPECT_FALSE(entry->cachedCallback);
    EXPECT_EQ(String::ToUTF8(entry->methodName.Get()), "Ping");
    EXPECT_EQ(String::ToUTF8(entry->ToString().Get()), "Receiver/Ping");
    // Equals takes a bare delegate as well as another entry, comparing target and method name. A
    // string that holds the same name is not equal.
    EXPECT_TRUE(entry->Equals(call.Get()));
    EXPECT_TRUE(entry->Equals(Named(receiver.Get(), "Ping").Get()));
    EXPECT_FALSE(entry->Equals(Named(receiver.Get(), "Greet").Get()));
    EXPECT_FALSE(entry->Equals(String::New("Ping").Get()));
    entry->SetMethodName(nullptr);
    EXPECT_EQ(String::ToUTF8(entry->ToString().Get()), "Receiver/[delegate]");
    // Without a target there is no text at all: the result is a null reference, not an empty
    // string.
    EXPECT_EQ(Managed::New<EventDelegate>()->ToString().Get(), nullptr);
}

TEST_F(EventDelegateTest, ListOperationsKeepOneEntryPerMethodAndLeaveOneShotAlone)
{
    Ref<Receiver> receiver = MakeReceiver();
    Ref<EventDelegate::List> list = NewList();
    Ref<EventDelegate::Handler> ping = HandlerOf(receiver.Get(), Receiver::StaticClass(), "Ping");
    Ref<EventDelegate> first = EventDelegate::Add(list.Get(), ping.Get());
    // The existing entry is returned as it stands. The one-shot request is not applied to it, so
    // an earlier lasting registration does not vanish after one firing.
    Ref<EventDelegate> again = EventDelegate::AddWithMode(list.Get(), ping.Get(), true);
    EXPECT_EQ(first.Get(), again.Get());
    EXPECT_FALSE(first->oneShot);
    EXPECT_EQ(list->GetCount(), 1);

    // A named entry is added as a copy sharing its argument records.
    Ref<EventDelegate> take = Named(receiver.Get(), "Take");
    Ref<System::Array> arguments = take->GetParameters();
    EventDelegate::AddEntryWithMode(list.Get(), take.Get(), true);
    // The same method again, now without one-shot: no third entry appears, and the copy stays
    // one-shot.
    EventDelegate::AddEntry(list.Get(), take.Get());
    ASSERT_EQ(list->GetCount(), 2);
    EventDelegate* copy = (*list)[1].Get();
    EXPECT_NE(copy, take.Get());
    EXPECT_TRUE(copy->oneShot);
    // The list's entry is a new object but its argument record is the same one, so a value set
    // through take also reaches the copy.
    EXPECT_EQ(copy->parameters->GetRef(0), arguments->GetRef(0));

    // A null delegate removes the first invalid entry.
    Ref<EventDelegate> invalid = Named(receiver.Get(), "");
    // Placed between the two valid entries, so the checks below show that just this one leaves and
    // the copy moves back to index 1.
    list->Insert(1, invalid);
    EXPECT_TRUE(EventDelegate::Remove(list.Get(), nullptr));
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ((*list)[1].Get(), copy);
    EXPECT_TRUE(EventDelegate::Remove(list.Get(), ping.Get()));
    EXPECT_FALSE(EventDelegate::Remove(list.Get(), ping.Get()));
    // Both removals concerned Ping; the copied Take entry is still there and makes the list valid.
    EXPECT_TRUE(EventDelegate::IsAnyValid(list.Get()));

    DelegateLog log;
    EXPECT_EQ(EventDelegate::Add(nullptr, ping.Get()).Get(), nullptr);
    EXPECT_EQ(log.Count("the callback list is null"), 1u);
    EXPECT_FALSE(EventDelegate::IsAnyValid(nullptr));
    EXPECT_FALSE(EventDelegate::Remove(nullptr, ping.Get()));

    // Replaces the content instead of adding to it: the Take copy goes, and the new Ping entry
    // stands alone.
    Ref<EventDelegate> only = EventDelegate::SetOnList(list.Get(), ping.Get());
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ((*list)[0].Get(), only.Get());
}

TEST_F(EventDelegateTest, FiringAListSkipsNoOneWhenACallbackRemovesItselfAndRunsAddedEntriesInTheSamePass)
{
    Ref<Receiver> remover = MakeReceiver();
    Ref<Receiver> next = MakeReceiver();
    Ref<Receiver> late = MakeReceiver();
    Ref<EventDelegate::List> list = NewList();
    remover->list = list;
    remover->self = Named(remover.Get(), "RemoveSelf");
    list->Add(remover->self);
    list->Add(Named(next.Get(), "Ping"));
    list->Add(Named(remover.Get(), "AddLate"));
    // Set after the list was built but before it is fired, which is soon enough: AddLate reads it
    // only when called.
    remover->late = Named(late.Get(), "Ping");
    // RemoveSelf takes out index 0, so the next Ping slides into that place and must be called
    // from there. AddLate then appends an entry, which the same pass still reaches.
    EventDelegate::InvokeAll(list.Get());
    EXPECT_EQ(remover->pings, 1);
    EXPECT_EQ(next->pings, 1);
    EXPECT_EQ(late->pings, 1);
    // Three entries, less the one that removed itself, plus the late one.
    EXPECT_EQ(list->GetCount(), 3);
}

TEST_F(EventDelegateTest, ACallbackThatRenamesItsOwnEntryFinishesItsCallAndTheNextFiringCallsTheNewName)
{
    Ref<Receiver> receiver = MakeReceiver();
    receiver->self = Named(receiver.Get(), "Rename");
    // Runs Rename, which changes the entry's name midway and then counts one ping; the second
    // Invoke finds the new name and calls Ping itself.
    EXPECT_TRUE(receiver->self->Invoke());
    EXPECT_EQ(receiver->pings, 1);
    EXPECT_TRUE(receiver->self->Invoke());
    EXPECT_EQ(receiver->pings, 2);
    EXPECT_EQ(String::ToUTF8(receiver->self->methodName.Get()), "Ping");
}

TEST_F(EventDelegateTest, FiringRemovesOneShotEntriesEvenWithoutACallAndLogsEachError)
{
    Ref<Receiver> receiver = MakeReceiver();
    Ref<Receiver> gone = MakeReceiver();
    Ref<EventDelegate::List> list = NewList();
    Ref<EventDelegate> once = Named(gone.Get(), "Ping");
    once->oneShot = true;
    list->Add(once);
    list->Add(Named(receiver.Get(), "Fail"));
    list->Add(Named(receiver.Get(), "FailWrapped"));
    list->Add(Ref<EventDelegate>());
    list->Add(Named(receiver.Get(), "Ping"));
    // Destroyed only after its entry is in the list, so the one-shot entry has nothing to call
    // when its turn comes, yet it must still be removed.
    VornaEngine::Object::DestroyImmediate(gone->GetGameObject().Get(), false);
    DelegateLog log;
    EventDelegate::InvokeAll(list.Get());
    // Each failing callback is logged by itself and the pass goes on. For the wrapped error only
    // the inner cause appears, and the last Ping still runs.
    EXPECT_EQ(log.Count("receiver failed"), 1u);
    EXPECT_EQ(log.Count("inner cause"), 1u);
    EXPECT_EQ(log.Count("outer wrapper"), 0u);
    EXPECT_EQ(receiver->pings, 1);
    // The one-shot entry is gone; the null entry stays.
    ASSERT_EQ(list->GetCount(), 4);
    // The null entry was at index 3 and moved to 2 when the one-shot entry at the front was
    // removed.
    EXPECT_FALSE((*list)[2]);
    // A null list is accepted and does nothing.
    EventDelegate::InvokeAll(nullptr);
}

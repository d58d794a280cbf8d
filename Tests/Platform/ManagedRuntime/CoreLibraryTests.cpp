/*
 * Exercises the runtime's core library from C++: strings, delegates, collections, coroutines,
 * class lookup by name and dates. Managed exceptions arrive as C++ exceptions of type Thrown,
 * which is what the EXPECT_THROW checks catch. Node::s_Destroyed is a running total shared by the
 * whole test program, so a case notes it first and compares the difference. Objects that refer to
 * each other outlive their last local reference, and the cases that build such cycles either
 * collect or have a callee break the cycle.
 */
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/ArrayList.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/DateTime.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/Hashtable.h"
#include "Platform/ManagedRuntime/Invocation.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/Platform/ManagedRuntime/TestClasses.h"

using namespace Managed;
using Tests::Node;

TEST(ManagedStrings, ConvertBetweenUTF8AndUTF16AndCompareByContent)
{
    // Fourteen bytes of UTF-8 but eleven UTF-16 units: the arrow takes three bytes and the
    // a-umlaut two, yet each is one unit. The letter after an escape must not be a hex digit, or
    // it would become part of the escape.
    const char* text = "Grind \xe2\x86\x92 b\xc3\xa4r";
    Ref<System::String> managed = System::String::New(text);
    EXPECT_EQ(managed->GetLength(), 11);
    EXPECT_EQ(managed->ToUTF8(), text);
    EXPECT_EQ(System::String::ToUTF8(nullptr), "");
    EXPECT_EQ(System::String::New(nullptr)->GetLength(), 0);
    EXPECT_EQ(System::String::New("abc", 2)->ToUTF8(), "ab");
    // The other string is a separate object with the same content, so equality and hash can't rest
    // on identity.
    EXPECT_TRUE(managed->Equals(System::String::New(text).Get()));
    EXPECT_EQ(managed->GetHashCode(), System::String::New(text)->GetHashCode());
    EXPECT_FALSE(managed->Equals(System::String::New("Grind").Get()));
    EXPECT_EQ(System::String::Concat(System::String::New("ab").Get(), nullptr)->ToUTF8(), "ab");
    // Illegal UTF-8 gives the empty string.
    EXPECT_EQ(System::String::New("\xff\xfe")->GetLength(), 0);
    // Appending keeps what the text held and adds exactly the converted bytes.
    core::string joined = "x";
    System::String::AppendUTF8(managed.Get(), joined);
    // A null and an empty string both append nothing, so the joined text is "x", the first text
    // and the last one.
    System::String::AppendUTF8(nullptr, joined);
    System::String::AppendUTF8(System::String::New("").Get(), joined);
    System::String::AppendUTF8(System::String::New("\xc5\x81y").Get(), joined);
    EXPECT_EQ(joined, core::string("x") + text + "\xc5\x81y");
}

TEST(ManagedDelegates, CombineRemoveAndInvokeInOrder)
{
    Ref<Node> first = New<Node>();
    Ref<Node> second = New<Node>();
    using Delegate = System::MulticastDelegate;
    // A delegate is bound by method name, looked up on the target's class.
    Ref<Delegate> one = Delegate::Create(first.Get(), "Add");
    Ref<Delegate> two = Delegate::Create(second.Get(), "Add");
    Ref<Delegate> both = Delegate::Combine(one.Get(), two.Get());
    // The list is now first, second, first. The repeated entry is what lets the removal below show
    // which occurrence it takes.
    both = Delegate::Combine(both.Get(), one.Get());
    EXPECT_EQ(both->GetInvocationCount(), 3);

    int32_t a = 1;
    float b = 0.0f;
    // Arguments are passed as pointers to the values in parameter order, so a and b must outlive
    // the calls.
    void* args[] = {&a, &b};
    // Each call returns a + b + m_Value; the result is the last call's.
    first->m_Value = 10;
    second->m_Value = 20;
    // The last entry is first's: 1 + 0 + 10 = 11.
    EXPECT_EQ(UnboxAs<int32_t>(both->Invoke(args)), 11);

    // Remove takes the last occurrence.
    Ref<Delegate> removed = Delegate::Remove(both.Get(), one.Get());
    ASSERT_EQ(removed->GetInvocationCount(), 2);
    // What is left is first, second, so the last call gives 1 + 0 + 20 = 21. Had the first
    // occurrence gone, the list would end with first and give 11 again.
    EXPECT_EQ(UnboxAs<int32_t>(removed->Invoke(args)), 21);
    Ref<System::Array> list = removed->GetInvocationList();
    EXPECT_EQ(static_cast<Delegate*>(list->GetRef(0))->GetTarget(), first.Get());
    // Removing the only entry gives null, not an empty delegate, so a caller has to expect null.
    EXPECT_EQ(Delegate::Remove(one.Get(), one.Get()), nullptr);
    EXPECT_EQ(Delegate::Combine(nullptr, two.Get()), two);
    // Two delegates are equal when target and method match, even as separate objects.
    EXPECT_TRUE(one->Equals(Delegate::Create(first.Get(), "Add").Get()));
    // An unknown method name already fails when the delegate is created, not when it is invoked.
    EXPECT_THROW(Delegate::Create(first.Get(), "Missing"), Thrown<System::ArgumentException>);

    // A throwing entry stops the list; the exception propagates to the managed caller.
    Ref<Delegate> failing = Delegate::Combine(Delegate::Create(first.Get(), "Fail").Get(), nullptr);
    EXPECT_THROW(failing->Invoke(nullptr), Thrown<System::InvalidOperationException>);
}

// A callee may let go of the last reference to the delegate calling it: the call finishes with
// its result (the target held alive by the call), the delegate is freed, and a list's later
// entries still run.
TEST(ManagedDelegates, CalleeDroppingTheLastReferenceToItsDelegate)
{
    using Delegate = System::MulticastDelegate;
    struct Case
    {
        const char* name;
        int32_t entries;
    };
    for (const Case& c : {Case{"single delegate", 1}, Case{"list of three", 3}})
    {
        SCOPED_TRACE(c.name);
        const int destroyedBefore = Node::s_Destroyed;
        Ref<Node> target = New<Node>();
        Ref<Delegate> calls;
        // Combine accepts null, so the first round starts the list from an empty reference. The
        // entries share one target and one method.
        for (int32_t i = 0; i < c.entries; ++i)
            calls = Delegate::Combine(calls.Get(), Delegate::Create(target.Get(), "DropOther").Get());
        // A raw pointer holds no reference; it stays usable only while the target's field refers
        // to the delegate.
        Delegate* raw = calls.Get();
        // Counted while the delegate is still alive, so that a lower count after the call proves
        // it was freed.
        const size_t objectsWithDelegate = GetObjectCount();
        // The target's field holds the only reference left; only the first call finds it there.
        target->m_Other = raw;
        calls = nullptr;
        // The target and the delegate now hold only each other. No collection runs here, so it is
        // the callee, by clearing the field, that breaks the cycle.
        target = nullptr;
        // A list returns its last call's result, 43 for one entry and 45 for three, so the second
        // case also shows that the list ran to its end. After this call raw points to a freed
        // object, which is why only counts are compared below.
        EXPECT_EQ(UnboxAs<int32_t>(raw->Invoke(nullptr)), 42 + c.entries);
        EXPECT_LT(GetObjectCount(), objectsWithDelegate);
        // The call held the target; released with the delegate, nothing refers to it now.
        EXPECT_EQ(Node::s_Destroyed, destroyedBefore + 1);
    }
}

TEST(ManagedCollections, ArrayListAndItsEnumerator)
{
    Ref<System::Collections::ArrayList> list = New<System::Collections::ArrayList>();
    Ref<Node> nodes[5];
    for (Ref<Node>& node : nodes)
    {
        node = New<Node>();
        list->Add(node.Get());
    }
    // Traced through the edits: null, 0, 1, 2, 3, 4 after the insertion; index 3 is node 2, which
    // goes; then node 4 is removed by reference. That leaves null, 0, 1, 3.
    list->Insert(0, nullptr);
    list->RemoveAt(3);
    list->Remove(nodes[4].Get());
    ASSERT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->GetItem(0), nullptr);
    EXPECT_EQ(list->GetItem(3), nodes[3].Get());
    EXPECT_EQ(list->IndexOf(nodes[1].Get()), 2);
    // The valid indices are 0 to 3, so the count itself is the first one out of range.
    EXPECT_THROW(list->GetItem(4), Thrown<System::ArgumentOutOfRangeException>);

    Ref<System::Object> enumerator = list->GetEnumerator();
    int32_t seen = 0;
    while (EnumeratorMoveNext(enumerator.Get()))
    {
        EXPECT_EQ(EnumeratorGetCurrent(enumerator.Get()), list->GetItem(seen));
        ++seen;
    }
    EXPECT_EQ(seen, 4);
    // A change to the list makes its enumerators invalid: the next MoveNext throws, even for one
    // that had already reached the end.
    list->Add(nullptr);
    EXPECT_THROW(EnumeratorMoveNext(enumerator.Get()), Thrown<System::InvalidOperationException>);
    // A node is no enumerator, and the helper reports that as a failed cast.
    EXPECT_THROW(EnumeratorMoveNext(nodes[0].Get()), Thrown<System::InvalidCastException>);
}

TEST(ManagedCollections, HashtableFindsKeysByContent)
{
    Ref<System::Collections::Hashtable> table = New<System::Collections::Hashtable>();
    // Each Box call makes a new object, so the lookups below can succeed only if keys are compared
    // by value and not by address.
    for (int32_t i = 0; i < 100; ++i)
        table->Add(Box(i).Get(), System::String::New(std::to_string(i)).Get());
    EXPECT_EQ(table->GetCount(), 100);
    EXPECT_EQ(Cast<System::String>(table->GetItem(Box(42).Get()))->ToUTF8(), "42");
    // Adding a key that exists throws, whereas SetItem is the call that stores without that check
    // on a new key below.
    EXPECT_THROW(table->Add(Box(42).Get(), nullptr), Thrown<System::ArgumentException>);
    EXPECT_THROW(table->GetItem(nullptr), Thrown<System::ArgumentNullException>);
    // Takes out the even keys 0 to 98, which leaves the 50 odd ones; 42 is gone and its neighbour
    // 43 must still be found.
    for (int32_t i = 0; i < 100; i += 2)
        table->Remove(Box(i).Get());
    EXPECT_EQ(table->GetCount(), 50);
    EXPECT_FALSE(table->ContainsKey(Box(42).Get()));
    EXPECT_TRUE(table->ContainsKey(Box(43).Get()));
    table->SetItem(System::String::New("key").Get(), Box(1.5f).Get());
    EXPECT_EQ(UnboxAs<float>(table->GetItem(System::String::New("key").Get())), 1.5f);
    // A missing key reads as null without an exception, unlike a null key.
    EXPECT_EQ(table->GetItem(Box(1000).Get()), nullptr);
}

TEST(ManagedCollections, GenericListsHoldValuesAndReferencesTheCollectorSees)
{
    using System::Collections::Generic::List;
    Ref<List<int32_t>> numbers = New<List<int32_t>>();
    for (int32_t i = 0; i < 10; ++i)
        numbers->Add(i * i);
    // The squares 0 to 81 add up to 285. Swapping the leading 0 for -1 keeps the count at 10 and
    // brings the sum to 284.
    numbers->RemoveAt(0);
    numbers->Insert(0, -1);
    EXPECT_EQ(numbers->GetCount(), 10);
    EXPECT_EQ((*numbers)[0], -1);
    EXPECT_EQ((*numbers)[9], 81);
    EXPECT_TRUE(numbers->Contains(49));
    int32_t sum = 0;
    for (int32_t value : *numbers)
        sum += value;
    EXPECT_EQ(sum, 284);
    EXPECT_THROW((*numbers)[10], Thrown<System::ArgumentOutOfRangeException>);

    const int destroyed = Node::s_Destroyed;
    {
        Ref<List<Ref<Node>>> nodes = New<List<Ref<Node>>>();
        Ref<Node> node = New<Node>();
        nodes->Add(node);
        // The node and the list now hold each other, so leaving the scope frees neither. The
        // collector can free the node only if it sees the references stored inside the list.
        node->m_Other = nodes;
        EXPECT_EQ(nodes->IndexOf(node), 0);
    }
    CollectGarbage();
    EXPECT_EQ(Node::s_Destroyed, destroyed + 1);
}

TEST(ManagedCoroutines, MoveNextResumesTheBodyAndCurrentIsTheYieldedObject)
{
    Ref<Tests::Walker> walker = New<Tests::Walker>();
    Ref<System::Object> enumerator = walker->Walk(2);
    EXPECT_TRUE(Is<System::Collections::IEnumerator>(enumerator.Get()));
    // Creating the enumerator runs none of the body; the first step happens in the first MoveNext.
    EXPECT_EQ(walker->m_Steps, 0);
    ASSERT_TRUE(EnumeratorMoveNext(enumerator.Get()));
    Tests::WaitForSeconds* wait = Cast<Tests::WaitForSeconds>(EnumeratorGetCurrent(enumerator.Get()));
    ASSERT_NE(wait, nullptr);
    // Walk(2) yields a wait of 0 seconds, a wait of 1 second and then null, so MoveNext is true
    // three times. A null Current is a yielded value and doesn't mark the end.
    EXPECT_EQ(wait->m_Seconds, 0.0f);
    EXPECT_EQ(walker->m_Steps, 1);
    ASSERT_TRUE(EnumeratorMoveNext(enumerator.Get()));
    EXPECT_EQ(Cast<Tests::WaitForSeconds>(EnumeratorGetCurrent(enumerator.Get()))->m_Seconds, 1.0f);
    ASSERT_TRUE(EnumeratorMoveNext(enumerator.Get()));
    EXPECT_EQ(EnumeratorGetCurrent(enumerator.Get()), nullptr);
    EXPECT_FALSE(EnumeratorMoveNext(enumerator.Get()));
    // A finished coroutine stays finished: asking again gives false and no exception.
    EXPECT_FALSE(EnumeratorMoveNext(enumerator.Get()));
    EXPECT_THROW(Cast<CoroutineEnumerator>(enumerator.Get())->Reset(), Thrown<System::NotSupportedException>);

    // Through the metadata, the coroutine method returns its enumerator object.
    const Method* walk = Tests::Walker::StaticClass().FindMethod("Walk", 1);
    // The lookup takes the name and the number of parameters.
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->GetReturnType(), &System::Collections::IEnumerator::StaticClass());
    int32_t steps = 1;
    void* args[] = {&steps};
    System::Object* exception = nullptr;
    // The declared return type is the interface, while the object returned is the coroutine's own
    // enumerator, still at its start.
    Ref<System::Object> invoked = Invoke(*walk, walker.Get(), args, &exception);
    ASSERT_TRUE(Is<CoroutineEnumerator>(invoked.Get()));
    EXPECT_TRUE(EnumeratorMoveNext(invoked.Get()));
}

TEST(ManagedCoroutines, TheEnumeratorKeepsItsObjectAndExceptionsLeaveMoveNext)
{
    Ref<System::Object> enumerator;
    const int destroyed = Node::s_Destroyed;
    {
        // This reference ends with the block, so from there on only the enumerator keeps the
        // walker alive.
        Ref<Tests::Walker> walker = New<Tests::Walker>();
        enumerator = walker->Explode();
    }
    // The walker lives on through the enumerator.
    ASSERT_TRUE(EnumeratorMoveNext(enumerator.Get()));
    // The first MoveNext stops at a yield and the second runs into the exception. That ends the
    // coroutine, so the call after it returns false instead of throwing again.
    EXPECT_THROW(EnumeratorMoveNext(enumerator.Get()), Thrown<System::ArgumentException>);
    EXPECT_FALSE(EnumeratorMoveNext(enumerator.Get()));
    EXPECT_EQ(Node::s_Destroyed, destroyed);

    // Disposing a suspended coroutine destroys its frame.
    Ref<Tests::Walker> walker = New<Tests::Walker>();
    Ref<CoroutineEnumerator> walk = walker->Walk(5);
    EXPECT_TRUE(walk->MoveNext());
    // The coroutine is suspended at its first yield here. Disposing it counts as finishing, so
    // MoveNext returns false rather than resuming the body.
    DisposeIfDisposable(walk.Get());
    EXPECT_TRUE(walk->IsFinished());
    EXPECT_FALSE(walk->MoveNext());
}

TEST(ManagedCoreLibrary, DateTimeAndBuiltinClassesByName)
{
    const int64_t ticks = System::DateTime::GetUtcNow().GetTicks();
    // After 2020-01-01 and before 2200-01-01.
    EXPECT_GT(ticks, 637134336000000000LL);
    EXPECT_LT(ticks, 693937152000000000LL);
    const char* systemNames[] = {"Object", "String", "Int32", "Single", "Double", "Byte", "Char", "IntPtr",
                                 "UInt16", "UInt32", "Int16", "Int64", "Boolean", "MulticastDelegate", "DateTime",
                                 "Enum", "Exception", "ArgumentException", "InvalidCastException", "Type", "Array"};
    // Classes are found by their runtime names, so float is "Single" and not the language's
    // keyword.
    for (const char* name : systemNames)
        EXPECT_NE(FindClass("System", name), nullptr) << name;
    const char* collectionNames[] = {"IEnumerator", "IList", "IDictionary", "ArrayList", "Hashtable"};
    for (const char* name : collectionNames)
        EXPECT_NE(FindClass("System.Collections", name), nullptr) << name;
    const Class* enumerator = FindClass("System.Collections", "IEnumerator");
    EXPECT_NE(enumerator->FindMethod("MoveNext"), nullptr);
    EXPECT_NE(enumerator->FindMethod("get_Current"), nullptr);
    EXPECT_NE(FindClass("System", "IDisposable")->FindMethod("Dispose"), nullptr);
    // An array class takes its name from the element class, followed by brackets.
    EXPECT_STREQ(ClassOf<float>::Get().GetArrayClass().GetName(), "Single[]");
}

TEST(ManagedCoreLibrary, DatesCarryTheirKindBesideTheirTicks)
{
    using System::DateTime;
    struct Case
    {
        int32_t year, month, day, hour;
        int64_t ticks;
    };
    // Ticks are units of 100 nanoseconds counted from the start of year 1, which is why the first
    // row is 0. The last row lies past 29 February 2000, so it comes out right only if 2000 counts
    // as a leap year; its noon adds twelve hours of 36000000000 ticks.
    const Case dates[] = {
        {1, 1, 1, 0, 0},
        {1970, 1, 1, 0, 621355968000000000LL},
        {2001, 1, 1, 0, 631139040000000000LL},
        {2000, 3, 1, 12, 630874656000000000LL + 12 * 36000000000LL},
    };
    for (const Case& date : dates)
    {
        const DateTime value = DateTime::FromDate(date.year, date.month, date.day, date.hour, 0, 0, System::kDateTimeUtc);
        EXPECT_EQ(date.ticks, value.GetTicks()) << date.year;
        EXPECT_EQ(System::kDateTimeUtc, value.GetKind());
    }
    const DateTime utc = DateTime::FromTicks(631139040000000000LL, System::kDateTimeUtc);
    const DateTime unspecified = DateTime::FromTicks(631139040000000000LL, System::kDateTimeUnspecified);
    // Equality looks at the ticks alone; the kind doesn't take part.
    EXPECT_TRUE(utc == unspecified);
    // A value that is already universal keeps its ticks when converted.
    EXPECT_EQ(utc.GetTicks(), utc.ToUniversalTime().GetTicks());
    EXPECT_EQ(System::kDateTimeLocal, DateTime::GetNow().GetKind());
    // Now in the local zone and now in universal time name the same instant (within a second).
    const int64_t apart = DateTime::GetNow().ToUniversalTime().GetTicks() - DateTime::GetUtcNow().GetTicks();
    // The two clock readings are taken one after the other, hence the tolerance. In a zone away
    // from universal time, a conversion that skipped the offset would miss by far more than a
    // second.
    EXPECT_LT(apart < 0 ? -apart : apart, DateTime::kTicksPerSecond);
}

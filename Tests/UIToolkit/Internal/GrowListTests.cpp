/*
 * Drives GrowList through direct calls and checks its methods' results together with its size
 * field, its buffer field and its capacity. Size counts the live elements while capacity is the
 * length of the backing array, and many expectations hinge on which of the two an operation
 * respects. Most tests build a list with the helpers below, act on it, then compare its flattened
 * contents or the type of managed exception raised. A small class registered with the managed
 * runtime supplies comparison methods, which the last test looks up by name and wraps in delegates
 * to sort through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "UIToolkit/Internal/GrowList.h"

using VornaEngine::Vector3;

namespace GrowListTests
{
VORNA_DECLARE_ASSEMBLY(GrowListTestAssembly)
VORNA_ASSEMBLY(GrowListTestAssembly, "GrowListTests.dll")

// Comparers as scripts write them: descending integers, strings by length.
class Comparers : public System::Object
{
    VORNA_CLASS(Comparers, System::Object)
public:
    // A negative result puts left first, so larger values lead: comparing 3 with 1 gives -2 and 3
    // comes before 1.
    static int32_t Descending(int32_t left, int32_t right) { return right - left; }
    // Both strings must be non-null because each is dereferenced for its length. Equal lengths
    // give 0, which leaves their order to the sort's stability.
    static int32_t ByLength(System::String* left, System::String* right) { return left->GetLength() - right->GetLength(); }
};
}

// FindMethod looks the comparers up by the names registered here, so renaming or dropping an entry
// breaks the delegate sort test.
VORNA_CLASS_BEGIN(GrowListTests::Comparers, "GrowListTests", "Comparers", GrowListTests::GrowListTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Descending);
    VORNA_METHOD(ByLength);
VORNA_CLASS_END

namespace
{
using GrowIntList = GrowList<int32_t>;
using GrowStringRef = Managed::Ref<System::String>;

// Fills the list through Add, so even two values leave a 32-slot array behind them. Tests that
// touch slot 31 or probe slot 32 depend on that.
Managed::Ref<GrowIntList> GrowIntsOf(std::initializer_list<int32_t> values)
{
    Managed::Ref<GrowIntList> list = Managed::New<GrowIntList>();
    for (int32_t v : values)
        list->Add(v);
    return list;
}

// Joins only the first size elements, so values left in slots beyond the size do not show. A list
// of 1, 2, 3 gives "1,2,3" and an empty one gives an empty string.
std::string GrowContents(GrowIntList& list)
{
    std::string text;
    for (int32_t i = 0; i < list.size; ++i)
        text += (i ? "," : "") + std::to_string(list[i]);
    return text;
}

// E is named by the caller and F is deduced. A call that finishes normally gives false, while an
// exception no handler here matches passes on to the test.
template<class E, class F>
bool GrowRaises(F&& call)
{
    try
    {
        call();
    }
    catch (const Managed::Thrown<E>&)
    {
        return true;
    }
    return false;
}
}

TEST(GrowList, NewListHasNoBufferAndItsReadsFailAsNullReference)
{
    Managed::Ref<GrowIntList> list = Managed::New<GrowIntList>();
    EXPECT_EQ(list->size, 0);
    EXPECT_FALSE(list->buffer);
    // With no array at all the failure is a null reference; an index outside an existing array
    // raises IndexOutOfRangeException instead.
    EXPECT_TRUE(GrowRaises<System::NullReferenceException>([&] { list->GetItem(0); }));
    // Popping an empty list yields the element type's default value and raises nothing.
    EXPECT_EQ(list->Pop(), 0);
    EXPECT_FALSE(list->Contains(0));
    EXPECT_EQ(list->IndexOf(0), -1);
    list->Sort(nullptr);  // fewer than two elements: no comparison is due
    EXPECT_FALSE(list->ToArray());
}

TEST(GrowList, GrowsToThirtyTwoThenDoublesKeepingOrder)
{
    Managed::Ref<GrowIntList> list = Managed::New<GrowIntList>();
    list->Add(0);
    EXPECT_EQ(list->GetCapacity(), 32);
    // Values up to 31 fill the first array; i = 32 is the 33rd element and forces the step from 32
    // to 64 slots.
    for (int32_t i = 1; i < 33; ++i)
        list->Add(i);
    EXPECT_EQ(list->GetCapacity(), 64);
    for (int32_t i = 0; i < 33; ++i)
        EXPECT_EQ((*list)[i], i);
}

TEST(GrowList, AddingASourcesFirstSlotsMatchesAddingThemOneByOne)
{
    // (items already in the list, items cleared away before, slots added): no array, room to
    // spare, an exact fit, one and several growth steps, a cleared list with a small array; a
    // quad's four slots into no array, room, an exact fit and a growth step.
    const int32_t cases[][3] = {{0, 0, 5}, {3, 0, 10}, {30, 0, 2}, {31, 0, 2}, {20, 0, 50}, {0, 40, 70}, {10, 0, 200},
                                {0, 0, 4},  {5, 0, 4},  {28, 0, 4}, {30, 0, 4}};
    // Examples of the arithmetic: 30 + 2 = 32 fits exactly, 31 + 2 = 33 needs 64 slots, and 20 +
    // 50 = 70 needs 128. In the cleared row, 40 fillers first grow the array to 64, which Clear
    // keeps, and the 70 new slots then outgrow it.
    for (const auto& c : cases)
    {
        // Source values start at 100 so they cannot be confused with the existing items, which
        // stay below 31, or with the -1 fillers.
        Managed::Ref<GrowIntList> source = Managed::New<GrowIntList>();
        for (int32_t i = 0; i < c[2]; ++i)
            source->Add(100 + i);
        Managed::Ref<GrowIntList> bulk = Managed::New<GrowIntList>();
        Managed::Ref<GrowIntList> single = Managed::New<GrowIntList>();
        // Both lists go through the same history, so any later difference comes from the bulk add
        // alone.
        for (GrowIntList* list : {bulk.Get(), single.Get()})
        {
            for (int32_t i = 0; i < c[1]; ++i)
                list->Add(-1);
            if (c[1] > 0)
                list->Clear();
            for (int32_t i = 0; i < c[0]; ++i)
                list->Add(i);
        }
        // The bulk add is asked for this same number of slots, so the test stops here if the
        // source does not report having them.
        ASSERT_TRUE(source->HoldsSlots(c[2]));
        bulk->AddFirstSlotsOf(*source, c[2]);
        for (int32_t i = 0; i < c[2]; ++i)
            single->Add((*source)[i]);
        EXPECT_EQ(bulk->size, single->size) << c[0] << "+" << c[2];
        // The bulk add must land on the capacity that repeated doubling reaches, not on the exact
        // need: 10 + 200 = 210 elements end in 256 slots.
        EXPECT_EQ(bulk->GetCapacity(), single->GetCapacity()) << c[0] << "+" << c[2];
        EXPECT_EQ(GrowContents(*bulk), GrowContents(*single)) << c[0] << "+" << c[2];
    }
    Managed::Ref<GrowIntList> empty = Managed::New<GrowIntList>();
    EXPECT_FALSE(empty->HoldsSlots(1));
    // Two elements sit in a 32-slot array, so 33 is one more than it can hold.
    EXPECT_FALSE(GrowIntsOf({1, 2})->HoldsSlots(33));
}

TEST(GrowList, ClearKeepsTheArrayAndItemChecksOnlyTheBufferLength)
{
    Managed::Ref<GrowIntList> list = GrowIntsOf({7, 8});
    // Kept as a raw pointer to compare identity: Clear must leave this same array in place, not an
    // equal new one.
    System::Array* before = list->buffer.Get();
    list->Clear();
    EXPECT_EQ(list->size, 0);
    EXPECT_EQ(list->buffer.Get(), before);
    // Slot 0 still holds 7 although the size is 0, because Clear resets the count without wiping
    // these values.
    EXPECT_EQ(list->GetItem(0), 7);
    // Slot 31 is the last of the 32, so the write succeeds on an empty list. Index 32 is the first
    // to fail.
    list->SetItem(31, 5);
    EXPECT_EQ(list->GetItem(31), 5);
    EXPECT_TRUE(GrowRaises<System::IndexOutOfRangeException>([&] { list->GetItem(32); }));
    EXPECT_TRUE(GrowRaises<System::IndexOutOfRangeException>([&] { list->SetItem(-1, 0); }));
}

TEST(GrowList, InsertOutOfRangeAppendsAndRemovalClearsTheFreedSlot)
{
    struct Case
    {
        int32_t index;
        const char* expected;
    };
    // Index 2 equals the size and appends. Index 7 lies inside the 32-slot array but past the
    // size, and it appends too, so Insert judges its index by size, unlike GetItem.
    const Case cases[] = {{0, "9,1,2"}, {1, "1,9,2"}, {2, "1,2,9"}, {-1, "1,2,9"}, {7, "1,2,9"}};
    for (const Case& c : cases)
    {
        Managed::Ref<GrowIntList> list = GrowIntsOf({1, 2});
        list->Insert(c.index, 9);
        EXPECT_EQ(GrowContents(*list), c.expected) << "insert at " << c.index;
    }
    Managed::Ref<GrowIntList> list = GrowIntsOf({1, 2, 3});
    // Indexes -1 and 3, the latter equal to the size, are ignored without an exception.
    list->RemoveAt(-1);
    list->RemoveAt(3);
    EXPECT_EQ(GrowContents(*list), "1,2,3");
    EXPECT_FALSE(list->Remove(4));
    EXPECT_TRUE(list->Remove(2));
    EXPECT_EQ(GrowContents(*list), "1,3");
    // Removing 2 moves 3 down into slot 1; the vacated slot 2 must read 0, not a leftover 3.
    // GetItem can look there because it ignores the size.
    EXPECT_EQ(list->GetItem(2), 0);
    list->RemoveAt(0);
    EXPECT_EQ(list->Pop(), 3);
    EXPECT_EQ(list->size, 0);
    EXPECT_EQ(list->GetItem(0), 0);
}

TEST(GrowList, TrimAndToArrayShareTheBufferUntilTheNextGrowth)
{
    Managed::Ref<GrowIntList> list = GrowIntsOf({1, 2, 3, 4, 5});
    list->Trim();
    EXPECT_EQ(list->GetCapacity(), 5);
    list->Release();
    list = GrowIntsOf({1, 2, 3});
    // ToArray cuts the array to the three live elements and hands out the list's own buffer, so
    // the write to slot 0 below shows through it.
    Managed::Ref<System::Array> array = list->ToArray();
    ASSERT_TRUE(array);
    EXPECT_EQ(array->GetLength(), 3);
    list->SetItem(0, 42);
    EXPECT_EQ(array->At<int32_t>(0), 42);
    // The three-slot array is full, so this Add moves the list to a new one of 32 slots, not 6.
    // From here the array handed out earlier is detached and keeps 42.
    list->Add(4);
    EXPECT_EQ(list->GetCapacity(), 32);
    list->SetItem(0, 43);
    EXPECT_EQ(array->At<int32_t>(0), 42);
    list->Clear();
    // ToArray on a cleared list returns null and also drops the 32-slot array that Clear had kept.
    EXPECT_FALSE(list->ToArray());
    EXPECT_FALSE(list->buffer);
}

TEST(GrowList, SortIsStableAndNeverComparesASingleElement)
{
    // x is the key, y tags the element to show the order of equal keys.
    using VornaEngine::Vector2;
    Managed::Ref<GrowList<Vector2>> list = Managed::New<GrowList<Vector2>>();
    for (Vector2 t : {Vector2{2, 0}, Vector2{1, 1}, Vector2{2, 2}, Vector2{3, 3}, Vector2{0, 4}, Vector2{2, 5}})
        list->Add(t);
    int32_t calls = 0;
    list->SortWith([&](const Vector2& a, const Vector2& b) {
        ++calls;
        // The cast truncates toward zero, so keys need to be whole numbers: a difference of 0.5
        // would count as a tie.
        return int32_t(a.x - b.x);
    });
    std::string order;
    for (int32_t i = 0; i < list->size; ++i)
        order += std::to_string(int((*list)[i].x)) + ":" + std::to_string(int((*list)[i].y)) + " ";
    // The three elements with key 2 were added with tags 0, 2 and 5 and must come out in that
    // order.
    EXPECT_EQ(order, "0:4 1:1 2:0 2:2 2:5 3:3 ");
    EXPECT_GT(calls, 0);

    Managed::Ref<GrowIntList> one = GrowIntsOf({1});
    calls = 0;
    one->SortWith([&](int32_t, int32_t) { return ++calls; });
    EXPECT_EQ(calls, 0);
    Managed::Ref<GrowIntList> two = GrowIntsOf({2, 1});
    // Two elements do need a comparison, so the null comparer that passed on an empty list now
    // fails.
    EXPECT_TRUE(GrowRaises<System::NullReferenceException>([&] { two->Sort(nullptr); }));
}

// Float value types are added member by member: every bit of every member must arrive, quiet
// and signalling NaN payloads and negative zero included, past the first growth.
template<class T>
void ExpectAddsKeepEveryBit()
{
    // Counts 32-bit words, so T must consist solely of float members; three floats give 3.
    constexpr size_t kMembers = sizeof(T) / sizeof(uint32_t);
    const uint32_t patterns[] = {0x7fc00001u, 0x7f800001u, 0x80000000u, 0xffffffffu, 0x3f800000u, 0x00000001u};
    Managed::Ref<GrowList<T>> list = Managed::New<GrowList<T>>();
    std::vector<T> added;
    for (int32_t i = 0; i < 40; ++i)
    {
        uint32_t bits[kMembers];
        // Mixing in the index makes a repeated pattern differ between elements: i = 6, m = 0 gives
        // 0x7fc00601. The largest value, 39 << 8 = 0x2700, touches only fraction bits, so each NaN
        // stays quiet or signalling as it was.
        for (size_t m = 0; m < kMembers; ++m)
            bits[m] = patterns[(size_t(i) + m) % std::size(patterns)] ^ uint32_t(i << 8);
        T value;
        // Copying raw bytes avoids float conversions, which may alter a signalling NaN on some
        // processors.
        std::memcpy(&value, bits, sizeof(T));
        added.push_back(value);
        list->Add(value);
    }
    ASSERT_EQ(list->size, 40);
    // Bytes are compared because == would reject equal NaNs and would accept 0 in place of
    // negative zero.
    for (int32_t i = 0; i < 40; ++i)
        EXPECT_EQ(std::memcmp(&(*list)[i], &added[size_t(i)], sizeof(T)), 0) << i;
}

TEST(GrowList, FloatValuesArriveBitForBit)
{
    ExpectAddsKeepEveryBit<VornaEngine::Vector2>();
    ExpectAddsKeepEveryBit<Vector3>();
    ExpectAddsKeepEveryBit<VornaEngine::Vector4>();
    ExpectAddsKeepEveryBit<VornaEngine::Color>();
}

TEST(GrowList, EqualityIsTheElementTypes)
{
    Managed::Ref<GrowList<float>> floats = Managed::New<GrowList<float>>();
    floats->Add(1.0f);
    floats->Add(std::nanf(""));
    // A plain == would never match NaN and would give -1; the list's equality treats NaN as equal
    // to NaN.
    EXPECT_EQ(floats->IndexOf(std::nanf("")), 1);

    Managed::Ref<GrowList<Vector3>> vectors = Managed::New<GrowList<Vector3>>();
    vectors->Add(Vector3{1, 2, 3});
    EXPECT_TRUE(vectors->Contains(Vector3{1, 2, 3}));
    // Vector equality is exact, with no tolerance for a small difference.
    EXPECT_FALSE(vectors->Contains(Vector3{1, 2, 3.0001f}));

    Managed::Ref<GrowList<GrowStringRef>> strings = Managed::New<GrowList<GrowStringRef>>();
    strings->Add(System::String::New("a"));
    strings->Add(GrowStringRef());
    EXPECT_EQ(strings->IndexOf(System::String::New("a")), 0);  // by content
    // A null element can be searched for and removed like any other value.
    EXPECT_EQ(strings->IndexOf(GrowStringRef()), 1);
    EXPECT_TRUE(strings->Remove(GrowStringRef()));
    EXPECT_EQ(strings->size, 1);
}

TEST(GrowList, IteratorReadsTheSizeAtEveryStep)
{
    Managed::Ref<GrowIntList> empty = Managed::New<GrowIntList>();
    EXPECT_FALSE(empty->GetEnumerator()->MoveNext());

    Managed::Ref<GrowIntList> list = GrowIntsOf({1, 2});
    Managed::Ref<GrowIntList::Iterator> it = list->GetEnumerator();
    std::string seen;
    while (it->MoveNext())
    {
        seen += std::to_string(it->GetCurrent());
        // Adds once, during the first step; the size is then 3 and the condition stays false. The
        // iterator must accept the change and also visit the new element.
        if (list->size < 3)
            list->Add(3);
    }
    EXPECT_EQ(seen, "123");
    EXPECT_FALSE(it->MoveNext());
    EXPECT_TRUE(GrowRaises<System::NotSupportedException>([&] { it->Reset(); }));
}

TEST(GrowList, SortCallsAScriptComparerThroughItsDelegate)
{
    const Managed::Class& comparers = GrowListTests::Comparers::StaticClass();
    Managed::Ref<GrowIntList> ints = GrowIntsOf({1, 3, 2});
    // The null argument is the delegate's target, as the comparer is static. The delegate class
    // belongs to this particular list type, so the string list below needs its own.
    Managed::Ref<System::MulticastDelegate> descending =
        System::MulticastDelegate::Create(GrowIntList::CompareElements::StaticClass(), nullptr, *comparers.FindMethod("Descending"));
    // Create returns the base delegate type; the downcast holds because the class passed to it was
    // CompareElements.
    ints->Sort(static_cast<GrowIntList::CompareElements*>(descending.Get()));
    EXPECT_EQ(GrowContents(*ints), "3,2,1");

    Managed::Ref<GrowList<GrowStringRef>> strings = Managed::New<GrowList<GrowStringRef>>();
    for (const char* text : {"ccc", "a", "bb", "d"})
        strings->Add(System::String::New(text));
    Managed::Ref<System::MulticastDelegate> byLength = System::MulticastDelegate::Create(
        GrowList<GrowStringRef>::CompareElements::StaticClass(), nullptr, *comparers.FindMethod("ByLength"));
    strings->Sort(static_cast<GrowList<GrowStringRef>::CompareElements*>(byLength.Get()));
    std::string order;
    for (int32_t i = 0; i < strings->size; ++i)
        order += (*strings)[i]->ToUTF8() + " ";
    // "a" and "d" tie at length 1 and keep the order in which they were added.
    EXPECT_EQ(order, "a d bb ccc ");
}

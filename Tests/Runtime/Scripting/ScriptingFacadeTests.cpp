// The facade over the managed runtime: lookups, strings, arrays, objects, invocation,
// GC handles, the liveness pass, raising exceptions and internal calls.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "Platform/ManagedRuntime/GCHandle.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestSupport.h"

using ScriptingTests::Sprinter;
using ScriptingTests::Walker;

namespace
{
// Tests compare the returned pointer with pointers from lookups, so they rely on StaticClass
// giving a reference to one and the same class object at each call.
ScriptingClassPtr WalkerClass()
{
    return &Walker::StaticClass();
}
ScriptingClassPtr SprinterClass()
{
    return &Sprinter::StaticClass();
}

// The managed exception a call raised: class full name and message.
template<class F>
std::pair<std::string, std::string> CatchRaised(F&& call)
{
    // Only a managed exception is caught here. Any other C++ exception leaves the helper and fails
    // the running test instead of being turned into a pair.
    try
    {
        call();
    }
    catch (const Managed::ManagedException& thrown)
    {
        // Both texts end up in std::string values of the pair, so the result stays usable after
        // the handler has finished with the exception object.
        return {thrown.GetObject()->GetClass().GetFullName(), System::String::ToUTF8(thrown.GetObject()->GetMessage().Get())};
    }
    // A call that returns normally gives a name that no class can have, so a caller's comparison
    // of the class name fails and prints why.
    return {"<nothing raised>", ""};
}
}

// Failed lookups are part of the contract: an unknown name, a null image, a null class and a null
// system type each answer null instead of raising.
TEST(ScriptingFacadeClasses, LookupByNameAndNavigation)
{
    // The image comes from Walker itself, so the lookup by name has to lead back to the very class
    // pointer it started from.
    ScriptingImagePtr tests = ScriptingClassGetImage(WalkerClass());
    EXPECT_EQ(ScriptingClassFromName(tests, "ScriptingTests", "Walker"), WalkerClass());
    EXPECT_EQ(ScriptingClassFromName(tests, "ScriptingTests", "Nope"), nullptr);
    EXPECT_EQ(ScriptingClassFromName(nullptr, "ScriptingTests", "Walker"), nullptr);
    EXPECT_NE(ScriptingClassFromName(ScriptingGetCorlibImage(), "System", "String"), nullptr);
    EXPECT_STREQ(ScriptingClassGetName(WalkerClass()), "Walker");
    EXPECT_STREQ(ScriptingClassGetNamespace(WalkerClass()), "ScriptingTests");
    EXPECT_STREQ(ScriptingClassGetAssemblyName(WalkerClass()), "ScriptingTests.dll");
    EXPECT_EQ(ScriptingClassGetParent(SprinterClass()), WalkerClass());
    EXPECT_EQ(ScriptingClassGetElementClass(nullptr), nullptr);
    EXPECT_EQ(ScriptingClassFromSystemType(nullptr), nullptr);
    // The system type is a managed object under another pointer type; the cast lets it go back in
    // as an object, which closes the round trip from class to type to class.
    EXPECT_EQ(ScriptingClassFromSystemType(reinterpret_cast<ScriptingObjectPtr>(ScriptingClassGetSystemType(WalkerClass()))), WalkerClass());
    ScriptingClassPtr arrayClass = ScriptingArrayClassOf(WalkerClass(), 1);
    EXPECT_EQ(ScriptingTypeGetClassOrElementClass(arrayClass), WalkerClass());
    // Elements of an array of a reference class are pointers, hence 8 bytes each whatever the size
    // of a Walker instance.
    EXPECT_EQ(ScriptingArrayClassGetElementSize(arrayClass), 8);
}

// The code depends on more than class or value type: String and Object have codes of their own, 14
// and 28, and a one-dimensional array gives 29, while a two-dimensional one shares 18 with
// ordinary classes.
TEST(ScriptingFacadeClasses, TypeCodesAreElementTypes)
{
    ScriptingClassPtr dateTime = ScriptingClassFromName(ScriptingGetCorlibImage(), "System", "DateTime");
    // Stops before the table is built, because a null type is itself a valid row with code 0 and a
    // failed lookup would otherwise appear as a wrong type code.
    ASSERT_TRUE(dateTime != nullptr && ScriptingClassIsValueType(dateTime));
    const struct
    {
        ScriptingTypePtr type;
        int32_t code;
    } cases[] = {
        {nullptr, 0},
        {&Managed::ClassOf<bool>::Get(), 2},
        {&Managed::ClassOf<char16_t>::Get(), 3},
        {&Managed::ClassOf<uint8_t>::Get(), 5},
        {&Managed::ClassOf<int32_t>::Get(), 8},
        {&Managed::ClassOf<uint64_t>::Get(), 11},
        {&Managed::ClassOf<float>::Get(), 12},
        {&Managed::ClassOf<double>::Get(), 13},
        {&System::String::StaticClass(), 14},
        {dateTime, 17},
        {WalkerClass(), 18},
        {ScriptingArrayClassOf(WalkerClass(), 2), 18},
        {&System::Collections::Generic::List<int32_t>::StaticClass(), 21},
        {&System::Object::StaticClass(), 28},
        {ScriptingArrayClassOf(WalkerClass(), 1), 29},
    };
    // The first row has a null type, so the failure text must not ask it for a class name.
    for (const auto& c : cases)
        EXPECT_EQ(ScriptingTypeGetTypeCode(c.type), c.code) << (c.type != nullptr ? ScriptingClassGetName(c.type) : "null");
}

// Two relations that are easy to mix up: IsSubclassOf also accepts an implemented interface, while
// HasParent follows base classes alone. Code that has to recognise an interface cannot use
// HasParent.
TEST(ScriptingFacadeClasses, SubclassCountsInterfacesParentDoesNot)
{
    ScriptingClassPtr runner = &ScriptingTests::IRunner::StaticClass();
    EXPECT_TRUE(ScriptingClassIsSubclassOf(SprinterClass(), runner));
    EXPECT_FALSE(ScriptingClassHasParent(SprinterClass(), runner));
    EXPECT_TRUE(ScriptingClassHasParent(SprinterClass(), WalkerClass()));
    // The walk up the parents starts at the class itself, so a class counts as having itself as
    // parent.
    EXPECT_TRUE(ScriptingClassHasParent(SprinterClass(), SprinterClass()));
    EXPECT_FALSE(ScriptingClassIsSubclassOf(WalkerClass(), SprinterClass()));
    EXPECT_TRUE(ScriptingClassIsInterface(runner));
    // An interface answers true for both interface and abstract, so a check for abstract alone
    // does not tell the two apart.
    EXPECT_TRUE(ScriptingClassIsAbstract(runner));
}

TEST(ScriptingFacadeClasses, MethodSearchFollowsDeclarationOrderFlagsAndParents)
{
    // The indices follow the order in which Walker declares its methods. Moving a method there
    // changes what these pointers mean; the name and parameter count asserted below guard against
    // part of that.
    const Managed::Method* step = WalkerClass()->GetMethods()[1];
    const Managed::Method* stepTwice = WalkerClass()->GetMethods()[2];
    // Sprinter declares its own static Step without parameters. Limiting the search to this class
    // keeps Walker's overloads from being returned in its place.
    const Managed::Method* staticStep = SprinterClass()->FindMethod("Step", 0, kScriptingSearchThisClassOnly);
    ASSERT_STREQ(step->GetName(), "Step");
    ASSERT_EQ(stepTwice->GetParamCount(), 2);
    ASSERT_NE(staticStep, nullptr);
    struct Case
    {
        ScriptingClassPtr klass;
        const char* name;
        int32_t count;
        int32_t flags;
        const Managed::Method* expected;
    };
    // A count of -1 accepts any number of parameters and the first declared match wins, the
    // derived class before its parent. Sprinter's Step with -1 is therefore its own static one,
    // but with count 1 that one does not fit and the search goes on to Walker's. The instance-only
    // flag skips the static one in the same way. Names are case-sensitive, and a null class finds
    // nothing.
    const Case cases[] = {
        {WalkerClass(), "Step", -1, 0, step},
        {WalkerClass(), "Step", 2, 0, stepTwice},
        {WalkerClass(), "step", -1, 0, nullptr},
        {SprinterClass(), "Step", -1, 0, staticStep},
        {SprinterClass(), "Step", 1, 0, step},
        {SprinterClass(), "Step", 1, kScriptingSearchThisClassOnly, nullptr},
        {SprinterClass(), "Step", -1, kScriptingSearchInstanceOnly, step},
        {SprinterClass(), "Step", -1, kScriptingSearchNoParameters, staticStep},
        {WalkerClass(), "Count", -1, kScriptingSearchInstanceOnly, nullptr},
        {WalkerClass(), "Count", -1, kScriptingSearchStaticOnly, WalkerClass()->FindMethod("Count")},
        {SprinterClass(), "Count", -1, kScriptingSearchThisClassOnly, nullptr},
        {nullptr, "Count", -1, 0, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptingClassFindMethod(c.klass, c.name, c.count, c.flags), c.expected)
            << (c.klass ? c.klass->GetName() : "null") << " " << c.name << " " << c.count << " " << c.flags;
    // The default form searches the parents too: Step with two parameters is declared by Walker
    // and is found through Sprinter.
    EXPECT_EQ(ScriptingClassFindMethodDefault(SprinterClass(), "Step", 2), stepTwice);
}

TEST(ScriptingFacadeClasses, FieldsAndTheGenericListsBackingArray)
{
    ScriptingFieldPtr constructed = ScriptingClassGetFieldByName(WalkerClass(), "m_Constructed");
    ASSERT_NE(constructed, nullptr);
    EXPECT_TRUE(ScriptingFieldIsPublic(constructed));
    EXPECT_FALSE(ScriptingFieldIsPublic(ScriptingClassGetFieldByName(WalkerClass(), "m_Name")));
    EXPECT_EQ(ScriptingFieldGetParentClass(constructed), WalkerClass());
    EXPECT_EQ(ScriptingClassGetFieldByName(WalkerClass(), "missing"), nullptr);
    std::vector<ScriptingFieldPtr> fields;
    // Only fields the class declares itself are listed. Sprinter yields none although its parent
    // Walker has m_Constructed, so a caller wanting all fields has to walk the parents.
    ScriptingClassGetFields(SprinterClass(), fields);
    EXPECT_TRUE(fields.empty());

    ScriptingClassPtr list = &System::Collections::Generic::List<int32_t>::StaticClass();
    EXPECT_TRUE(ScriptingClassIsGenericList(list));
    // The name is read from this field on the next line, so a null has to stop the test here.
    ASSERT_NE(ScriptingGetListItemsField(list), nullptr);
    EXPECT_STREQ(ScriptingFieldGetName(ScriptingGetListItemsField(list)), "_items");
    EXPECT_FALSE(ScriptingClassIsGenericList(WalkerClass()));
    EXPECT_EQ(ScriptingGetListItemsField(WalkerClass()), nullptr);
}

// The engine's list writes reach each list's own fields, also when lists of two element types
// and a list-less object take turns.
TEST(ScriptingFacadeClasses, ListWritesAlternatingBetweenListClassesReachEachList)
{
    using System::Collections::Generic::List;
    // The two lists start with different sizes, 2 and 1, so an answer taken from the wrong list
    // shows up as a wrong number.
    Managed::Ref<List<int32_t>> numbers = Managed::New<List<int32_t>>();
    Managed::Ref<List<Managed::Ref<System::Object>>> objects = Managed::New<List<Managed::Ref<System::Object>>>();
    Managed::Ref<System::Object> walker(ScriptingObjectNew(WalkerClass()));
    numbers->Add(4);
    numbers->Add(5);
    objects->Add(walker);
    // The second round asks for each class again after the other one and the non-list have been
    // asked about, which is when a field remembered for the wrong class would be used.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(ScriptingListGetSize(numbers.Get()), 2);
        EXPECT_EQ(ScriptingListGetSize(objects.Get()), 1);
        // -1 marks an object that is not a list and stays distinct from 0, the size of an empty
        // list.
        EXPECT_EQ(ScriptingListGetSize(walker.Get()), -1) << "not a list";
        EXPECT_EQ(ScriptingListGetItems(walker.Get()), nullptr);
        EXPECT_EQ(ScriptingListGetElementClass(numbers.Get()), &Managed::ClassOf<int32_t>::Get());
        EXPECT_EQ(ScriptingListGetElementClass(objects.Get()), &System::Object::StaticClass());
        // The items are the whole backing array, so its length is the list's capacity and not its
        // count; here the count is 1 whatever the capacity.
        EXPECT_EQ(ScriptingArrayLength(ScriptingListGetItems(objects.Get())), objects->GetCapacity());
    }
    // The size is written straight into the list's field, and the list's own GetCount has to see
    // it: numbers goes from 2 to 1, objects from 1 to 0.
    ScriptingListSetSizeAndBumpVersion(numbers.Get(), 1);
    ScriptingListSetSizeAndBumpVersion(objects.Get(), 0);
    EXPECT_EQ(numbers->GetCount(), 1);
    EXPECT_EQ(objects->GetCount(), 0);
    EXPECT_EQ(ScriptingListGetSize(numbers.Get()), 1);

    // The view of several fields at once reads and writes the same ones.
    for (System::Object* list : {static_cast<System::Object*>(numbers.Get()), static_cast<System::Object*>(objects.Get())})
    {
        const ScriptingListView view = ScriptingListViewOf(list);
        EXPECT_EQ(view.items, ScriptingListGetItems(list));
        EXPECT_EQ(view.elementClass, ScriptingListGetElementClass(list));
        // The view hands out a pointer to the size field and the next line reads through it, so
        // null must end the test first.
        ASSERT_NE(view.size, nullptr);
        EXPECT_EQ(*view.size, ScriptingListGetSize(list));
        // Writing through the view and reading back through the object shows that both name the
        // same field and that the view is not a copy.
        ScriptingListSetSizeAndBumpVersion(view, 0);
        EXPECT_EQ(ScriptingListGetSize(list), 0);
    }
    const ScriptingListView none = ScriptingListViewOf(walker.Get());
    EXPECT_TRUE(none.items == nullptr && none.elementClass == nullptr && none.size == nullptr && none.version == nullptr) << "not a list";
    // A view of a non-list has null pointers throughout, so the write has to do nothing. There is
    // no value to compare; returning without a crash is the check.
    ScriptingListSetSizeAndBumpVersion(none, 3);
}

// More list classes than the writes keep the fields of, taken in turn twice over: each read and
// write still reaches its own list's fields after the others pushed it out.
TEST(ScriptingFacadeClasses, ListWritesOverManyListClassesInTurnReachEachList)
{
    using System::Collections::Generic::List;
    // Lists of different element types share this vector as plain object references, which also
    // keep them alive through both rounds.
    std::vector<Managed::Ref<System::Object>> lists;
    std::vector<int32_t> sizes;
    // Each list receives a different number of elements, from 1 to 10, so a size read from or
    // written to another list's fields cannot pass unnoticed.
    auto add = [&](auto list, auto value, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            list->Add(value);
        lists.push_back(Managed::Ref<System::Object>(list.Get()));
        sizes.push_back(count);
    };
    add(Managed::New<List<int32_t>>(), int32_t(1), 1);
    add(Managed::New<List<float>>(), 2.0f, 2);
    add(Managed::New<List<double>>(), 3.0, 3);
    add(Managed::New<List<bool>>(), true, 4);
    add(Managed::New<List<int64_t>>(), int64_t(5), 5);
    add(Managed::New<List<uint8_t>>(), uint8_t(6), 6);
    add(Managed::New<List<int16_t>>(), int16_t(7), 7);
    add(Managed::New<List<uint16_t>>(), uint16_t(8), 8);
    add(Managed::New<List<uint32_t>>(), uint32_t(9), 9);
    add(Managed::New<List<Managed::Ref<System::Object>>>(), Managed::Ref<System::Object>(), 10);
    // All ten classes are visited before any comes round again, so by the second round each has
    // had nine others asked for in between.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < lists.size(); ++i)
        {
            EXPECT_EQ(ScriptingListGetSize(lists[i].Get()), sizes[i]) << i;
            // The backing array may have spare room, so its length is checked as at least the
            // count.
            EXPECT_GE(ScriptingArrayLength(ScriptingListGetItems(lists[i].Get())), sizes[i]) << i;
            // Round 0 writes the same size back and round 1 writes one less. The list that began
            // with 10 elements is read as 10, written as 10, read as 10 again and then written as
            // 9.
            ScriptingListSetSizeAndBumpVersion(lists[i].Get(), sizes[i] - round);
            sizes[i] -= round;
        }
    // The casts back to the concrete list types depend on the order of the add calls above: index
    // 0 is the int32_t list and index 9 the list of objects.
    EXPECT_EQ(static_cast<List<int32_t>*>(lists[0].Get())->GetCount(), 0);
    EXPECT_EQ(static_cast<List<Managed::Ref<System::Object>>*>(lists[9].Get())->GetCount(), 9);
    EXPECT_EQ(ScriptingListGetElementClass(lists[1].Get()), &Managed::ClassOf<float>::Get());
    EXPECT_EQ(ScriptingListGetElementClass(lists[9].Get()), &System::Object::StaticClass());
}

// The list fields are found through a table of recent classes in front of the kept ones; a kept
// entry refilled for another class must not answer for its old class. Twelve element types in
// turn, three times over (more than are kept), each ask answered with the list's own element class.
TEST(ScriptingFacadeClasses, ListFieldsOfEveryClassStayItsOwnWhileKeptEntriesAreRefilled)
{
    using System::Collections::Generic::List;
    // The expected element class is stored beside the list and comes from the C++ type, not from
    // the facade, so the comparison does not rest on the code under test.
    struct Entry
    {
        Managed::Ref<System::Object> list;
        const Managed::Class* elementClass;
    };
    std::vector<Entry> entries;
    auto add = [&](auto list, auto value) {
        // The expected class is derived from the type of the value. That type must be exactly the
        // list's element type, which is why each call spells it out, as in int64_t(5).
        list->Add(value);
        using Element = std::decay_t<decltype(value)>;
        entries.push_back({Managed::Ref<System::Object>(list.Get()), &Managed::ClassOf<Element>::Get()});
    };
    add(Managed::New<List<int32_t>>(), int32_t(1));
    add(Managed::New<List<float>>(), 2.0f);
    add(Managed::New<List<double>>(), 3.0);
    add(Managed::New<List<bool>>(), true);
    add(Managed::New<List<int64_t>>(), int64_t(5));
    add(Managed::New<List<uint8_t>>(), uint8_t(6));
    add(Managed::New<List<int16_t>>(), int16_t(7));
    add(Managed::New<List<uint16_t>>(), uint16_t(8));
    add(Managed::New<List<uint32_t>>(), uint32_t(9));
    add(Managed::New<List<uint64_t>>(), uint64_t(10));
    add(Managed::New<List<int8_t>>(), int8_t(11));
    add(Managed::New<List<char16_t>>(), char16_t(12));
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < entries.size(); ++i)
        {
            System::Object* list = entries[i].list.Get();
            EXPECT_EQ(ScriptingListGetElementClass(list), entries[i].elementClass) << "round " << round << ", list " << i;
            // The view and the single question are asked one after the other, so both ways to the
            // fields have to give the same class.
            EXPECT_EQ(ScriptingListViewOf(list).elementClass, entries[i].elementClass) << "round " << round << ", list " << i;
            EXPECT_EQ(ScriptingListGetSize(list), 1) << "round " << round << ", list " << i;
        }
}

TEST(ScriptingFacadeStrings, NullIsEmptyAndUTF8RoundTrips)
{
    EXPECT_EQ(ScriptingStringToUTF8(nullptr), "");
    EXPECT_TRUE(ICallString::IsNull(nullptr));
    Managed::Ref<System::String> text(ScriptingStringNew("h\xc3\xa9llo \xe2\x98\x83"));
    // Length counts UTF-16 units, not bytes: the text takes 10 bytes in UTF-8, with two for the
    // accented letter and three for the snowman, but 7 units.
    EXPECT_EQ(text->GetLength(), 7);
    EXPECT_EQ(ICallString::ToUTF8(text.Get()), "h\xc3\xa9llo \xe2\x98\x83");
    // The given length ends the text, so the remaining characters of the longer literal must not
    // get in.
    Managed::Ref<System::String> part(ScriptingStringNewWithLength("abcdef", 3));
    EXPECT_EQ(ScriptingStringToUTF8(part.Get()), "abc");
    // ASCII texts, texts whose only non-ASCII unit is first or last, and an embedded zero unit.
    for (const char* utf8 : {"Horizontal", "\x7f~ ", "\xc3\xa9tape", "rampe \xe2\x98\x83", "a much longer axis name than fits inline"})
        EXPECT_EQ(ScriptingStringToUTF8(Managed::Ref<System::String>(ScriptingStringNew(utf8)).Get()), utf8) << utf8;
    const char16_t withZero[] = {u'a', 0, u'b'};
    // The expected string is built with an explicit length of 3, because the zero in the middle
    // would otherwise end it after the first letter.
    EXPECT_EQ(ScriptingStringToUTF8(System::String::New(withZero, 3).Get()), core::string("a\0b", 3));
    // Texts on either side of the length converted on the stack, with three-byte characters
    // filling the stack buffer's worst case, and ASCII ones of those lengths (narrowed on the stack
    // or straight into their string), one with its only non-ASCII character last.
    for (size_t units : {63, 64, 65, 200})
    {
        std::string wide;
        std::string ascii;
        for (size_t i = 0; i < units; ++i)
        {
            // Both characters are one UTF-16 unit each, so the loop index counts units. For 64
            // units this makes 32 characters of three bytes and 32 of one, 128 bytes in all.
            wide += i % 2 == 0 ? "\xe2\x98\x83" : "q";
            ascii += char('a' + i % 26);
        }
        // The last letter gives way to a two-byte character, so 64 units become 65 bytes and a
        // scan for ASCII has to reach the very end before it finds out.
        const std::string lastWide = ascii.substr(0, units - 1) + "\xc3\xa9";
        for (const std::string& utf8 : {wide, ascii, lastWide})
        {
            Managed::Ref<System::String> made(ScriptingStringNew(utf8.c_str()));
            EXPECT_EQ(made->GetLength(), int32_t(units));
            EXPECT_EQ(ScriptingStringToUTF8(made.Get()), utf8) << units;
        }
    }
}

TEST(ScriptingFacadeArrays, LayoutReadsAndCountedReferenceWrites)
{
    // A null array counts as empty, so loops over its length need no check of their own.
    EXPECT_EQ(ScriptingArrayLength(nullptr), 0);
    Managed::Ref<System::Array> array(ScriptingArrayNew(WalkerClass(), 8, 3));
    ASSERT_EQ(ScriptingArrayLength(array.Get()), 3);
    // The elements begin 32 bytes into the object: index 2 at 8 bytes each lies at 32 + 16 = 48.
    EXPECT_EQ(ScriptingArrayElementPtr(array.Get(), 2, 8), reinterpret_cast<char*>(array.Get()) + 48);
    // The address is plain arithmetic without a range check: 32 - 4 = 28 for index -1. Callers
    // have to keep the index within the length themselves.
    EXPECT_EQ(ScriptingArrayElementPtr(array.Get(), -1, 4), reinterpret_cast<char*>(array.Get()) + 28);
    Managed::Ref<Walker> walker(static_cast<Walker*>(ScriptingObjectNew(WalkerClass())));
    ScriptingArraySetRef(array.Get(), 1, walker.Get());
    // One reference belongs to the local Ref and one to the array slot. Storing through
    // ScriptingArraySetRef is what keeps the count right; overwriting the slot with null brings it
    // back to 1.
    EXPECT_EQ(walker->GetReferenceCount(), 2u);
    EXPECT_EQ(ScriptingArrayGetRef(array.Get(), 1), walker.Get());
    EXPECT_EQ(*ScriptingArrayElementRefPtr(array.Get(), 1), walker.Get());
    ScriptingArraySetRef(array.Get(), 1, nullptr);
    EXPECT_EQ(walker->GetReferenceCount(), 1u);

    // A negative length is raised as a managed exception and not answered with null, so callers of
    // ScriptingArrayNew have to be ready to unwind.
    const auto raised = CatchRaised([] { ScriptingArrayNew(WalkerClass(), 8, -1); });
    EXPECT_EQ(raised.first, "System.OverflowException");
    EXPECT_EQ(raised.second, "Arithmetic operation resulted in an overflow.");
}

// Allocation and construction are two steps: a new object has zeroed fields and a null cached
// pointer until the constructor is run, and it is the caller's job to run it.
TEST(ScriptingFacadeObjects, NewZeroFillsAndConstructorsRunSeparately)
{
    Managed::Ref<Walker> walker(static_cast<Walker*>(ScriptingObjectNew(WalkerClass())));
    ASSERT_TRUE(walker);
    EXPECT_EQ(walker->m_Constructed, 0);
    EXPECT_EQ(GetCachedPtrFromScriptingObject(walker.Get()), nullptr);
    EXPECT_EQ(GetCachedPtrFromScriptingObject(nullptr), nullptr);
    // Starts as a non-null value that points at nothing, so finding null afterwards shows that a
    // successful constructor clears the out argument. It must not be dereferenced before the call.
    ScriptingExceptionPtr exception = reinterpret_cast<ScriptingExceptionPtr>(1);
    ScriptingObjectRunConstructor(walker.Get(), &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(walker->m_Constructed, 1);
    // The cached pointer is just stored and compared here, so the address of any local will do as
    // the native object.
    int native = 0;
    SetCachedPtrInScriptingObject(walker.Get(), &native);
    EXPECT_EQ(walker->GetCachedPtr(), &native);
    // An interface cannot be instantiated, and the answer is null instead of a raised exception.
    EXPECT_EQ(ScriptingObjectNew(&ScriptingTests::IRunner::StaticClass()), nullptr);

    Managed::Ref<System::Object> broken(ScriptingObjectNew(&ScriptingTests::Broken::StaticClass()));
    ScriptingObjectRunConstructor(broken.Get(), &exception);
    ASSERT_NE(exception, nullptr);
    // The out argument is a raw pointer. Taking a reference keeps the exception alive while its
    // class is read and through the calls that follow.
    Managed::Ref<System::Object> held(exception);
    EXPECT_EQ(exception->GetClass().GetFullName(), "System.InvalidOperationException");
    // This form has no out argument, so the constructor's exception arrives as a C++ throw of the
    // matching type.
    EXPECT_THROW(ScriptingObjectRunDefaultConstructor(broken.Get()), Managed::Thrown<System::InvalidOperationException>);

    // The recorder has to exist before the calls whose messages it collects. The two calls leave
    // one message: the failing constructor logs its exception, and a null object is passed over.
    LogRecorder log;
    ScriptingObjectInitLogException(broken.Get());
    ScriptingObjectInitLogException(nullptr);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].type, kLogTypeException);
}

TEST(ScriptingFacadeObjects, BoxingAndVirtualDispatch)
{
    // Unboxing gives the address of the value inside the boxed object, so it has to be cast to the
    // boxed type and is good only while the object lives.
    const int32_t value = 41;
    Managed::Ref<System::Object> boxed(ScriptingBoxValue(&Managed::ClassOf<int32_t>::Get(), &value));
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingUnbox(boxed.Get())), 41);
    EXPECT_EQ(ScriptingUnbox(nullptr), nullptr);

    Managed::Ref<System::Object> sprinter(ScriptingObjectNew(SprinterClass()));
    // Speed is looked up on Walker, the base class, and resolving it against a Sprinter instance
    // has to end at Sprinter's override.
    ScriptingMethodPtr speed = ScriptingClassFindMethod(WalkerClass(), "Speed", 0, 0);
    ScriptingMethodPtr resolved = ScriptingObjectGetVirtualMethod(sprinter.Get(), speed);
    EXPECT_EQ(resolved->GetClass(), SprinterClass());
    ScriptingMethodPtr count = ScriptingClassFindMethod(WalkerClass(), "Count", 0, 0);
    // Count is static and takes no part in dispatch, so resolving it gives the same method back.
    EXPECT_EQ(ScriptingObjectGetVirtualMethod(sprinter.Get(), count), count);
    ScriptingExceptionPtr exception = nullptr;
    // Walker's method is passed, not the resolved one, so the expected result also depends on the
    // invocation dispatching by the object's class.
    Managed::Ref<System::Object> result(ScriptingMethodInvoke(speed, sprinter.Get(), nullptr, &exception));
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingUnbox(result.Get())), 9);
}

TEST(ScriptingFacadeInvocation, ArgumentsAsAddressesOrAsAnObjectArray)
{
    Managed::Ref<System::Object> walker(ScriptingObjectNew(WalkerClass()));
    ScriptingMethodPtr stepTwice = ScriptingClassFindMethod(WalkerClass(), "Step", 2, 0);
    // Both ways of passing arguments must agree: with option 0 the method gets addresses of the
    // values, with the flag an object array. 20 and 22 give 42 either way.
    for (int32_t options : {0, static_cast<int32_t>(kScriptingInvokeArgumentsAsObjectArray)})
    {
        ScriptingArguments arguments;
        arguments.AddInt(20);
        arguments.AddInt(22);
        ScriptingExceptionPtr exception = nullptr;
        Managed::Ref<System::Object> result(ScriptingInvokeMethod(stepTwice, walker.Get(), arguments, &exception, options));
        EXPECT_EQ(exception, nullptr);
        // A null result has to stop the test here, since the next line reads through the unboxed
        // pointer.
        ASSERT_TRUE(result) << options;
        EXPECT_EQ(*static_cast<int32_t*>(ScriptingUnbox(result.Get())), 42);
    }
}

// Fewer arguments than parameters never reach the method: the call is refused with the
// runtime's exception through either form (a stale out value is replaced), and without an out
// argument it is still refused.
TEST(ScriptingFacadeInvocation, TooFewArgumentsAreRefusedBeforeTheCall)
{
    Managed::Ref<System::Object> walker(ScriptingObjectNew(WalkerClass()));
    ScriptingMethodPtr stepTwice = ScriptingClassFindMethod(WalkerClass(), "Step", 2, 0);
    ASSERT_NE(stepTwice, nullptr);
    ScriptingArguments one;
    one.AddInt(3);
    // The first form passes no arguments at all and the second passes one, while this Step takes
    // two, so both fall short of the parameter count.
    for (bool asAddresses : {true, false})
    {
        // A live object fills the out argument beforehand. As it stays alive, the new exception
        // cannot be placed at its address, so a different pointer proves that the value was
        // replaced.
        Managed::Ref<System::Object> stale(ScriptingObjectNew(WalkerClass()));
        ScriptingExceptionPtr exception = stale.Get();
        const ScriptingObjectPtr result = asAddresses ? ScriptingMethodInvoke(stepTwice, walker.Get(), nullptr, &exception)
                                                      : ScriptingInvokeMethod(stepTwice, walker.Get(), one, &exception, 0);
        EXPECT_EQ(result, nullptr) << asAddresses;
        ASSERT_NE(exception, nullptr) << asAddresses;
        ASSERT_NE(exception, stale.Get()) << asAddresses;
        Managed::Ref<System::Exception> held(static_cast<System::Exception*>(exception));
        EXPECT_EQ(held->GetClass().GetFullName(), "System.ArgumentException") << asAddresses;
        EXPECT_EQ(System::String::ToUTF8(held->GetMessage().Get()), "Parameter count mismatch.") << asAddresses;
    }
    // Without an out argument the caller sees nothing but the null result, so it cannot tell a
    // refused call from a method that returned null.
    EXPECT_EQ(ScriptingMethodInvoke(stepTwice, walker.Get(), nullptr, nullptr), nullptr);
}

TEST(ScriptingFacadeInvocation, AThrownExceptionComesBackAndTheResultIsNull)
{
    Managed::Ref<System::Object> broken(ScriptingObjectNew(&ScriptingTests::Broken::StaticClass()));
    // The constructor is found like any other method, under the name .ctor, and invoking it on an
    // already allocated object runs it.
    ScriptingMethodPtr constructor = ScriptingClassFindMethod(&ScriptingTests::Broken::StaticClass(), ".ctor", 0, 0);
    ASSERT_NE(constructor, nullptr);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingArguments none;
    EXPECT_EQ(ScriptingInvokeMethod(constructor, broken.Get(), none, &exception, 0), nullptr);
    ASSERT_NE(exception, nullptr);
    Managed::Ref<System::Object> held(exception);
    EXPECT_EQ(exception->GetClass().GetFullName(), "System.InvalidOperationException");
}

// A message's call hands back what it threw as a live managed exception: managed ones as they
// are, running out of memory and other native failures converted.
TEST(ScriptingFacadeInvocation, EachFailureOfAMessageComesBackAsALiveManagedException)
{
    Managed::Ref<System::Object> thrower(ScriptingObjectNew(&ScriptingTests::Thrower::StaticClass()));
    // The row without a message checks the class alone, since the text of the out of memory
    // exception is not fixed here.
    const struct
    {
        const char* method;
        const char* exceptionClass;
        const char* message;
    } cases[] = {
        {"RaiseManaged", "System.ArgumentException", "bent spoke"},
        {"RunOutOfMemory", "System.OutOfMemoryException", nullptr},
        {"FailNatively", "System.Exception", "flat tyre"},
    };
    for (const auto& c : cases)
    {
        ScriptingMethodPtr method = ScriptingClassFindMethod(&ScriptingTests::Thrower::StaticClass(), c.method, 0, 0);
        ASSERT_NE(method, nullptr) << c.method;
        ScriptingExceptionPtr exception = nullptr;
        EXPECT_EQ(ScriptingMethodInvoke(method, thrower.Get(), nullptr, &exception), nullptr) << c.method;
        ASSERT_NE(exception, nullptr) << c.method;
        // The reference keeps the exception alive while its class and message are read, and lets
        // go of it at the end of each pass.
        Managed::Ref<System::Exception> held(static_cast<System::Exception*>(exception));
        EXPECT_EQ(held->GetClass().GetFullName(), c.exceptionClass) << c.method;
        if (c.message != nullptr)
        {
            EXPECT_EQ(System::String::ToUTF8(held->GetMessage().Get()), c.message) << c.method;
        }
        // Without an out argument the exception is dropped.
        EXPECT_EQ(ScriptingMethodInvoke(method, thrower.Get(), nullptr, nullptr), nullptr) << c.method;
    }
}

TEST(ScriptingFacadeHandles, PinnedAndWeakHandlesAndInvalidOnes)
{
    ScriptingGCHandle pinned = 0;
    ScriptingGCHandle weak = 0;
    {
        // The block ends the local reference, so afterwards the pinned handle is the only thing
        // that holds the object.
        Managed::Ref<System::Object> walker(ScriptingObjectNew(WalkerClass()));
        pinned = ScriptingGCHandleNew(walker.Get());
        weak = ScriptingGCHandleNewWithKind(walker.Get(), kScriptingGCHandleWeak);
        EXPECT_EQ(Managed::GCHandleGetKind(pinned), Managed::kGCHandlePinned);
    }
    // The object has to survive this collection through the pinned handle alone, and the weak
    // handle still finds it, but would not have kept it alive.
    ScriptingCollectGarbage();
    ASSERT_NE(ScriptingGCHandleGetTarget(pinned), nullptr);
    EXPECT_EQ(ScriptingGCHandleGetTarget(weak), ScriptingGCHandleGetTarget(pinned));
    ScriptingGCHandleFree(pinned);
    // With the pinned handle gone nothing holds the object any more, so after this collection the
    // weak handle has to answer null.
    ScriptingCollectGarbage();
    EXPECT_EQ(ScriptingGCHandleGetTarget(pinned), nullptr);
    EXPECT_EQ(ScriptingGCHandleGetTarget(weak), nullptr);
    ScriptingGCHandleFree(weak);
    // A second free of the same handle, a free of 0 and a free of a number that was not handed out
    // must all be harmless. No handle is created in between, so the freed one cannot have been
    // reused by then.
    ScriptingGCHandleFree(pinned);
    ScriptingGCHandleFree(0);
    ScriptingGCHandleFree(0x7fffffff);
    EXPECT_EQ(ScriptingGCHandleGetTarget(0), nullptr);
    EXPECT_EQ(ScriptingGCHandleGetTarget(0x7fffffff), nullptr);
}

namespace
{
// The liveness callbacks are lambdas without captures that write to a global record, so what they
// see does not travel through the user argument, which is null.
struct LivenessRecord
{
    std::vector<ScriptingObjectPtr> reached;
    int begins = 0;
    int ends = 0;
};
LivenessRecord s_Liveness;
}

TEST(ScriptingFacadeHandles, LivenessReportsReachedInstancesOfTheFilterClass)
{
    // The record outlives the test, so it is cleared first; otherwise a repeated run would add to
    // the old counts.
    s_Liveness = LivenessRecord();
    Managed::Ref<System::Array> root(ScriptingArrayNew(&System::Object::StaticClass(), 8, 2));
    Managed::Ref<System::Object> sprinter(ScriptingObjectNew(SprinterClass()));
    Managed::Ref<System::Object> text(ScriptingStringNew("not an engine object"));
    ScriptingArraySetRef(root.Get(), 0, sprinter.Get());
    ScriptingArraySetRef(root.Get(), 1, text.Get());
    // The object callback receives a batch and may be called more than once, so it appends. Of the
    // two last callbacks the ending one comes first and the beginning one second; swapping them
    // would swap the counters.
    ScriptingLivenessState* state = ScriptingLivenessBegin(
        WalkerClass(), 5000,
        [](ScriptingObjectPtr* objects, int32_t count, void*) { s_Liveness.reached.insert(s_Liveness.reached.end(), objects, objects + count); },
        nullptr, [] { ++s_Liveness.ends; }, [] { ++s_Liveness.begins; });
    ASSERT_NE(state, nullptr);
    // The begin callback has already run when ScriptingLivenessBegin returns, and the end callback
    // runs within ScriptingLivenessEnd.
    EXPECT_EQ(s_Liveness.begins, 1);
    ScriptingLivenessFromRoot(state, root.Get());
    ScriptingLivenessEnd(state);
    EXPECT_EQ(s_Liveness.ends, 1);
    // The array holds a Sprinter and a string. Only the Sprinter passes the Walker filter, which
    // shows that derived classes count and that neither the string nor the root array is reported.
    ASSERT_EQ(s_Liveness.reached.size(), 1u);
    EXPECT_EQ(s_Liveness.reached[0], sprinter.Get());
}

TEST(ScriptingFacadeRaise, EachRaiseThrowsItsClassWithItsText)
{
    // Longer than a raised message can be: the last table row gives 6000 characters and expects
    // the first 5119 back.
    const std::string longText(6000, 'x');
    struct Case
    {
        // A plain function pointer cannot carry captures, so the long text is handed in as a
        // parameter, which just the last row uses.
        void (*raise)(const std::string&);
        const char* className;
        std::string message;
    };
    // Raises without arguments for their text pass it as it is, the others format it like printf,
    // as "index %d" with 4 gives "index 4". A null reference has two texts: empty from the form
    // without a message, and "(null)" from the checks that return their argument.
    const Case cases[] = {
        {[](const std::string&) { RaiseIndexOutOfRangeException("index %d", 4); }, "System.IndexOutOfRangeException", "index 4"},
        {[](const std::string&) { RaiseNullException("%s is gone", "rider"); }, "System.NullReferenceException", "rider is gone"},
        {[](const std::string&) { RaiseArgumentException("bad"); }, "System.ArgumentException", "bad"},
        {[](const std::string&) { RaiseInvalidOperationException("later"); }, "System.InvalidOperationException", "later"},
        {[](const std::string&) { RaiseInvalidCastException("cast"); }, "System.InvalidCastException", "cast"},
        {[](const std::string&) { RaiseSecurityException("no"); }, "System.Security.SecurityException", "no"},
        {[](const std::string&) { RaiseManagedExceptionFormatted("System", "FormatException", "f%c", 'g'); }, "System.FormatException", "fg"},
        {[](const std::string&) { RaiseNullExceptionNoMessage(); }, "System.NullReferenceException", ""},
        {[](const std::string&) { ReturnNonNullOrRaise(static_cast<int*>(nullptr)); }, "System.NullReferenceException", "(null)"},
        {[](const std::string&) { ReturnNonNullOrRaiseInt(0); }, "System.NullReferenceException", "(null)"},
        {[](const std::string& text) { RaiseArgumentException("%s", text.c_str()); }, "System.ArgumentException", std::string(5119, 'x')},
    };
    for (const Case& c : cases)
    {
        const auto raised = CatchRaised([&] { c.raise(longText); });
        EXPECT_EQ(raised.first, c.className);
        EXPECT_EQ(raised.second, c.message) << c.className;
    }
    int value = 3;
    // A non-null value passes through unchanged, so the check can wrap an expression in place.
    EXPECT_EQ(ReturnNonNullOrRaise(&value), &value);
    EXPECT_EQ(ReturnNonNullOrRaiseInt(17), 17);

    // Kept out of the table because the text is not compared as a whole; it must only contain the
    // parameter's name.
    const auto argumentNull = CatchRaised([] { RaiseArgumentNullException("rider"); });
    EXPECT_EQ(argumentNull.first, "System.ArgumentNullException");
    EXPECT_NE(argumentNull.second.find("rider"), std::string::npos);
}

namespace
{
int s_GuardsDestroyed = 0;
// Counts its destructions, which makes it visible whether the stack of a raising native function
// is really unwound.
struct Guard
{
    ~Guard() { ++s_GuardsDestroyed; }
};

int32_t NativeRaising(int32_t value)
{
    // Constructed before the possible raise, so its destructor has to run on both ways out of the
    // function, the return and the exception.
    Guard guard;
    if (value < 0)
        RaiseArgumentException("negative %d", value);
    return value * 2;
}
}

TEST(ScriptingFacadeInternalCalls, ARaiseUnwindsToTheManagedCallerRunningDestructors)
{
    // The cast drops the function's type, so the compiler cannot check that NativeRaising matches
    // what the managed caller declares. The name string ties the two together.
    RegisterInternalCall("ScriptingTests.Caller::Native", reinterpret_cast<const void*>(&NativeRaising));
    ScriptingMethodPtr call = ScriptingClassFindMethod(&ScriptingTests::Caller::StaticClass(), "CallNative", 1, 0);
    ASSERT_NE(call, nullptr);
    s_GuardsDestroyed = 0;
    // One pass per way out: 5 returns 10 through the managed caller, and -5 raises "negative -5",
    // which has to cross the managed caller and come back in the out argument.
    for (int32_t input : {5, -5})
    {
        ScriptingArguments arguments;
        arguments.AddInt(input);
        ScriptingExceptionPtr exception = nullptr;
        // No object is passed, so CallNative is invoked without an instance.
        Managed::Ref<System::Object> result(ScriptingInvokeMethod(call, nullptr, arguments, &exception, 0));
        if (input > 0)
        {
            ASSERT_TRUE(result);
            EXPECT_EQ(*static_cast<int32_t*>(ScriptingUnbox(result.Get())), 10);
            continue;
        }
        EXPECT_FALSE(result);
        ASSERT_NE(exception, nullptr);
        Managed::Ref<System::Exception> held(static_cast<System::Exception*>(exception));
        EXPECT_EQ(exception->GetClass().GetFullName(), "System.ArgumentException");
        EXPECT_EQ(System::String::ToUTF8(held->GetMessage().Get()), "negative -5");
    }
    // One guard per call: the first destroyed by the normal return, the second by unwinding. A
    // raise that skipped destructors would leave the count at 1.
    EXPECT_EQ(s_GuardsDestroyed, 2);
}

TEST(ScriptingFacadeThreads, AttachAndDetachAWorkerThread)
{
    // The thread running the tests is expected to be attached already, unlike the worker, which
    // starts without a current scripting thread.
    EXPECT_NE(ScriptingThreadCurrent(), nullptr);
    bool unattached = false, attached = false, detached = false;
    std::thread worker([&] {
        // The worker only fills the flags, and they are checked after join. The join orders these
        // writes before the reads, so plain bools are enough.
        unattached = ScriptingThreadCurrent() == nullptr;
        ScriptingThreadPtr thread = ScriptingThreadAttach(ScriptingDomainGet());
        attached = thread != nullptr && ScriptingThreadCurrent() == thread;
        // Detaching happens on the worker itself before it ends, and afterwards the thread has no
        // current scripting thread again.
        ScriptingThreadDetach(thread);
        detached = ScriptingThreadCurrent() == nullptr;
    });
    worker.join();
    EXPECT_TRUE(unattached);
    EXPECT_TRUE(attached);
    EXPECT_TRUE(detached);
}

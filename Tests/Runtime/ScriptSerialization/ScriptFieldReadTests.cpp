// The read rules: reuse of arrays and list items, null lists, strings with zero bytes, stored
// booleans, object references through the file-identifier mapping, and null wrapper and
// nested fields on write.
#include <gtest/gtest.h>

#include "Runtime/Core/Object.h"
#include "Runtime/Serialize/PersistentIDMapping.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Tests/Runtime/ScriptSerialization/ScriptFieldTestClasses.h"
#include "Tests/Runtime/ScriptSerialization/ScriptFieldTestSupport.h"

using namespace ScriptFieldTests;
using System::Array;
using IntList = System::Collections::Generic::List<int32_t>;

namespace
{
// Makes an object whose two arrays have the given lengths. A negative listSize leaves the list
// null, while 0 gives an empty list; otherwise the items are 0, 1, 2 and so on, so the last one
// equals listSize - 1.
Managed::Ref<Twenty> NewTwenty(int32_t floats, int32_t vectors, int32_t listSize)
{
    Managed::Ref<Twenty> object = NewScriptObject<Twenty>();
    object->m_A0 = Array::NewOf<float>(floats);
    object->m_A1 = Array::NewOf<VornaEngine::Vector3>(vectors);
    if (listSize >= 0)
    {
        object->m_L0 = NewScriptObject<IntList>();
        for (int32_t i = 0; i < listSize; ++i)
            object->m_L0->Add(i);
    }
    return object;
}

const ScriptingClassPtr kTwenty = &Twenty::StaticClass();
}

// The source has lengths 3, 2 and 3, the target 3, 5 and 3. So m_A0 and the list match and have to
// keep their arrays, while m_A1 has to get a new one of length 2.
TEST(ScriptFieldRead, ArraysAreReusedOnlyWhenTheirLengthEqualsTheStoredCount)
{
    const std::vector<uint8_t> bytes = WriteScriptFields(NewTwenty(3, 2, 3).Get(), kTwenty);
    Managed::Ref<Twenty> target = NewTwenty(3, 5, 3);
    Array* sameLength = target->m_A0.Get();
    Array* otherLength = target->m_A1.Get();
    // The items array is read straight from its place at byte 24 of the list object, so a change
    // to the layout of List breaks this line and the similar ones below.
    Array* items = *reinterpret_cast<Array**>(reinterpret_cast<char*>(target->m_L0.Get()) + 24);
    ASSERT_EQ(ReadScriptFields(target.Get(), kTwenty, bytes), bytes.size());
    EXPECT_EQ(target->m_A0.Get(), sameLength);
    EXPECT_NE(target->m_A1.Get(), otherLength);
    EXPECT_EQ(target->m_A1->GetLength(), 2);
    // A list of equal size keeps its items array, even though it is longer than the size.
    EXPECT_EQ(*reinterpret_cast<Array**>(reinterpret_cast<char*>(target->m_L0.Get()) + 24), items);
    // Three Add calls leave an items array with four places. A replaced array would have exactly
    // three.
    EXPECT_EQ(items->GetLength(), 4);
    EXPECT_EQ(target->m_L0->GetCount(), 3);
}

TEST(ScriptFieldRead, ListsOfAnotherSizeGetExactItemsAndNullListsBecomeEmpty)
{
    Managed::Ref<Twenty> target = NewTwenty(0, 0, 3);
    // Five items read into a list of three. The new items array has to be exactly five long,
    // without the spare room that growing through Add can leave.
    const std::vector<uint8_t> five = WriteScriptFields(NewTwenty(0, 0, 5).Get(), kTwenty);
    ReadScriptFields(target.Get(), kTwenty, five);
    EXPECT_EQ(target->m_L0->GetCount(), 5);
    EXPECT_EQ((*reinterpret_cast<Array**>(reinterpret_cast<char*>(target->m_L0.Get()) + 24))->GetLength(), 5);
    EXPECT_EQ((*target->m_L0)[4], 4);

    // A null list is written as count 0 (and stays null); read into a null list it becomes empty.
    Managed::Ref<Twenty> source = NewTwenty(0, 0, -1);
    const std::vector<uint8_t> empty = WriteScriptFields(source.Get(), kTwenty);
    EXPECT_EQ(source->m_L0.Get(), nullptr);
    Managed::Ref<Twenty> nullList = NewTwenty(0, 0, -1);
    // The array field is cleared too, so one read covers both kinds of null field against a stored
    // count of 0.
    nullList->m_A0 = nullptr;
    ReadScriptFields(nullList.Get(), kTwenty, empty);
    ASSERT_NE(nullList->m_L0.Get(), nullptr);
    EXPECT_EQ(nullList->m_L0->GetCount(), 0);
    ASSERT_NE(nullList->m_A0.Get(), nullptr);
    EXPECT_EQ(nullList->m_A0->GetLength(), 0);
}

TEST(ScriptFieldRead, StringStopsAtItsFirstZeroByteButConsumesItsLength)
{
    ByteBuilder bytes;
    // The value 5, then a label of five bytes with a zero in the middle, then a null reference.
    // The text ends at "ab", but the read has to pass all five bytes and the padding, or the
    // reference would start in the wrong place.
    bytes.Value(int32_t(5)).Value(int32_t(5)).Raw({'a', 'b', 0, 'c', 'd'}).Align().Reference(0);
    Managed::Ref<Leaf> leaf = NewScriptObject<Leaf>();
    EXPECT_EQ(ReadScriptFields(leaf.Get(), &Leaf::StaticClass(), bytes.Bytes()), bytes.Bytes().size());
    ASSERT_NE(leaf->m_Label.Get(), nullptr);
    EXPECT_TRUE(leaf->m_Label->Equals("ab"));

    ByteBuilder empty;
    // Read into the same leaf, so the length 0 has to replace the old "ab" with an empty string,
    // not with null.
    empty.Value(int32_t(5)).Value(int32_t(0)).Reference(0);
    ReadScriptFields(leaf.Get(), &Leaf::StaticClass(), empty.Bytes());
    ASSERT_NE(leaf->m_Label.Get(), nullptr);
    EXPECT_TRUE(leaf->m_Label->Equals(""));
}

TEST(ScriptFieldRead, BooleanKeepsTheStoredByte)
{
    std::vector<uint8_t> bytes = WriteScriptFields(NewTwenty(0, 0, 0).Get(), kTwenty);
    bytes[32] = 2; // m_B0 follows eight 4-byte fields
    Managed::Ref<Twenty> target = NewScriptObject<Twenty>();
    ReadScriptFields(target.Get(), kTwenty, bytes);
    uint8_t stored;
    // Copied as a raw byte because reading a bool that holds 2 through its own type is undefined
    // in C++, and a comparison might see 1.
    std::memcpy(&stored, &target->m_B0, 1);
    EXPECT_EQ(stored, 2);
}

namespace
{
// Knows a single pair: file 1 with path 77 stands for instanceID. Other input gives zeros in both
// directions, which means no object.
class MappingStub : public PersistentIDMapping
{
public:
    int32_t FileIdentifierToInstanceID(int32_t fileID, int64_t pathID) override
    {
        // Only this direction is counted, so the test can show that a read did not ask the
        // mapping.
        ++calls;
        return fileID == 1 && pathID == 77 ? instanceID : 0;
    }
    void InstanceIDToFileIdentifier(int32_t id, int32_t& fileID, int64_t& pathID) override
    {
        fileID = id == instanceID ? 1 : 0;
        pathID = id == instanceID ? 77 : 0;
    }
    // Has to be set before the mapping is used. Left at 0, a null reference would be written as
    // file 1, path 77.
    int32_t instanceID = 0;
    int calls = 0;
};
}

TEST(ScriptFieldRead, ReferencesGoThroughTheFileIdentifierMappingWithFlagBitZero)
{
    ScriptingObjectPtr wrapper = nullptr;
    Object* native = NewTestEngineObject(&wrapper);
    MappingStub mapping;
    mapping.instanceID = native->GetInstanceID();
    // The mapping is installed globally by address while the stub lives on this test's stack, so
    // it is removed again before the test ends.
    SetPersistentIDMapping(&mapping);

    Managed::Ref<Leaf> source = NewScriptObject<Leaf>();
    source->m_Texture = reinterpret_cast<VornaEngine::Texture2D*>(wrapper);
    const std::vector<uint8_t> mapped = WriteScriptFields(source.Get(), &Leaf::StaticClass(), kTransferMapPersistentIDs);
    ByteBuilder expected;
    // The default value 5, an empty label, then the file ID 1 and the path ID 77 in place of the
    // instance ID.
    expected.Value(int32_t(5)).Value(int32_t(0)).Value(int32_t(1)).Value(int64_t(77));
    EXPECT_EQ(mapped, expected.Bytes());

    // The loading-thread flag must not change the result: both passes have to find the same
    // wrapper.
    for (uint32_t extra : {0u, uint32_t(kTransferOnLoadingThread)})
    {
        Managed::Ref<Leaf> target = NewScriptObject<Leaf>();
        ReadScriptFields(target.Get(), &Leaf::StaticClass(), mapped, kTransferMapPersistentIDs | extra);
        EXPECT_EQ(reinterpret_cast<ScriptingObjectPtr>(target->m_Texture.Get()), wrapper);
    }
    // Without the flag the stored file ID is taken as the instance ID.
    Managed::Ref<Leaf> unmapped = NewScriptObject<Leaf>();
    // The mapped reads above already raised the counter, so only its change matters.
    const int before = mapping.calls;
    ReadScriptFields(unmapped.Get(), &Leaf::StaticClass(), mapped);
    EXPECT_EQ(mapping.calls, before);
    // The stored 1 is looked up as an instance ID, which is not that of the test's object, and the
    // field ends up null.
    EXPECT_EQ(unmapped->m_Texture.Get(), nullptr);

    SetPersistentIDMapping(nullptr);
    DestroyTestObject(native);
}

// Writing can change the source object. A null nested-class field gets a new object that stays in
// the field, while null curves, gradients, offsets and arrays are written as defaults and remain
// null.
TEST(ScriptFieldWrite, NullWrappersWriteDefaultsAndNullNestedFieldsGetStoredObjects)
{
    Managed::Ref<Twenty> object = NewTwenty(0, 0, 0);
    const std::vector<uint8_t> bytes = WriteScriptFields(object.Get(), kTwenty);
    // The curve is last: no keys, pre- and post-infinity 2, rotation order 4; the field stays null.
    ByteBuilder tail;
    tail.Value(int32_t(0)).Value(int32_t(2)).Value(int32_t(2)).Value(int32_t(4));
    // Guards the step back of sixteen bytes from the end, which is the size of an empty curve:
    // four integers.
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 16, bytes.end()), tail.Bytes());
    EXPECT_EQ(object->m_Curve.Get(), nullptr);

    Managed::Ref<AllFields> all = NewScriptObject<AllFields>();
    WriteScriptFields(all.Get(), &AllFields::StaticClass());
    ASSERT_NE(all->m_Leaf.Get(), nullptr);
    EXPECT_EQ(all->m_Leaf->m_Value, 5);
    EXPECT_EQ(all->m_Gradient.Get(), nullptr);
    EXPECT_EQ(all->m_Offset.Get(), nullptr);
    EXPECT_EQ(all->m_Ints.Get(), nullptr);
}

// Fills one stored call and carries it through a write and a read, which goes down through event,
// call group, list, call and arguments.
TEST(ScriptFieldRead, EventFieldsKeepTheirStoredCallsAndRebuildThemAfterALoad)
{
    using namespace VornaEngine::Events;
    Managed::Ref<WithEvent> source = NewScriptObject<WithEvent>();
    source->m_OnPressed = Managed::New<PersistentEvent>();
    Managed::Ref<StoredCall> call = Managed::New<StoredCall>();
    call->m_CallMethodName = System::String::New("OnPressed");
    call->m_CallMode = kStoredCallIntArgument;
    call->m_CallState = 0;
    call->m_CallArguments->m_StoredInt = 12;
    // The version part is there to be removed: after the load the name has to end at the assembly
    // name.
    call->m_CallArguments->m_StoredObjectTypeName = System::String::New("VornaEngine.Object, VornaEngine, Version=0.0.0.0");
    source->m_OnPressed->GetStoredCallGroup()->m_StoredCalls->Add(call);
    source->m_After = 5;
    const std::vector<uint8_t> bytes = WriteScriptFields(source.Get(), &WithEvent::StaticClass());

    Managed::Ref<WithEvent> loaded = NewScriptObject<WithEvent>();
    ReadScriptFields(loaded.Get(), &WithEvent::StaticClass(), bytes);
    ASSERT_TRUE(loaded->m_OnPressed);
    // m_After is stored behind the event, so the right value shows that the nested data was
    // consumed to its exact end.
    EXPECT_EQ(loaded->m_After, 5);
    StoredCallGroup* group = loaded->m_OnPressed->GetStoredCallGroup();
    ASSERT_TRUE(group && group->m_StoredCalls);
    ASSERT_EQ(group->m_StoredCalls->GetCount(), 1);
    StoredCall& read = *(*group->m_StoredCalls)[0];
    EXPECT_EQ(read.m_CallMethodName->ToUTF8(), "OnPressed");
    EXPECT_EQ(read.m_CallMode, kStoredCallIntArgument);
    EXPECT_EQ(read.m_CallState, 0);
    EXPECT_EQ(read.m_CallArguments->m_StoredInt, 12);
    // The nested arguments' after-load callback tidied the type name.
    EXPECT_EQ(read.m_CallArguments->m_StoredObjectTypeName->ToUTF8(), "VornaEngine.Object, VornaEngine");
    EXPECT_EQ(loaded->m_OnPressed->GetEventTypeName()->ToUTF8(), "VornaEngine.Events.PersistentEvent, VornaEngine");
}

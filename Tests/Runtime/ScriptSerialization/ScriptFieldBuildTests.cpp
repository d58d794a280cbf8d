// Which fields get commands, in which order, the callback commands, the depth limit, the
// unsupported-enum message and the per-class cache.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Runtime/ScriptSerialization/ScriptFieldClasses.h"
#include "Runtime/ScriptSerialization/SerializationCommandListSet.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Tests/Runtime/ScriptSerialization/ScriptFieldTestClasses.h"
#include "Tests/Runtime/ScriptSerialization/ScriptFieldTestSupport.h"

using namespace ScriptFieldTests;

namespace
{
// The field names of a list's commands; callback commands show as "before" and "after".
std::vector<std::string> CommandNames(const SerializationCommandList& list)
{
    std::vector<std::string> names;
    for (const SerializationCommand& command : list.Commands())
    {
        if (command.payload.callbackMethod != nullptr)
            names.push_back(command.payload.beforeSerialize ? "before" : "after");
        else
            names.push_back(command.payload.descriptor.name);
    }
    return names;
}

// A list set of its own, so every test builds afresh.
class FreshSet
{
public:
    ~FreshSet() { SerializationCommandListSet::Release(m_Slot); }
    const SerializationCommandList* Get(ScriptingClassPtr klass, TransferKindCode code)
    {
        return SerializationCommandListSet::Get(m_Slot, klass, code);
    }
    SerializationCommandListSetSlot& Slot() { return m_Slot; }

private:
    SerializationCommandListSetSlot m_Slot{nullptr};
};
}

TEST(ScriptFieldCommandList, FieldDeclarationsDecideWhatIsSerialized)
{
    struct Case
    {
        ScriptingClassPtr klass;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        // Private without the attribute, static, readonly, not-serialized, a '.' in the name,
        // self-typed, delegate-typed, an enum on int16 and an array of arrays are left out.
        {&Eligibility::StaticClass(), {"m_Public", "m_PrivateSerialized"}},
        {&PrivateVariables::StaticClass(), {"m_Hidden"}},
        {&Empty::StaticClass(), {}},
    };
    for (const Case& c : cases)
    {
        FreshSet set;
        ScriptFieldLog log;
        EXPECT_EQ(CommandNames(*set.Get(c.klass, kTransferKindBinaryWrite)), c.names) << ScriptingClassGetName(c.klass);
    }
}

TEST(ScriptFieldCommandList, UnsupportedEnumIsReportedOnceForEveryListBuilt)
{
    FreshSet set;
    ScriptFieldLog log;
    set.Get(&Eligibility::StaticClass(), kTransferKindBinaryRead);
    EXPECT_EQ(log.Count("Unsupported enum type 'ScriptFieldTests.ShortEnum' used for field 'm_ShortEnum' in class 'Eligibility'"), 5);
}

TEST(ScriptFieldCommandList, FieldsOfValueTypesAreAddressedFromTheObjectHeaderToo)
{
    // A boxed value, like any object, starts with the 16-byte header.
    ScriptingClassPtr point = &Managed::ClassOf<Point>::Get();
    EXPECT_EQ(ScriptingFieldGetOffset(ScriptingClassGetFieldByName(point, "x")), 16);
    EXPECT_EQ(ScriptingFieldGetOffset(ScriptingClassGetFieldByName(point, "y")), 20);
    // The nested struct's commands read from there over a boxed copy.
    FreshSet set;
    const SerializationCommandList* list = set.Get(&Managed::ClassOf<Point>::Get(), kTransferKindBinaryWrite);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Size(), 2u);
    EXPECT_EQ(list->Commands()[0].payload.descriptor.offset, 16);
    EXPECT_EQ(list->Commands()[1].payload.descriptor.offset, 20);
}

TEST(ScriptFieldCommandList, BaseFieldsComeFirstBetweenOneCallbackPair)
{
    FreshSet set;
    const std::vector<std::string> expected = {"before", "m_BaseValue", "m_DerivedValue", "after"};
    EXPECT_EQ(CommandNames(*set.Get(&Derived::StaticClass(), kTransferKindBinaryRead)), expected);
    // A nested class with the callbacks has its own pair around its commands.
    const std::vector<std::string> names = CommandNames(*set.Get(&Leaf::StaticClass(), kTransferKindBinaryWrite));
    EXPECT_EQ(names.front(), "before");
    EXPECT_EQ(names.back(), "after");
}

TEST(ScriptFieldCommandList, ReferenceRemapListKeepsOnlyWhatCanHoldReferences)
{
    FreshSet set;
    const std::vector<std::string> expected = {"before", "m_Texture", "m_Leaf", "before", "m_Texture", "after", "m_Leaves",
                                               "before", "m_Texture", "after", "m_Textures", "after"};
    EXPECT_EQ(CommandNames(*set.Get(&AllFields::StaticClass(), kTransferKindReferenceRemap)), expected);
    FreshSet plain;
    EXPECT_TRUE(plain.Get(&Eligibility::StaticClass(), kTransferKindReferenceRemap)->IsEmpty());
}

TEST(ScriptFieldCommandList, DepthLimitDropsClassesAndArraysAtDepthEightWithOneWarning)
{
    FreshSet set;
    ScriptFieldLog log;
    const SerializationCommandList* list = set.Get(&ChainHolder::StaticClass(), kTransferKindBinaryRead);
    ASSERT_EQ(log.Messages().size(), 1u);
    std::string expected =
        "Serialization depth limit 7 exceeded at 'ScriptFieldTests::ChainHolder.m_Values'. There may be an object composition cycle "
        "in one or more of your serialized classes.\n\nSerialization hierarchy:\n"
        "8: ScriptFieldTests::ChainHolder.m_Values\n";
    for (int depth = 7; depth >= 0; --depth)
        expected += std::to_string(depth) + (depth % 2 == 1 ? ": ScriptFieldTests::Chain.m_Next\n" : ": ScriptFieldTests::ChainHolder.m_Chain\n");
    EXPECT_EQ(log.Messages()[0], expected);

    // Primitives and structs are kept at depth 8; the array and the class field are not.
    int levels = 0, points = 0, values = 0, chains = 0;
    for (const std::string& name : CommandNames(*list))
    {
        levels += name == "m_Level";
        points += name == "m_Point";
        values += name == "m_Values";
        chains += name == "m_Chain";
    }
    EXPECT_EQ(levels, 5);
    EXPECT_EQ(points, 5);
    EXPECT_EQ(values, 4);
    EXPECT_EQ(chains, 4);
    // Every other kind of the set was built without another message.
    EXPECT_NE(set.Get(&ChainHolder::StaticClass(), kTransferKindConvertingRead), nullptr);
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST(ScriptFieldCommandList, SetIsBuiltOnceAndNeverHoldsTheSwappedKind)
{
    FreshSet set;
    const SerializationCommandList* first = set.Get(&AllFields::StaticClass(), kTransferKindBinaryWrite);
    SerializationCommandListSet* published = set.Slot().load();
    for (TransferKindCode code : {kTransferKindBinaryRead, kTransferKindBinaryWrite, kTransferKindConvertingRead,
                                  kTransferKindTypeTreeBuild, kTransferKindReferenceRemap})
        EXPECT_NE(set.Get(&AllFields::StaticClass(), code), nullptr);
    EXPECT_EQ(set.Get(&AllFields::StaticClass(), kTransferKindBinaryWrite), first);
    EXPECT_EQ(set.Get(&AllFields::StaticClass(), kTransferKindSwappedBinaryRead), nullptr);
    EXPECT_EQ(set.Slot().load(), published);
    // The module's own cache answers the same way.
    EXPECT_EQ(GetScriptFieldCommandList(&AllFields::StaticClass(), kTransferKindBinaryRead),
              GetScriptFieldCommandList(&AllFields::StaticClass(), kTransferKindBinaryRead));
}

TEST(ScriptFieldCommandList, ThreadsRacingToBuildOneSetEndWithOnePublishedList)
{
    for (int round = 0; round < 20; ++round)
    {
        FreshSet set;
        const SerializationCommandList* results[4] = {};
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&, i] { results[i] = set.Get(&AllFields::StaticClass(), kTransferKindBinaryRead); });
        for (std::thread& thread : threads)
            thread.join();
        for (const SerializationCommandList* result : results)
            EXPECT_EQ(result, results[0]);
        EXPECT_EQ(set.Slot().load()->Find(kTransferKindBinaryRead), results[0]);
    }
}

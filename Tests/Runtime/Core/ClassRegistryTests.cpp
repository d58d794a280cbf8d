/*
 * Pins down the answers of the class registry: ancestry between class IDs, lookup by name and by
 * ID, the contents of a type record, the collection of descendants and the effect of a repeated
 * registration. The tests mostly query what the shared environment in CoreTestSupport.cpp
 * registered before the first test; the duplicate test is the one that writes, and it blanks its
 * entry again. Expected IDs and counts are literals, so adding or removing a registered class
 * means updating them here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CoreTestSupport.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Utilities/dynamic_array.h"

TEST(ClassRegistry, DerivedFromFollowsTheClassTree)
{
    struct Case
    {
        int32_t classID;
        int32_t baseClassID;
        bool derived;
    };
    // A row reads class, supposed base, expected answer. {4, 4, true} shows that a class counts as
    // derived from itself, while {7, 7, false} shows that this does not hold for an ID without a
    // record.
    const Case cases[] = {
        {224, 4, true},  {4, 224, false}, {4, 4, true},   {1, 2, false},  {65, 56, true}, {135, 2, true},
        {95, 8, true},   {95, 320, true}, {28, 130, true}, {89, 27, true}, {78, 9, true},  {7, 7, false},
        {7, 0, false},   {0, 7, false},   {-1, 0, false},  {2, 400, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDerivedFrom(c.classID, c.baseClassID), c.derived) << c.classID << " from " << c.baseClassID;
}

TEST(ClassRegistry, EveryRegisteredClassDerivesFromObject)
{
    dynamic_array<int32_t> all(kMemTempAlloc);
    // With false the abstract classes stay in, and the starting class is part of the result, so
    // class 0 is itself one of the 104.
    FindAllDerivedClasses(0, all, false);
    // The 99 engine classes plus the tests' five own components.
    EXPECT_EQ(all.size(), 104u);
    for (int32_t classID : all)
    {
        EXPECT_TRUE(IsDerivedFrom(classID, 0)) << classID;
        EXPECT_NE(FindTypeByClassID(classID), nullptr);
    }
}

TEST(ClassRegistry, NamesAreCaseSensitive)
{
    EXPECT_EQ(GetClassIDByName("Transform"), 4);
    EXPECT_EQ(GetClassIDByName("transform"), -1);
    EXPECT_EQ(GetClassIDByName(core::string("DirectorPlayer")), 320);
    EXPECT_EQ(GetClassIDByName("NoSuchClass"), -1);
    EXPECT_STREQ(GetClassNameByID(224), "RectTransform");
    EXPECT_STREQ(GetClassNameByID(7), "");
    EXPECT_EQ(GetBaseClassID(224), 4);
    // The root answers with its own ID, so a walk up through GetBaseClassID has to stop at 0. The
    // base pointer in the root's record is null instead.
    EXPECT_EQ(GetBaseClassID(0), 0);
}

TEST(ClassRegistry, RecordsCarryBaseSizeFactoryAndAbstractFlag)
{
    const RuntimeTypeRecord* gameObject = FindTypeByClassID(1);
    ASSERT_NE(gameObject, nullptr);
    EXPECT_EQ(gameObject->base, FindTypeByClassID(18));
    EXPECT_EQ(gameObject->size, static_cast<int32_t>(sizeof(GameObject)));
    EXPECT_NE(gameObject->factory, nullptr);
    EXPECT_FALSE(gameObject->isAbstract);
    const RuntimeTypeRecord* object = FindTypeByClassID(0);
    EXPECT_EQ(object->base, nullptr);
    EXPECT_EQ(object->factory, nullptr);
    EXPECT_TRUE(object->isAbstract);
    // Engine classes whose code is not part of this program are in the tree without a factory.
    const RuntimeTypeRecord* collider = FindTypeByClassID(56);
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isAbstract);
    EXPECT_EQ(collider->factory, nullptr);
    EXPECT_EQ(FindTypeByClassID(7), nullptr);
    // derivedFromInfo is the record's copy of the type range.
    EXPECT_EQ(FindTypeByClassID(0)->derivedFromInfo.typeIndex, 0u);
    // The count includes the class itself: 104 equals the size of the list
    // FindAllDerivedClasses(0, all, false) yields.
    EXPECT_EQ(FindTypeByClassID(0)->derivedFromInfo.descendantCount, 104u);
}

TEST(ClassRegistry, FindAllDerivedClassesSkipsAbstractOnRequest)
{
    dynamic_array<int32_t> colliders(kMemTempAlloc);
    FindAllDerivedClasses(56, colliders, true);
    EXPECT_EQ(std::vector<int32_t>(colliders.begin(), colliders.end()), (std::vector<int32_t>{64, 65, 135, 136}));
    dynamic_array<int32_t> withAbstract(kMemTempAlloc);
    FindAllDerivedClasses(56, withAbstract, false);
    EXPECT_EQ(std::vector<int32_t>(withAbstract.begin(), withAbstract.end()), (std::vector<int32_t>{56, 64, 65, 135, 136}));
}

namespace
{
void FirstRegister() {}
void SecondRegister() {}
void SecondInitialize() {}
}

TEST(ClassRegistry, DuplicateClassIDIsReportedAndTheLaterRegistrationWins)
{
    LogRecorder log;
    RegisterClassID(5, &FirstRegister, nullptr, nullptr, nullptr);
    EXPECT_TRUE(log.Messages().empty());
    RegisterClassID(5, &SecondRegister, &SecondInitialize, nullptr, nullptr);
    // The second registration is logged as an error yet still replaces the first, so both stored
    // pointers below come from the later call.
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"ClassID: 5 is already registered. ClassID's have to be unique"}));
    const ClassRegistration* registration = GetClassRegistration(5);
    ASSERT_NE(registration, nullptr);
    EXPECT_EQ(registration->registerClass, &SecondRegister);
    EXPECT_EQ(registration->initializeClass, &SecondInitialize);
    // Leave no functions behind for the clean-up pass.
    RegisterClassID(5, nullptr, nullptr, nullptr, nullptr);
}

TEST(ClassRegistry, ManagerContextKnowsTheSlotClasses)
{
    const ManagerContext& context = GetManagerContext();
    EXPECT_EQ(context.classIDs[kTagManagerSlot], 78);
    // Not a class of the table at all, and a class of the table whose code this program lacks.
    EXPECT_EQ(context.classIDs[kNavMeshAreasSlot], -1);
    EXPECT_EQ(context.classIDs[kLightmapSettingsSlot], -1);
}

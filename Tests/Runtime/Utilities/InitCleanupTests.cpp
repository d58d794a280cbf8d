#include <gtest/gtest.h>

#include <string>

#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
std::string s_Trace;

void Init(void* userData) { s_Trace += "i" + std::to_string(*static_cast<int*>(userData)) + " "; }
void Cleanup(void* userData) { s_Trace += "c" + std::to_string(*static_cast<int*>(userData)) + " "; }

int s_Five = 5, s_MinusOne = -1, s_Zero = 0, s_Late = 9;

InitCleanupRegistry* s_Current = nullptr;

void InitThatRegistersAnother(void* userData)
{
    Init(userData);
    s_Current->Add(&Init, nullptr, -100, &s_Late);
}

struct Counted
{
    Counted() { ++constructed; }
    ~Counted() { ++destroyed; }
    static int constructed;
    static int destroyed;
};
int Counted::constructed = 0;
int Counted::destroyed = 0;
}

// Entries with orders 5, -1 and 0: inits ascending, clean-ups in reverse table order,
// whether or not their init ran; an init may register more pairs, which run in the same
// pass after every earlier entry.
TEST(InitCleanup, RunsInitsByOrderAndCleanupsInReverse)
{
    // A registry of this run only: a repeated run starts from an empty table.
    InitCleanupRegistry registry;
    s_Current = &registry;
    registry.Add(&Init, &Cleanup, 5, &s_Five);
    registry.Add(&InitThatRegistersAnother, &Cleanup, -1, &s_MinusOne);
    registry.Add(nullptr, &Cleanup, 0, &s_Zero);

    s_Trace.clear();
    registry.RunInits();
    EXPECT_EQ(s_Trace, "i-1 i5 i9 ");

    s_Trace.clear();
    registry.RunInits();
    EXPECT_EQ(s_Trace, "") << "entries already done are skipped";

    s_Trace.clear();
    registry.RunCleanups();
    EXPECT_EQ(s_Trace, "c5 c0 c-1 ");
}

TEST(InitCleanup, TheFourHundredAndFirstRegistrationEndsTheProcess)
{
    InitCleanupRegistry registry;
    for (int i = 0; i < kMaxInitCleanupPairs; ++i)
        registry.Add(nullptr, nullptr, i, nullptr);
    EXPECT_EQ(registry.GetCount(), kMaxInitCleanupPairs);
    EXPECT_EXIT(registry.Add(nullptr, nullptr, 0, nullptr), testing::ExitedWithCode(255), "");
}

TEST(RuntimeStatic, CreatedOnFirstAccessOnly)
{
    // Registered in a registry of this run, whose clean-up frees the object again.
    InitCleanupRegistry registry;
    RuntimeStatic<Counted> lazy(kMemUtility, "TestArea", "a name much longer than thirty-one characters", kRuntimeStaticCreateOnAccess, 0,
                                &registry);
    EXPECT_FALSE(lazy.IsCreated());
    const int before = Counted::constructed;
    lazy.Get();
    lazy.Get();
    EXPECT_EQ(Counted::constructed, before + 1);
    EXPECT_STREQ(lazy.GetObjectName(), "a name much longer than thirty-");
    EXPECT_STREQ(lazy.GetAreaName(), "TestArea");
    registry.RunCleanups();
    EXPECT_FALSE(lazy.IsCreated());
}

TEST(RuntimeStatic, AtInitModeIsCreatedByTheRegistryAndDestroyedByItsCleanup)
{
    InitCleanupRegistry registry;
    RuntimeStatic<Counted> atInit(kMemUtility, "TestArea", "", kRuntimeStaticCreateAtInit, 0, &registry);
    EXPECT_FALSE(atInit.IsCreated());
    registry.RunInits();
    EXPECT_TRUE(atInit.IsCreated());
    const int destroyed = Counted::destroyed;
    registry.RunCleanups();
    EXPECT_FALSE(atInit.IsCreated());
    EXPECT_EQ(Counted::destroyed, destroyed + 1);
}

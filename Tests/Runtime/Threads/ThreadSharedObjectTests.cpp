#include <gtest/gtest.h>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadSharedObject.h"

namespace
{
int s_Destroyed = 0;

class Shared : public ThreadSharedObject
{
public:
    ~Shared() override { ++s_Destroyed; }
};

void* AddAndRelease(void* data)
{
    Shared* shared = static_cast<Shared*>(data);
    for (int i = 0; i < 10000; ++i)
    {
        shared->AddRef();
        shared->Release(kMemThread);
    }
    return nullptr;
}
}

TEST(ThreadSharedObjectTests, LastReleaseDestroysWithTheLabel)
{
    s_Destroyed = 0;
    Shared* shared = VORNA_NEW(Shared, kMemThread)();
    EXPECT_EQ(shared->GetRefCount(), 1);
    Thread threads[3];
    for (Thread& thread : threads)
        thread.Run(&AddAndRelease, shared);
    for (Thread& thread : threads)
        thread.WaitForExit();
    EXPECT_EQ(shared->GetRefCount(), 1);
    EXPECT_EQ(s_Destroyed, 0);
    shared->Release(kMemThread);
    EXPECT_EQ(s_Destroyed, 1);
}

TEST(ThreadSharedObjectTests, ObjectsMadeWithNewGoThroughTheDeletingDestructor)
{
    s_Destroyed = 0;
    Shared* shared = new Shared();
    shared->AddRef();
    shared->Release();
    EXPECT_EQ(s_Destroyed, 0);
    shared->Release();
    EXPECT_EQ(s_Destroyed, 1);

    WeakPtrSharedData* weak = new WeakPtrSharedData(42);
    EXPECT_EQ(weak->GetRefCount(), 1);
    EXPECT_EQ(weak->GetTarget(), 42);
    weak->Release();
}

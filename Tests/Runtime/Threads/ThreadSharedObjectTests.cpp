/*
 * Checks how reference-counted objects are created, shared between threads and destroyed. A
 * derived class counts destructor runs in a file-wide counter, which the tests that use it zero
 * first, so expected values count from zero. Objects start with one reference, and every AddRef
 * has to be paired with a Release. The last test builds copy-on-write on the count itself: a value
 * above one means somebody else is reading.
 */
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
        // AddRef comes before Release in each pass, so the count never falls below the reference
        // the main thread holds, and no worker can destroy the object.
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

namespace
{
// An owner that changes its data copy-on-write: in place while it is the only owner, on a
// private copy (dropping its reference to the shared one) otherwise.
class CopyOnWriteValue : public ThreadSharedObject
{
public:
    explicit CopyOnWriteValue(int v) : value(v) {}
    int value;
};

struct CopyOnWriteOwner
{
    CopyOnWriteValue* data = VORNA_NEW(CopyOnWriteValue, kMemThread)(1);

    void Set(int value)
    {
        // A count of one means this owner alone holds the data, so writing in place disturbs no
        // reader.
        if (data->GetRefCount() > 1)
        {
            CopyOnWriteValue* copy = VORNA_NEW(CopyOnWriteValue, kMemThread)(data->value);
            data->Release(kMemThread);
            data = copy;
        }
        data->value = value;
    }
};
}

TEST(ThreadSharedObjectTests, CopyOnWriteChangesInPlaceOnlyWhenUnshared)
{
    CopyOnWriteOwner owner;
    CopyOnWriteValue* first = owner.data;
    owner.Set(2);
    EXPECT_EQ(first, owner.data);
    EXPECT_EQ(2, first->value);

    // A reader (a job, the render thread) holds the data: the owner writes a copy.
    first->AddRef();
    // The count is 2 here, so Set copies the value 2, drops first back to 1 and writes 3 into the
    // copy.
    owner.Set(3);
    EXPECT_NE(first, owner.data);
    EXPECT_EQ(2, first->value);
    EXPECT_EQ(3, owner.data->value);
    EXPECT_EQ(1, first->GetRefCount());
    EXPECT_EQ(1, owner.data->GetRefCount());
    first->Release(kMemThread);
    owner.data->Release(kMemThread);
}

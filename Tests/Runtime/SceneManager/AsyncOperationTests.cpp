/*
 * Pins down the lifetime and callback rules of the asynchronous operation base class. Waiter
 * serves as the user data and counts what the two callbacks do, while CountedOperation reports its
 * own destruction through a counter. Each test creates an operation with one reference and gives
 * that up at the end. The callback tests differ in what happens between registering and invoking:
 * nothing, the owner's deletion, or a cancel.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/GameObject.h"
#include "Runtime/SceneManager/AsyncOperation.h"
#include "Tests/Runtime/SceneManager/SceneManagerTestSupport.h"

namespace
{
struct Waiter
{
    int completions = 0;
    int cleanups = 0;
    Object* owner = nullptr;
};

void Complete(Object* owner, void* userData)
{
    Waiter& waiter = *static_cast<Waiter*>(userData);
    ++waiter.completions;
    waiter.owner = owner;
}

void Cleanup(void* userData)
{
    ++static_cast<Waiter*>(userData)->cleanups;
}

// A finished operation that fills in the two queries and leaves the rest to the base. The counter
// is only borrowed, so it must outlive the operation.
class CountedOperation : public AsyncOperation
{
public:
    explicit CountedOperation(int* destroyed) : m_Destroyed(destroyed) {}
    ~CountedOperation() override { ++*m_Destroyed; }
    bool IsDone() const override { return true; }
    float GetProgress() const override { return 1.0f; }

private:
    int* m_Destroyed;
};

// The caller has to delete the owner with DeleteLocked.
Object& MakeOwner()
{
    return *Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
}
}

TEST(AsyncOperation, ReferenceCountStartsAtOneAndTheLastReleaseDestroys)
{
    int destroyed = 0;
    CountedOperation* operation = new CountedOperation(&destroyed);
    EXPECT_EQ(operation->GetRefCount(), 1);
    // The count goes from 1 to 2 and back to 1, which destroys nothing; the next release reaches
    // 0.
    operation->AddRef();
    operation->Release();
    EXPECT_EQ(destroyed, 0);
    operation->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(AsyncOperation, CompletionRunsOnceWithTheLiveOwnerThenCleanup)
{
    int destroyed = 0;
    CountedOperation* operation = new CountedOperation(&destroyed);
    Object& owner = MakeOwner();
    Waiter waiter;
    operation->SetCoroutineCallback(&Complete, &owner, &waiter, &Cleanup);
    operation->InvokeCompletionCallback();
    // The first call has used up the registration, so this one must change neither counter.
    operation->InvokeCompletionCallback();
    EXPECT_EQ(waiter.completions, 1);
    EXPECT_EQ(waiter.cleanups, 1);
    EXPECT_EQ(waiter.owner, &owner);
    EXPECT_FALSE(operation->HasCoroutineCallback());
    Object::DeleteLocked(&owner);
    operation->Release();
}

TEST(AsyncOperation, DestroyedOwnerGetsOnlyTheCleanup)
{
    int destroyed = 0;
    CountedOperation* operation = new CountedOperation(&destroyed);
    Object& owner = MakeOwner();
    Waiter waiter;
    operation->SetCoroutineCallback(&Complete, &owner, &waiter, &Cleanup);
    // The owner goes before the operation completes. Completion would get a dead object and is
    // dropped, but cleanup still has to run for the user data.
    Object::DeleteLocked(&owner);
    operation->InvokeCompletionCallback();
    EXPECT_EQ(waiter.completions, 0);
    EXPECT_EQ(waiter.cleanups, 1);
    operation->Release();
}

TEST(AsyncOperation, CancelAndEmptyInvokeRunNoCompletion)
{
    int destroyed = 0;
    CountedOperation* operation = new CountedOperation(&destroyed);
    operation->InvokeCompletionCallback(); // nothing registered: nothing happens
    Object& owner = MakeOwner();
    Waiter waiter;
    operation->SetCoroutineCallback(&Complete, &owner, &waiter, &Cleanup);
    operation->CancelCoroutineCallback();
    operation->InvokeCompletionCallback();
    EXPECT_EQ(waiter.completions, 0);
    // Cleanup runs once over the cancel and the later invoke together.
    EXPECT_EQ(waiter.cleanups, 1);
    Object::DeleteLocked(&owner);
    operation->Release();
}

TEST(AsyncOperation, BaseIgnoresPriorityAndSceneActivation)
{
    int destroyed = 0;
    CountedOperation* operation = new CountedOperation(&destroyed);
    operation->SetPriority(7);
    operation->SetAllowSceneActivation(false);
    // The setters are accepted without effect: priority stays 0 after 7 was set.
    EXPECT_EQ(operation->GetPriority(), 0);
    EXPECT_TRUE(operation->GetAllowSceneActivation());
    operation->Release();
}

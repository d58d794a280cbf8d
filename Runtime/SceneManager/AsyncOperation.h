// Base of every background operation that scripts can hold, poll and wait for. Shared across
// threads by an atomic reference count that starts at 1; one waiter at most, resumed once.
#pragma once

#include <cstdint>

#include "Runtime/Threads/ThreadSharedObject.h"

class Object;

class AsyncOperation : public ThreadSharedObject
{
public:
    using CompletionCallback = void (*)(Object* owner, void* userData);
    using CleanupCallback = void (*)(void* userData);

    AsyncOperation() = default;
    ~AsyncOperation() override = default;

    virtual bool IsDone() const = 0;
    virtual float GetProgress() const = 0;
    virtual int32_t GetPriority() const { return 0; }
    virtual void SetPriority(int32_t) {}
    virtual bool GetAllowSceneActivation() const { return true; }
    virtual void SetAllowSceneActivation(bool) {}
    // Drops one reference; the last one destroys the operation on the calling thread.
    virtual void Release() { ThreadSharedObject::Release(); }

    // Main thread. The owner is kept by instance ID so a destroyed owner is noticed; all
    // nulls clear the registration.
    void SetCoroutineCallback(CompletionCallback completion, Object* owner, void* userData, CleanupCallback cleanup);
    bool HasCoroutineCallback() const { return m_CompletionCallback != nullptr; }
    // Main thread, once done: resumes the waiter when its owner still lives, then releases it.
    // A second call does nothing.
    void InvokeCompletionCallback();
    // Releases the waiter without resuming it (operations dropped unperformed).
    void CancelCoroutineCallback();

private:
    CompletionCallback m_CompletionCallback = nullptr;
    CleanupCallback m_CleanupCallback = nullptr;
    void* m_UserData = nullptr;
    int32_t m_OwnerInstanceID = 0;
};

// The scripting members' setter: a negative priority is refused with an error and 0 is set.
void SetAsyncOperationPriorityFromScript(AsyncOperation& operation, int32_t priority);
// The priority a script asks for: a negative one is logged and taken as 0.
int32_t CheckedScriptPriority(int32_t priority);

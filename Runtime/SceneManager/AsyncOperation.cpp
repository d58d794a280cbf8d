/*
 * Keeps the single waiter of a background operation and makes sure it is let go once. The waiter
 * is taken out of the fields before its callbacks run, either by completion, which may resume it,
 * or by cancellation, which only cleans up. Script priorities are also checked here for negative
 * values.
 */
#include "Runtime/SceneManager/AsyncOperation.h"

#include "Runtime/Core/Object.h"
#include "Runtime/Utilities/Logging.h"

void AsyncOperation::SetCoroutineCallback(CompletionCallback completion, Object* owner, void* userData, CleanupCallback cleanup)
{
    m_CompletionCallback = completion;
    m_CleanupCallback = cleanup;
    m_UserData = userData;
    // ID 0 stands for no owner, which is different from an owner that has since been destroyed.
    m_OwnerInstanceID = owner != nullptr ? owner->GetInstanceID() : 0;
}

void AsyncOperation::InvokeCompletionCallback()
{
    if (m_CompletionCallback == nullptr)
        return;
    // Cleared first so a callback that re-enters finds nothing left to run.
    CompletionCallback completion = m_CompletionCallback;
    CleanupCallback cleanup = m_CleanupCallback;
    void* userData = m_UserData;
    m_CompletionCallback = nullptr;
    m_CleanupCallback = nullptr;
    m_UserData = nullptr;

    Object* owner = m_OwnerInstanceID != 0 ? Object::IDToPointer(m_OwnerInstanceID) : nullptr;
    // A waiter without an owner is resumed with null. One whose owner is gone is not resumed, but
    // the cleanup below still runs so its userData is released.
    if (m_OwnerInstanceID == 0 || owner != nullptr)
        completion(owner, userData);
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::CancelCoroutineCallback()
{
    if (m_CompletionCallback == nullptr)
        return;
    CleanupCallback cleanup = m_CleanupCallback;
    void* userData = m_UserData;
    m_CompletionCallback = nullptr;
    m_CleanupCallback = nullptr;
    m_UserData = nullptr;
    if (cleanup != nullptr)
        cleanup(userData);
}

int32_t CheckedScriptPriority(int32_t priority)
{
    if (priority >= 0)
        return priority;
    ErrorString("Priority can't be set to negative value");
    return 0;
}

void SetAsyncOperationPriorityFromScript(AsyncOperation& operation, int32_t priority)
{
    operation.SetPriority(CheckedScriptPriority(priority));
}

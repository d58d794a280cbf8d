/*
 * Runs script coroutines by stepping a managed enumerator and arranging the next step from the
 * value it yields. Start takes the first step at once; Run moves the enumerator on, and
 * ProcessYieldValue books a delayed call, a wait for another coroutine, an operation callback or a
 * download wait. Continue brings the coroutine back into Run. The record lives by m_RefCount: each
 * pending continuation holds one reference, and a coroutine for which nothing is pending ends when
 * the last is released. Stopping therefore cancels pending calls first and then unlinks the
 * record.
 */
#include "Runtime/GameScripts/Coroutine.h"

#include <cstring>

#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScriptClasses.h"
#include "Runtime/GameScripts/ScriptFrameHooks.h"
#include "Runtime/GameScripts/ScriptMethodCalls.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/SceneManager/AsyncOperation.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
constexpr uint32_t kNextFrame = kRunDynamicFrameRate | kWaitForNextFrame;

void LogCoroutineMessage(const char* text, int32_t instanceID)
{
    LogMessage(text, 0, __FILE__, __LINE__, kLogModeLog, instanceID);
}

int32_t BehaviourID(const GameBehaviour* behaviour)
{
    return behaviour != nullptr ? behaviour->GetInstanceID() : 0;
}

// The completion callback of an awaited asynchronous operation: the wait is over, so the
// record lets go of the operation before it steps on.
void ContinueAfterOperation(Object* owner, void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    // The pointer is cleared before stepping, because the step may await another operation and
    // store it here, and because Stop reads a set pointer as a callback still installed.
    if (AsyncOperation* operation = coroutine->m_AsyncOperation)
    {
        coroutine->m_AsyncOperation = nullptr;
        operation->Release();
    }
    Coroutine::Continue(owner, userData);
}

// A coroutine started from a bare enumerator has no method and so never matches a name.
bool MethodNamed(const Coroutine& coroutine, const char* name)
{
    return coroutine.m_Method != nullptr && name != nullptr && std::strcmp(ScriptingMethodGetName(coroutine.m_Method), name) == 0;
}

bool RunsEnumeratorOrWaitsOnIt(const Coroutine& coroutine, ScriptingObjectPtr enumerator)
{
    // Follows the waits only while they are chained, which holds for enumerators yielded directly.
    // A wait for a separately started coroutine is not chained and ends the walk.
    for (const Coroutine* c = &coroutine; c != nullptr; c = c->m_IsInWaitChain ? c->m_WaitingFor : nullptr)
        if (c->m_Enumerator == enumerator)
            return true;
    return false;
}

bool IsOrWaitsInChainOn(const Coroutine& coroutine, const Coroutine* target)
{
    for (const Coroutine* c = &coroutine; c != nullptr; c = c->m_IsInWaitChain ? c->m_WaitingFor : nullptr)
        if (c == target)
            return true;
    return false;
}

Coroutine* FromListElement(ListElement* element)
{
    return static_cast<Coroutine*>(element);
}

// The oldest matching coroutine: the list holds the newest first.
template<class Matches>
Coroutine* FindOldest(GameBehaviour& behaviour, Matches matches)
{
    ListElement& list = behaviour.GetCoroutineList();
    for (ListElement* e = list.prev; e != &list; e = e->prev)
        if (matches(*FromListElement(e)))
            return FromListElement(e);
    return nullptr;
}
}

// Returns null both when the enumerator cannot be run and when the coroutine is already over after
// its first step, so null does not by itself mean failure.
Coroutine* Coroutine::Start(GameBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethodPtr method)
{
    const GameScriptClasses& classes = GetGameScriptClasses();
    ScriptingMethodPtr moveNext = nullptr;
    ScriptingMethodPtr current = nullptr;
    if (enumerator != nullptr && classes.enumerator != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(enumerator), classes.enumerator))
    {
        // Both methods are resolved once on the actual class and kept, so that later steps need no
        // lookup.
        moveNext = ScriptingObjectGetVirtualMethod(enumerator, classes.enumeratorMoveNext);
        current = ScriptingObjectGetVirtualMethod(enumerator, classes.enumeratorGetCurrent);
    }
    if (moveNext == nullptr || current == nullptr)
    {
        if (method != nullptr)
            LogCoroutineMessage(FormatString("Coroutine '%s' couldn't be started!", ScriptingMethodGetName(method)).c_str(),
                                behaviour.GetInstanceID());
        else
            LogCoroutineMessage("Coroutine couldn't be started!", behaviour.GetInstanceID());
        return nullptr;
    }

    Coroutine* coroutine = VORNA_NEW(Coroutine, kMemDefault)();
    coroutine->m_Enumerator = enumerator;
    // The record holds the enumerator by raw pointer; the handle keeps the object alive until
    // Release frees it.
    coroutine->m_EnumeratorHandle = ScriptingGCHandleNew(enumerator);
    coroutine->m_Method = method;
    coroutine->m_MoveNext = moveNext;
    coroutine->m_Current = current;
    coroutine->m_Behaviour = &behaviour;
    ListElement& list = behaviour.GetCoroutineList();
    // Goes to the front of the list, newest first, and before the first step, so script code
    // running in that step can already find and stop this coroutine.
    coroutine->InsertBefore(*list.next);
    coroutine->Run();

    // Read before Release, which may free the record. A count of 1 is only this method's own
    // reference: nothing was scheduled, the coroutine is over and its address must not be handed
    // out.
    const int32_t count = coroutine->m_RefCount;
    coroutine->Release();
    return count < 2 ? nullptr : coroutine;
}

// The declared return type must be the enumerator interface itself. A method declared with another
// type starts nothing, even if the object it returned could be enumerated.
Coroutine* Coroutine::StartChecked(GameBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr result)
{
    ScriptingClassPtr enumerator = GetGameScriptClasses().enumerator;
    if (method == nullptr || result == nullptr || enumerator == nullptr ||
        ScriptingTypeGetClass(ScriptingMethodGetReturnType(method)) != enumerator)
        return nullptr;
    return Start(behaviour, result, method);
}

// Takes one step. False means the record ended during the step and may no longer be touched; true
// says nothing about whether another step follows.
bool Coroutine::Run()
{
    // Script code in the step can stop this coroutine and drop its other references. This one
    // keeps the record valid until the step has returned.
    ++m_RefCount;
    ScriptingMethodPtr invokeMoveNext = GetCommonScriptingClasses().setupCoroutineInvokeMoveNext;
    // Taken before the step, which may clear m_Behaviour, so that an exception can still be logged
    // against the right object.
    const int32_t instanceID = BehaviourID(m_Behaviour);
    ScriptingExceptionPtr exception = nullptr;
    bool hasNext = false;
    if (invokeMoveNext != nullptr)
    {
        // The managed entry writes the step's result into the byte it is given the address of.
        uint8_t resultByte = 0;
        ScriptingArguments arguments;
        arguments.AddObject(m_Enumerator);
        arguments.AddPointer(&resultByte);
        ScriptingInvokeMethod(invokeMoveNext, nullptr, arguments, &exception, 0);
        hasNext = exception == nullptr && resultByte != 0;
    }
    else
    {
        // Without the managed helper MoveNext is called directly and its boxed bool is read.
        ScriptingObjectPtr result = ScriptingMethodInvoke(m_MoveNext, m_Enumerator, nullptr, &exception);
        hasNext = exception == nullptr && result != nullptr && *static_cast<const bool*>(ScriptingUnbox(result));
    }
    if (exception != nullptr)
        LogScriptingException(exception, instanceID);

    // A count of 1 means everyone else let go during the step, so the Release below ends the
    // record and no member may be read after it.
    const int32_t count = m_RefCount;
    Release();
    if (count == 1)
        return false;
    // After an exception nothing is scheduled and the waiter is not run. The references still held
    // run out and end the record.
    if (exception != nullptr)
        return true;

    if (!hasNext)
    {
        if (Coroutine* waiter = m_Waiter)
        {
            // Unlinked before it runs, so the waiter is free to wait for something else in that
            // step and the later Release of this record does not release it a second time.
            UnlinkWaiter();
            if (waiter->m_Behaviour != nullptr)
            {
                // Set before the waiter runs: should it yield this coroutine again, it goes
                // straight on instead of waiting for something that is over.
                m_Finished = true;
                waiter->Run();
            }
            // Drops the reference WaitFor took, also for a waiter that has lost its behaviour and
            // is not run.
            waiter->Release();
        }
        return true;
    }
    // The step may have stopped or detached the coroutine while others still hold references; then
    // no further step is booked.
    if (m_Behaviour == nullptr)
        return true;

    ScriptingObjectPtr value = ScriptingMethodInvoke(m_Current, m_Enumerator, nullptr, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, instanceID);
        return true;
    }
    if (value == nullptr)
        Schedule(kNextFrame, 0.0f);
    else
        ProcessYieldValue(value);
    return true;
}

// The pending call owns the reference taken here, and ReleaseContinuation is passed along to give
// it back.
void Coroutine::Schedule(uint32_t modeMask, float delay)
{
    ++m_RefCount;
    GetDelayedCallManager().CallDelayed(&Coroutine::Continue, BehaviourID(m_Behaviour), this, &Coroutine::ReleaseContinuation, modeMask,
                                        delay, 0.0f);
}

// The reference is taken on the waiting coroutine, not on the other one, and the links both ways
// are raw pointers. The other must have no waiter yet, or the earlier waiter's link would be lost.
void Coroutine::WaitFor(Coroutine& other, bool chain)
{
    other.m_Waiter = this;
    m_WaitingFor = &other;
    other.m_IsInWaitChain = chain;
    m_IsInWaitChain = chain;
    ++m_RefCount;
}

// Only cuts the links. The reference from WaitFor remains, so both callers save m_Waiter first and
// release it themselves.
void Coroutine::UnlinkWaiter()
{
    if (m_Waiter == nullptr)
        return;
    m_Waiter->m_WaitingFor = nullptr;
    m_Waiter->m_IsInWaitChain = false;
    m_Waiter = nullptr;
    m_IsInWaitChain = false;
}

namespace
{
const CoroutineDownloadWaiter* s_DownloadWaiter = nullptr;
}

void SetCoroutineDownloadWaiter(const CoroutineDownloadWaiter* waiter)
{
    s_DownloadWaiter = waiter;
}

// Run calls this only with a behaviour set. Each branch either arranges one continuation that
// holds a reference, steps on at once, or returns without either, in which case nothing resumes
// the coroutine.
void Coroutine::ProcessYieldValue(ScriptingObjectPtr value)
{
    const GameScriptClasses& classes = GetGameScriptClasses();
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    ScriptingClassPtr klass = ScriptingObjectGetClass(value);
    // A class that was not found is null and matches nothing, so its values fall through to the
    // next-frame wait at the end.
    auto is = [&](ScriptingClassPtr candidate) { return candidate != nullptr && ScriptingClassIsSubclassOf(klass, candidate); };

    if (is(common.waitForSeconds))
    {
        float seconds = 0.0f;
        // The duration is copied straight out of the managed object's memory. With no known offset
        // it stays 0, which waits for the next frame only.
        if (classes.waitForSecondsOffset >= 0)
            std::memcpy(&seconds, reinterpret_cast<const char*>(value) + classes.waitForSecondsOffset, sizeof(seconds));
        Schedule(kNextFrame, seconds);
        return;
    }
    if (is(common.waitForFixedUpdate))
    {
        Schedule(kRunFixedFrameRate, 0.0f);
        return;
    }
    if (is(common.waitForEndOfFrame))
    {
        Schedule(kEndOfFrame, -1.0f);
        return;
    }
    if (is(classes.enumerator))
    {
        // The nested coroutine takes its first step inside this call. If that already finished it,
        // or it could not start, there is nothing to wait for and this one goes on next frame.
        Coroutine* nested = Start(*m_Behaviour, value, nullptr);
        if (nested != nullptr)
            WaitFor(*nested, true);
        else
            Schedule(kNextFrame, 0.0f);
        return;
    }
    if (is(common.coroutine))
    {
        Coroutine* other = GetCoroutineFromScriptingObject(value);
        // A coroutine that is already over costs no frame: the next step is taken right here,
        // within the current one.
        if (other == nullptr || other->m_Finished)
        {
            Run();
            return;
        }
        // There is room for one waiter. No reference is taken for this second one, so nothing will
        // resume it.
        if (other->m_Waiter != nullptr)
        {
            LogCoroutineMessage("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for "
                                "another coroutine!",
                                BehaviourID(m_Behaviour));
            return;
        }
        WaitFor(*other, false);
        return;
    }
    if (is(common.asyncOperation))
    {
        AsyncOperation* operation = nullptr;
        if (classes.asyncOperationPtrOffset >= 0)
            std::memcpy(&operation, reinterpret_cast<const char*>(value) + classes.asyncOperationPtrOffset, sizeof(operation));
        if (operation != nullptr && !operation->IsDone())
        {
            // An operation likewise has a single callback slot. If it is taken, the error is
            // reported and the coroutine carries on next frame, as it does for an operation that
            // is done or missing.
            if (!operation->HasCoroutineCallback())
            {
                // Two references are involved: this one belongs to the callback and keeps the
                // coroutine, while the AddRef below belongs to the record and keeps the operation.
                ++m_RefCount;
                operation->SetCoroutineCallback(&ContinueAfterOperation, m_Behaviour, this, &Coroutine::ReleaseContinuation);
                if (m_AsyncOperation != nullptr)
                    m_AsyncOperation->Release();
                m_AsyncOperation = operation;
                operation->AddRef();
                return;
            }
            ErrorStringObject("This asynchronous operation is already being yielded from another coroutine. An asynchronous operation can "
                              "only be yielded once.",
                              BehaviourID(m_Behaviour));
        }
        Schedule(kNextFrame, 0.0f);
        return;
    }
    if (is(common.www) && s_DownloadWaiter != nullptr)
    {
        // A disposed download has nothing to wait for: the coroutine ends here.
        void* download = GetCachedPtrFromScriptingObject(value);
        if (download == nullptr)
            return;
        // Taken before the call so that the download's continuation owns it from the start. A
        // refusal is undone by a plain decrement, which unlike Release does not end the record.
        ++m_RefCount;
        if (!s_DownloadWaiter->wait(download, *m_Behaviour, *this))
            --m_RefCount;
        return;
    }
    Schedule(kNextFrame, 0.0f);
}

// Steps only when the object passed in is still the coroutine's behaviour. It does not give back
// the pending call's reference itself; that is the job of ReleaseContinuation.
int32_t Coroutine::Continue(Object* object, void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    // With the frame's hooks empty a step does nothing: the coroutine waits on.
    if (object != nullptr && object == coroutine->m_Behaviour && AreScriptFrameHooksEmpty())
        coroutine->Schedule(kNextFrame, 0.0f);
    else if (object != nullptr && object == coroutine->m_Behaviour)
        coroutine->Run();
    else
        ErrorString("Coroutine continue failure");
    return 1;
}

void Coroutine::ReleaseContinuation(void* userData)
{
    static_cast<Coroutine*>(userData)->Release();
}

// False means the memory is gone. True covers both a live record and one that has ended but is
// still held by a script's wrapper.
bool Coroutine::Release()
{
    if (--m_RefCount > 0)
        return true;
    m_Finished = true;
    // A waiter still linked here was never resumed by Run. It only loses its reference, so a
    // coroutine waiting for one that threw or was stopped ends as well unless something else holds
    // it.
    if (Coroutine* waiter = m_Waiter)
    {
        UnlinkWaiter();
        waiter->Release();
    }
    // No release is needed on this side, since a waiting coroutine holds no reference on the one
    // it waits for.
    if (m_WaitingFor != nullptr)
    {
        m_WaitingFor->m_Waiter = nullptr;
        m_WaitingFor->m_IsInWaitChain = false;
        m_WaitingFor = nullptr;
        m_IsInWaitChain = false;
    }
    RemoveFromList();
    m_Behaviour = nullptr;
    // The operation's callback, had it still been installed, would hold a reference: only the
    // record's own reference of the operation is left to drop.
    if (AsyncOperation* operation = m_AsyncOperation)
    {
        m_AsyncOperation = nullptr;
        operation->Release();
    }
    ScriptingGCHandleFree(m_EnumeratorHandle);
    m_EnumeratorHandle = 0;
    m_Enumerator = nullptr;
    // The managed wrapper still points here, so the memory stays until ReleaseCoroutineFromScript
    // gives it up.
    if (m_HeldByScript)
        return true;
    Free();
    return false;
}

void Coroutine::Free()
{
    VORNA_DELETE(this, kMemDefault);
}

// Gives up the wait for a coroutine or an operation along with the reference that wait held.
// References of delayed calls are not handled here, so the stop functions cancel those beforehand.
// The record may be freed by the final Release and is not used after it.
void Coroutine::Stop()
{
    RemoveFromList();
    m_Behaviour = nullptr;
    if (Coroutine* waitingFor = m_WaitingFor)
    {
        waitingFor->m_Waiter = nullptr;
        waitingFor->m_IsInWaitChain = false;
        m_WaitingFor = nullptr;
        m_IsInWaitChain = false;
        Release();
    }
    else if (AsyncOperation* operation = m_AsyncOperation)
    {
        // The record remembers an operation only while its callback is installed there; the
        // callback holds a reference and must not run (or release) later.
        operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
        m_AsyncOperation = nullptr;
        operation->Release();
        Release();
    }
}

ScriptingObjectPtr WrapCoroutine(Coroutine* coroutine)
{
    // A coroutine that finished in its first step arrives as null, so the script receives null for
    // it.
    ScriptingClassPtr klass = GetCommonScriptingClasses().coroutine;
    if (coroutine == nullptr || klass == nullptr)
        return nullptr;
    ScriptingObjectPtr object = ScriptingObjectNew(klass);
    if (object == nullptr)
        return nullptr;
    SetCachedPtrInScriptingObject(object, coroutine);
    // From now on Release leaves the memory in place when the count runs out, and the wrapper's
    // release frees it.
    coroutine->m_HeldByScript = true;
    return object;
}

Coroutine* GetCoroutineFromScriptingObject(ScriptingObjectPtr object)
{
    return static_cast<Coroutine*>(GetCachedPtrFromScriptingObject(object));
}

void ReleaseCoroutineFromScript(Coroutine* coroutine)
{
    if (coroutine == nullptr || !coroutine->m_HeldByScript)
        return;
    // Still in use by the engine: ownership returns to the count, and the last Release frees the
    // record. With a count of 0 it has already ended, and freeing it falls to this function.
    if (coroutine->m_RefCount > 0)
    {
        coroutine->m_HeldByScript = false;
        return;
    }
    if (coroutine->IsInList())
    {
        ErrorString("coroutine->IsInList()");
        // Its neighbours would keep pointing at freed memory.
        coroutine->RemoveFromList();
    }
    VORNA_DELETE(coroutine, kMemDefault);
}

ScriptingObjectPtr StartCoroutineFromEnumerator(GameBehaviour& behaviour, ScriptingObjectPtr enumerator)
{
    GameObject* gameObject = behaviour.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
    {
        ErrorStringObject(
            FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!", behaviour.GetName()).c_str(),
            behaviour.GetInstanceID());
        return nullptr;
    }
    return WrapCoroutine(Coroutine::Start(behaviour, enumerator, nullptr));
}

ScriptingObjectPtr StartCoroutineByName(GameBehaviour& behaviour, const char* name, ScriptingObjectPtr argument)
{
    GameObject* gameObject = behaviour.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
    {
        ErrorStringObject(FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", name,
                                       behaviour.GetName())
                              .c_str(),
                          behaviour.GetInstanceID());
        return nullptr;
    }
    ScriptingMethodPtr method = FindMethod(behaviour, name);
    if (method == nullptr)
    {
        ErrorStringObject(FormatString("Coroutine '%s' couldn't be started!", name).c_str(), behaviour.GetInstanceID());
        return nullptr;
    }
    return WrapCoroutine(CallMethodAndStartCoroutine(behaviour, method, argument));
}

void StopCoroutineByName(GameBehaviour& behaviour, const char* name)
{
    // Pending calls are cancelled before the list is searched, because giving back their
    // references can end and unlink records.
    GetDelayedCallManager().CancelCallDelayed(
        behaviour.GetInstanceID(), &Coroutine::Continue,
        [](void* userData, void* argument) { return MethodNamed(*static_cast<Coroutine*>(userData), static_cast<const char*>(argument)); },
        const_cast<char*>(name));
    if (Coroutine* oldest = FindOldest(behaviour, [&](const Coroutine& c) { return MethodNamed(c, name); }))
        oldest->Stop();
}

void StopCoroutineByEnumerator(GameBehaviour& behaviour, ScriptingObjectPtr enumerator)
{
    if (enumerator == nullptr)
        return;
    GetDelayedCallManager().CancelCallDelayed(
        behaviour.GetInstanceID(), &Coroutine::Continue,
        [](void* userData, void* argument) {
            return RunsEnumeratorOrWaitsOnIt(*static_cast<Coroutine*>(userData), static_cast<ScriptingObjectPtr>(argument));
        },
        enumerator);
    if (Coroutine* oldest = FindOldest(behaviour, [&](const Coroutine& c) { return c.m_Enumerator == enumerator; }))
        oldest->Stop();
}

void StopCoroutine(GameBehaviour& behaviour, Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    // The record is read again after cancelling, so something other than its pending calls must
    // keep its memory, such as the script's wrapper.
    GetDelayedCallManager().CancelCallDelayed(
        behaviour.GetInstanceID(), &Coroutine::Continue,
        [](void* userData, void* argument) { return IsOrWaitsInChainOn(*static_cast<Coroutine*>(userData), static_cast<Coroutine*>(argument)); },
        coroutine);
    // The record may have ended with its continuations; only a live one is stopped.
    if (coroutine->m_RefCount > 0 || coroutine->IsInList())
        coroutine->Stop();
}

void StopAllCoroutines(GameBehaviour& behaviour)
{
    ListElement& list = behaviour.GetCoroutineList();
    if (IsListEmpty(list))
        return;
    // Download waits are booked under a callback of their own, so with a waiter installed both
    // kinds are cancelled.
    if (s_DownloadWaiter != nullptr)
        GetDelayedCallManager().CancelCallDelayedEither(behaviour.GetInstanceID(), &Coroutine::Continue, s_DownloadWaiter->callback);
    else
        GetDelayedCallManager().CancelCallDelayed(behaviour.GetInstanceID(), &Coroutine::Continue);
    // Starts from the head each time, as stopping one coroutine can end others. Stop unlinks
    // first, so every round shortens the list.
    while (!IsListEmpty(list))
        FromListElement(list.next)->Stop();
}

// Cuts the coroutines off without dropping a reference or cancelling a call. With m_Behaviour
// null, Continue refuses to step them and a step in progress books no further one; the records end
// when their remaining references are released.
void DetachCoroutines(GameBehaviour& behaviour)
{
    ListElement& list = behaviour.GetCoroutineList();
    while (!IsListEmpty(list))
    {
        Coroutine* coroutine = FromListElement(list.next);
        coroutine->RemoveFromList();
        coroutine->m_Behaviour = nullptr;
    }
}

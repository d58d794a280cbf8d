// The native record of one running coroutine: a managed enumerator that a behaviour runs
// step by step. Each yielded value decides when the next step is due; every continuation is a
// delayed call keyed by the behaviour's instance ID (so it ends by itself with the
// behaviour) and holds one reference of the record. Scripts see a managed "Coroutine" object
// whose native pointer is this record.
#pragma once

#include <cstdint>

#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class AsyncOperation;
class GameBehaviour;
class Object;

class Coroutine : public ListElement
{
public:
    Coroutine() = default;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

    // Starts the enumerator on the behaviour and runs its first step at once; null when it
    // could not start or already ended in that step.
    static Coroutine* Start(GameBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethodPtr method);
    // Starts the result only when the method is declared to return the core IEnumerator.
    static Coroutine* StartChecked(GameBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr result);

    // One step; false when the record is gone afterwards.
    bool Run();
    // Drops one reference; false when the record was freed.
    bool Release();
    // Unlinks from the behaviour and drops what the record waits on.
    void Stop();
    int32_t GetRefCount() const { return m_RefCount; }
    bool IsFinished() const { return m_Finished; }
    bool IsHeldByScript() const { return m_HeldByScript; }
    GameBehaviour* GetBehaviour() const { return m_Behaviour; }
    ScriptingMethodPtr GetMethod() const { return m_Method; }
    ScriptingObjectPtr GetEnumerator() const { return m_Enumerator; }
    Coroutine* GetWaiter() const { return m_Waiter; }
    Coroutine* GetWaitingFor() const { return m_WaitingFor; }

    // The delayed-call callback and clean-up of a continuation.
    static int32_t Continue(Object* object, void* userData);
    static void ReleaseContinuation(void* userData);

    ScriptingObjectPtr m_Enumerator = nullptr;
    ScriptingGCHandle m_EnumeratorHandle = 0;
    ScriptingMethodPtr m_Method = nullptr;
    ScriptingMethodPtr m_MoveNext = nullptr;
    ScriptingMethodPtr m_Current = nullptr;
    GameBehaviour* m_Behaviour = nullptr;
    int32_t m_RefCount = 1;
    bool m_HeldByScript = false;
    bool m_Finished = false;
    Coroutine* m_Waiter = nullptr;
    Coroutine* m_WaitingFor = nullptr;
    AsyncOperation* m_AsyncOperation = nullptr;
    bool m_IsInWaitChain = false;

private:
    // Queues the next step as a delayed call of the given modes.
    void Schedule(uint32_t modeMask, float delay);
    void ProcessYieldValue(ScriptingObjectPtr value);
    void WaitFor(Coroutine& other, bool chain);
    void UnlinkWaiter();
    void Free();
};

// How a coroutine waits on a legacy download (a yielded "WWW"), installed by the networking layer that
// owns downloads: wait registers the download's completion waiter, which continues the coroutine
// (Coroutine::Continue) once the download is done and drops the reference the coroutine took for it
// (Coroutine::ReleaseContinuation); callback is the waiter's delayed call, cancelled with the
// behaviour's coroutines.
struct CoroutineDownloadWaiter
{
    bool (*wait)(void* nativeDownload, GameBehaviour& behaviour, Coroutine& coroutine);
    DelayedCallback callback;
};
// The waiter must outlive its use; null uninstalls (a yielded download then waits one frame).
void SetCoroutineDownloadWaiter(const CoroutineDownloadWaiter* waiter);

// A managed "Coroutine" object for the record (which becomes held by script); null for null.
ScriptingObjectPtr WrapCoroutine(Coroutine* coroutine);
// The record behind a managed "Coroutine" object, or null.
Coroutine* GetCoroutineFromScriptingObject(ScriptingObjectPtr object);
// The managed object's finaliser: frees a record nothing else references, else only clears
// the held-by-script mark.
void ReleaseCoroutineFromScript(Coroutine* coroutine);

// The script entry points of behaviours. Names and texts are the script's; errors are
// logged against the behaviour.
ScriptingObjectPtr StartCoroutineFromEnumerator(GameBehaviour& behaviour, ScriptingObjectPtr enumerator);
ScriptingObjectPtr StartCoroutineByName(GameBehaviour& behaviour, const char* name, ScriptingObjectPtr argument);
void StopCoroutineByName(GameBehaviour& behaviour, const char* name);
void StopCoroutineByEnumerator(GameBehaviour& behaviour, ScriptingObjectPtr enumerator);
void StopCoroutine(GameBehaviour& behaviour, Coroutine* coroutine);
void StopAllCoroutines(GameBehaviour& behaviour);
// The behaviour is going away: its records forget it and leave its list.
void DetachCoroutines(GameBehaviour& behaviour);

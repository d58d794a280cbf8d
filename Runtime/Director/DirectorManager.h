// The one director of the process: it advances the time of every playing graph once per frame
// (or fixed step), prepares each graph at the player-loop stage chosen for it (as parallel jobs
// for graphs whose playables are all thread-safe), notices topology changes, calls the stage
// callbacks players register, keeps the script-callback table of script-defined playables and
// deletes playables destroyed from scripts at its next stage. Graphs and playables reach it
// through lock-free queues, so registration during a stage takes effect at the next one.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Director/PlayableTypes.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class AtomicQueue;
class DirectorGraph;
class DirectorPlayer;
class Playable;

// The callbacks of a script-defined playable's class, in this order.
enum DirectorScriptCallback : int32_t
{
    kScriptCallbackPrepareFrame = 0,
    kScriptCallbackProcessFrame,
    kScriptCallbackOnSetTime,
    kScriptCallbackOnSetPlayState,
    kScriptCallbackOnDestroy,
    kScriptCallbackCount,
};

struct DirectorScriptCallbacks
{
    ScriptingMethodPtr methods[kScriptCallbackCount] = {};
    ScriptingClassPtr classes[kScriptCallbackCount] = {};
};

// One bound root of a graph at a stage.
struct DirectorStageEntry
{
    DirectorGraph* graph;
    DirectorPlayer* player;
    int32_t port;
    Playable* root;
    uint64_t hash;
};

// Entries whose player went during the stage have a null player and are skipped.
using DirectorStageCallback = void (*)(const DirectorStageEntry* entries, size_t count);

struct DirectorStageCallbackRequest
{
    DirectorStageCallback callback;
    int32_t stage;
};

class DirectorManager
{
public:
    enum : int32_t
    {
        // 0 after the scripts' FixedUpdate, 1 after the physics of a fixed step, 2 after
        // Update, 3 after coroutines, 4 after legacy animation, 5 after LateUpdate, 6 before
        // rendering.
        kStageCount = 7,
        kDefaultStage = 2,
    };

    DirectorManager();
    ~DirectorManager();
    DirectorManager(const DirectorManager&) = delete;
    DirectorManager& operator=(const DirectorManager&) = delete;

    // Queued while a stage runs; taken in at the start of the next stage (or at once).
    void AddGraph(DirectorGraph& graph);
    void QueueGraphRemoval(DirectorGraph& graph);
    // Removes the graph's stage and callback entries; a graph marked destroyed is freed.
    void RemoveGraph(DirectorGraph& graph);
    // Every graph loses the player's entries; a graph whose only player it was is removed.
    void OnPlayerDestroyed(DirectorPlayer& player);
    // Graphs the manager knows (for destroyed roots); graphs register when made.
    void OnGraphCreated(DirectorGraph& graph);
    void OnGraphFreed(DirectorGraph& graph);

    // The index of the class's entry (from 1), −1 when it has none of the five callbacks.
    int16_t GetScriptCallbacks(ScriptingClassPtr klass);
    const DirectorScriptCallbacks* GetScriptCallbackEntry(int16_t index) const;

    // Deferred destruction: every handle to it is invalid at once, its inputs are destroyed
    // with it, and it is deleted at the start of the next stage.
    void DestroyPlayable(Playable* playable);

    void BeginFrame();
    void BeginFixedStep();
    void ProcessStage(int32_t stage);
    bool IsUpdating() const { return m_Updating; }
    // The queued additions, removals and deletions, as a stage does first.
    void ProcessPendingChanges();

    // For tests and the animator: the entries of a stage.
    const dynamic_array<DirectorStageEntry>& GetParallelEntries(int32_t stage) const { return m_Stages[stage].parallel; }
    const dynamic_array<DirectorStageEntry>& GetSerialEntries(int32_t stage) const { return m_Stages[stage].serial; }
    bool IsPlayerRegistered(int32_t instanceID) const;

private:
    struct CallbackRegistration
    {
        DirectorStageCallback callback;
        dynamic_array<DirectorStageEntry> entries;
    };
    struct Stage
    {
        dynamic_array<DirectorStageEntry> parallel{kMemDirector};
        dynamic_array<DirectorStageEntry> serial{kMemDirector};
        dynamic_array<CallbackRegistration*> callbacks{kMemDirector};
    };

    void TakeInGraph(DirectorGraph& graph);
    // Removes the entries, or while a stage runs leaves them without player until the next.
    template<class Predicate>
    void ForgetEntries(dynamic_array<DirectorStageEntry>& entries, Predicate predicate);
    void PurgeForgottenEntries();
    void DeleteQueuedPlayables();
    void DetachRoot(Playable& playable);
    void AdvanceGraphs(dynamic_array<DirectorGraph*>& graphs, bool fixedStep);
    void PrepareStageEntries(dynamic_array<DirectorStageEntry>& entries, bool parallel);

    Stage m_Stages[kStageCount];
    dynamic_array<DirectorGraph*> m_FrameGraphs{kMemDirector};
    dynamic_array<DirectorGraph*> m_FixedGraphs{kMemDirector};
    dynamic_array<DirectorGraph*> m_AllGraphs{kMemDirector};
    std::map<ScriptingClassPtr, int16_t> m_CallbackIndices;
    dynamic_array<DirectorScriptCallbacks> m_CallbackEntries{kMemDirector};
    dynamic_array<int32_t> m_Players{kMemDirector};
    bool m_Updating = false;
    bool m_PurgeForgottenEntries = false;
    AtomicQueue* m_GraphsToAdd;
    AtomicQueue* m_GraphsToRemove;
    AtomicQueue* m_PlayablesToDelete;
};

// Made at start-up (the init/clean-up pairs), null before and after.
DirectorManager* GetDirectorManager();

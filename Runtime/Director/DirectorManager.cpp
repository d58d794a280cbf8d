/*
 * Runs the playable graphs from the player loop: hooks advance their times at the start of a frame
 * or fixed step, then each stage prepares its roots and calls the players' callbacks. Graphs with
 * m_Stage 0 advance with the fixed step, the others with the frame. While m_Updating is set, jobs
 * and callbacks use the entry lists, so added graphs, stopped graphs and destroyed players are
 * queued or marked, and ProcessPendingChanges applies them before the next stage. Playables are
 * destroyed in two steps: unlinked at once, deleted when their queue is emptied.
 */
#include "Runtime/Director/DirectorManager.h"

#include <algorithm>

#include "Runtime/Director/DirectorGraph.h"
#include "Runtime/Director/DirectorPlayer.h"
#include "Runtime/Director/Playable.h"
#include "Runtime/Director/PlayablePools.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
RuntimeStatic<DirectorManager> s_DirectorManager(kMemDirector, "Director", "DirectorManager", kRuntimeStaticCreateAtInit, 1);

// The position of a name is its slot in DirectorScriptCallbacks, so the order must match the
// slots.
const char* const kScriptCallbackNames[kScriptCallbackCount] = {"PrepareFrame", "ProcessFrame", "OnSetTime", "OnSetPlayState", "OnDestroy"};

// The node allocated here is deleted by DequeuePointer. The pointer must not be null, because the
// loops that empty a queue take null as its end.
void EnqueuePointer(AtomicQueue& queue, void* pointer)
{
    auto* node = VORNA_NEW(AtomicNode, kMemDirector)();
    node->Set(0, pointer);
    queue.Enqueue(node);
}

void* DequeuePointer(AtomicQueue& queue)
{
    AtomicNode* node = queue.Dequeue();
    if (node == nullptr)
        return nullptr;
    void* pointer = node->Get(0);
    VORNA_DELETE(node, kMemDirector);
    return pointer;
}

// Frees the nodes and the queue, not the objects the nodes point to.
void DrainQueue(AtomicQueue* queue)
{
    while (DequeuePointer(*queue) != nullptr)
    {
    }
    DestroyAtomicQueue(queue);
}

template<class Entries, class Predicate>
void RemoveEntriesIf(Entries& entries, Predicate predicate)
{
    // Walks from the end because erase_swap_back fills the hole with the last element, which has
    // then already been tested. Order is not kept: removing A from A, B, C leaves C, B.
    for (size_t i = entries.size(); i-- > 0;)
        if (predicate(entries[i]))
            entries.erase_swap_back(entries.begin() + i);
}

// Removes the first match only; the result tells RemoveGraph whether the graph was in this list.
bool RemoveGraphFrom(dynamic_array<DirectorGraph*>& graphs, DirectorGraph& graph)
{
    for (size_t i = 0; i < graphs.size(); ++i)
        if (graphs[i] == &graph)
        {
            graphs.erase_swap_back(graphs.begin() + i);
            return true;
        }
    return false;
}


// The entry's graph prepared from its root; a changed topology flags the frame and tells the player.
void PrepareEntry(DirectorStageEntry& entry)
{
    DirectorGraph& graph = *entry.graph;
    PlayableTraversal traversal;
    traversal.visitor = &PrepareFrameVisitor;
    traversal.descendIntoPlaying = true;
    traversal.frame = &graph.m_FrameData;
    TraversePlayables(traversal, *entry.root);
    // The entry's hash comes from Bind at first, later from the last change seen here.
    if (traversal.hash == entry.hash)
        return;
    graph.m_FrameData.flags |= kDirectorFrameTopologyChanged;
    entry.player->OnGraphTopologyChanged(graph.m_FrameData, entry.root, entry.port);
    // Storing the new hash means one change is told to the player once, not at every later stage.
    entry.hash = traversal.hash;
}

void PrepareEntryJob(void* userData, uint32_t index)
{
    DirectorStageEntry& entry = static_cast<DirectorStageEntry*>(userData)[index];
    // A null player marks an entry that OnPlayerDestroyed gave up during a stage; it stays in the
    // list until the purge.
    if (entry.player != nullptr)
        PrepareEntry(entry);
}

struct AdvanceJobData
{
    DirectorGraph** graphs;
    double gameDelta;
    double unscaledDelta;
};

void AdvanceGraphJob(void* userData, uint32_t index)
{
    const AdvanceJobData& data = *static_cast<const AdvanceJobData*>(userData);
    DirectorGraph& graph = *data.graphs[index];
    // Clock values up to 1 take the game delta and 2 takes the unscaled one. Any other clock gets
    // 0.0, so its time stands still although its frame ID still counts up.
    const double delta = graph.m_Clock <= kDirectorClockGame ? data.gameDelta : (graph.m_Clock == kDirectorClockUnscaled ? data.unscaledDelta : 0.0);
    graph.AdvanceTime(delta);
}

// A graph's frame walk costs about a tenth of a microsecond: a range must hold enough of them to
// be worth a worker's wake-up, or the wake-ups cost more than the walks they share out.
constexpr uint32_t kElementsPerJob = 64;

// The elements of one job's range.
struct RangedJob
{
    JobForEachFunc function;
    void* userData;
    JobRange ranges[16];
};

// The index picks a range, not an element: a range with start 64 and count 64 calls the function
// for 64 to 127.
void RunRange(void* userData, uint32_t index)
{
    const RangedJob& job = *static_cast<const RangedJob*>(userData);
    const JobRange& range = job.ranges[index];
    for (uint64_t i = range.start; i < range.start + range.count; ++i)
        job.function(job.userData, uint32_t(i));
}

// Split over the job system's workers in ranges when it runs, else a loop on this thread; the
// fence of the jobs goes to fence (nothing to wait for without jobs). A single range runs here
// too: the caller waits for it anyway, and handing it to a worker only adds the wake-up.
void ScheduleForEach(JobFence& fence, RangedJob& job, JobForEachFunc function, void* userData, uint32_t count)
{
    if (count == 0)
        return;
    // Without a job system or workers the count of ranges is 1, which leads to the plain loop
    // below.
    const uint32_t ranges = IsMainJobSystemCreated() && GetJobWorkerCount() != 0 ? ConfigureJobRanges(job.ranges, count, kElementsPerJob) : 1;
    if (ranges <= 1)
    {
        for (uint32_t i = 0; i < count; ++i)
            function(userData, i);
        return;
    }
    // The workers read the function, the user data and the ranges through job, so the caller must
    // keep it alive until the fence is synced.
    job.function = function;
    job.userData = userData;
    ScheduleJobForEach(fence, &RunRange, &job, ranges, nullptr);
}

void RunForEach(JobForEachFunc function, void* userData, uint32_t count)
{
    RangedJob job;
    JobFence fence;
    ScheduleForEach(fence, job, function, userData, count);
    // The job lives in this stack frame, so the wait has to come before the return. The same holds
    // for the data that callers pass from their own frames.
    JobFence::Sync(fence);
}

// The loop hooks carry no context, so each looks the manager up and does nothing when there is
// none.
void DirectorFrameBegin()
{
    if (DirectorManager* director = GetDirectorManager())
        director->BeginFrame();
}

void DirectorFixedStep()
{
    if (DirectorManager* director = GetDirectorManager())
        director->BeginFixedStep();
}

template<int32_t Stage>
void DirectorStage()
{
    if (DirectorManager* director = GetDirectorManager())
        director->ProcessStage(Stage);
}

void DirectorCleanup()
{
    if (DirectorManager* director = GetDirectorManager())
        director->ProcessPendingChanges();
}

// Sets or clears the whole set together, so no hook is left behind when the manager goes.
void InstallDirectorHooks(bool install)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.DirectorFrameBegin = install ? &DirectorFrameBegin : nullptr;
    hooks.DirectorFixedStep = install ? &DirectorFixedStep : nullptr;
    hooks.DirectorFixedStage0 = install ? &DirectorStage<0> : nullptr;
    hooks.DirectorFixedStage1 = install ? &DirectorStage<1> : nullptr;
    hooks.DirectorStage2 = install ? &DirectorStage<2> : nullptr;
    hooks.DirectorStage3 = install ? &DirectorStage<3> : nullptr;
    hooks.DirectorStage4 = install ? &DirectorStage<4> : nullptr;
    hooks.DirectorStage5 = install ? &DirectorStage<5> : nullptr;
    hooks.DirectorStage6 = install ? &DirectorStage<6> : nullptr;
}
}

DirectorManager* GetDirectorManager()
{
    return s_DirectorManager.GetIfCreated();
}

DirectorManager::DirectorManager()
{
    GetPlayablePools().SetReserveFactor(1.0f);
    // The queues have to exist before the hooks are installed, because every stage begins by
    // reading them.
    m_GraphsToAdd = CreateAtomicQueue();
    m_GraphsToRemove = CreateAtomicQueue();
    m_PlayablesToDelete = CreateAtomicQueue();
    InstallDirectorHooks(true);
    GetEngineCallbackRegistry().moduleCleanup.Register(&DirectorCleanup);
}

DirectorManager::~DirectorManager()
{
    // The loop and the cleanup callback are cut off first. Pending changes are then applied while
    // the stage lists and queues still exist, and the queues go last, with whatever was queued
    // since.
    GetEngineCallbackRegistry().moduleCleanup.Unregister(&DirectorCleanup);
    InstallDirectorHooks(false);
    ProcessPendingChanges();
    for (Stage& stage : m_Stages)
        for (CallbackRegistration* registration : stage.callbacks)
            VORNA_DELETE(registration, kMemDirector);
    DrainQueue(m_GraphsToAdd);
    DrainQueue(m_GraphsToRemove);
    DrainQueue(m_PlayablesToDelete);
}

// m_Players holds one ID for each root taken in, so a player stays registered until its last root
// is removed.
bool DirectorManager::IsPlayerRegistered(int32_t instanceID) const
{
    return std::find(m_Players.begin(), m_Players.end(), instanceID) != m_Players.end();
}

void DirectorManager::OnGraphCreated(DirectorGraph& graph)
{
    m_AllGraphs.push_back(&graph);
}

void DirectorManager::OnGraphFreed(DirectorGraph& graph)
{
    RemoveGraphFrom(m_AllGraphs, graph);
}

void DirectorManager::AddGraph(DirectorGraph& graph)
{
    // Set even when the graph is only queued: Destroy then goes through the removal queue instead
    // of deleting a graph that m_GraphsToAdd still points to.
    graph.m_Registered = true;
    if (m_Updating)
        EnqueuePointer(*m_GraphsToAdd, &graph);
    else
        TakeInGraph(graph);
}

// Turns each root into a stage entry and copies that entry into the callback lists its player asks
// for. It resizes lists that a running stage uses, so AddGraph calls it only outside a stage.
void DirectorManager::TakeInGraph(DirectorGraph& graph)
{
    (graph.m_Stage != 0 ? m_FrameGraphs : m_FixedGraphs).push_back(&graph);
    // A stage number past the end is clamped to the last stage.
    const uint32_t stageIndex = std::min<uint32_t>(graph.m_Stage, kStageCount - 1);
    Stage& stage = m_Stages[stageIndex];
    dynamic_array<DirectorStageCallbackRequest> requests(kMemTempAlloc);
    for (size_t j = 0; j < graph.m_Playables.size(); ++j)
    {
        const DirectorStageEntry entry{&graph, graph.m_Players[j], graph.m_Ports[j], graph.m_Playables[j], graph.m_Hashes[j]};
        (graph.m_FrameData.threadSafe ? stage.parallel : stage.serial).push_back(entry);
        // Added once per root, even for the same player, to match RemoveGraph, which takes out one
        // ID per root.
        m_Players.push_back(entry.player->GetInstanceID());
        requests.clear();
        entry.player->RegisterStageCallbacks(requests);
        for (const DirectorStageCallbackRequest& request : requests)
        {
            // Requests for a stage that does not exist are dropped, which keeps the index into
            // m_Stages in range.
            if (request.stage < 0 || request.stage >= kStageCount)
                continue;
            dynamic_array<CallbackRegistration*>& registrations = m_Stages[request.stage].callbacks;
            // Each callback function has one registration per stage, so all the entries that asked
            // for it arrive in a single call.
            auto found = std::find_if(registrations.begin(), registrations.end(),
                                      [&](const CallbackRegistration* r) { return r->callback == request.callback; });
            if (found == registrations.end())
            {
                // Owned by the stage until the manager's destructor. A registration stays when its
                // entries are gone, and ProcessStage skips it while it is empty.
                registrations.push_back(VORNA_NEW(CallbackRegistration, kMemDirector)(CallbackRegistration{request.callback, dynamic_array<DirectorStageEntry>(kMemDirector)}));
                found = registrations.end() - 1;
            }
            (*found)->entries.push_back(entry);
        }
    }
}

void DirectorManager::QueueGraphRemoval(DirectorGraph& graph)
{
    // Once: a graph freed by its first removal must not be met again.
    if (graph.m_RemovalQueued)
        return;
    graph.m_RemovalQueued = true;
    EnqueuePointer(*m_GraphsToRemove, &graph);
}

// Undoes TakeInGraph, and deletes the graph when it was destroyed. The caller must not touch the
// graph afterwards unless it knows that m_Destroyed is false.
void DirectorManager::RemoveGraph(DirectorGraph& graph)
{
    for (DirectorPlayer* player : graph.m_Players)
    {
        if (player == nullptr)
            continue;
        auto found = std::find(m_Players.begin(), m_Players.end(), player->GetInstanceID());
        // The ID can be missing already, since OnPlayerDestroyed removes all IDs of its player.
        if (found != m_Players.end())
            m_Players.erase_swap_back(found);
    }
    // A graph is in one of the two lists, so the second is searched only when the first does not
    // have it.
    const bool listed = RemoveGraphFrom(m_FrameGraphs, graph) || RemoveGraphFrom(m_FixedGraphs, graph);
    if (listed)
    {
        auto names = [&](const DirectorStageEntry& entry) { return entry.graph == &graph; };
        for (Stage& stage : m_Stages)
        {
            RemoveEntriesIf(stage.parallel, names);
            RemoveEntriesIf(stage.serial, names);
            for (CallbackRegistration* registration : stage.callbacks)
                RemoveEntriesIf(registration->entries, names);
        }
    }
    graph.m_Registered = false;
    // The graph's destructor calls OnGraphFreed, which takes it out of m_AllGraphs.
    if (graph.m_Destroyed)
        VORNA_DELETE(&graph, kMemDirector);
}

void DirectorManager::OnPlayerDestroyed(DirectorPlayer& player)
{
    const int32_t instanceID = player.GetInstanceID();
    RemoveEntriesIf(m_Players, [&](int32_t id) { return id == instanceID; });
    // A graph that other players still play keeps going without this one's entries. While a
    // stage runs its callbacks hold the entry lists: the entries lose their player and go at
    // the next stage.
    auto names = [&](const DirectorStageEntry& entry) { return entry.player == &player; };
    for (Stage& stage : m_Stages)
    {
        for (dynamic_array<DirectorStageEntry>* entries : {&stage.parallel, &stage.serial})
            ForgetEntries(*entries, names);
        for (CallbackRegistration* registration : stage.callbacks)
            ForgetEntries(registration->entries, names);
    }
    // A copy, because RemoveGraph may delete a graph, and that changes m_AllGraphs during the
    // loop.
    dynamic_array<DirectorGraph*> graphs(m_AllGraphs, kMemTempAlloc);
    for (DirectorGraph* graph : graphs)
    {
        const bool plays = std::find(graph->m_Players.begin(), graph->m_Players.end(), &player) != graph->m_Players.end();
        if (!plays)
            continue;
        // Read before RemoveRoot shortens the array.
        const bool onlyPlayer = graph->m_Players.size() == 1;
        // Backwards, because RemoveRoot shifts the later roots down by one.
        for (size_t j = graph->m_Players.size(); j-- > 0;)
            if (graph->m_Players[j] == &player)
                graph->RemoveRoot(j);
        // A graph already queued (its player stopped it) goes with the queue, once.
        if (onlyPlayer && graph->m_Registered && !graph->m_RemovalQueued)
        {
            if (m_Updating)
                QueueGraphRemoval(*graph);
            else
                RemoveGraph(*graph);
        }
    }
}

// Erases the matching entries outside a stage. During one it only clears their player, so the
// arrays that jobs and callbacks hold keep their size and address.
template<class Predicate>
void DirectorManager::ForgetEntries(dynamic_array<DirectorStageEntry>& entries, Predicate predicate)
{
    if (!m_Updating)
    {
        RemoveEntriesIf(entries, predicate);
        return;
    }
    for (DirectorStageEntry& entry : entries)
        if (predicate(entry))
        {
            entry.player = nullptr;
            m_PurgeForgottenEntries = true;
        }
}

// Undoes the marking of ForgetEntries by erasing the entries without a player. The flag spares the
// walk through all stages when nothing was marked.
void DirectorManager::PurgeForgottenEntries()
{
    if (!m_PurgeForgottenEntries)
        return;
    auto forgotten = [](const DirectorStageEntry& entry) { return entry.player == nullptr; };
    for (Stage& stage : m_Stages)
    {
        RemoveEntriesIf(stage.parallel, forgotten);
        RemoveEntriesIf(stage.serial, forgotten);
        for (CallbackRegistration* registration : stage.callbacks)
            RemoveEntriesIf(registration->entries, forgotten);
    }
    m_PurgeForgottenEntries = false;
}

// Gives a class a one-based index into m_CallbackEntries, or -1 for a null class or one with none
// of the callbacks. The method lookup runs once per class.
int16_t DirectorManager::GetScriptCallbacks(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return -1;
    auto found = m_CallbackIndices.find(klass);
    if (found != m_CallbackIndices.end())
        return found->second;
    DirectorScriptCallbacks entry;
    bool any = false;
    for (int32_t slot = 0; slot < kScriptCallbackCount; ++slot)
    {
        entry.methods[slot] = ScriptingClassFindMethod(klass, kScriptCallbackNames[slot], -1, 0);
        entry.classes[slot] = entry.methods[slot] != nullptr ? ScriptingMethodGetClass(entry.methods[slot]) : nullptr;
        any = any || entry.methods[slot] != nullptr;
    }
    int16_t index = -1;
    if (any)
    {
        m_CallbackEntries.push_back(entry);
        // The size after the push is the index, so the first entry gets 1 and no class gets 0.
        index = int16_t(m_CallbackEntries.size());
    }
    // The -1 is stored as well, so a class without callbacks is not searched again.
    m_CallbackIndices.emplace(klass, index);
    return index;
}

const DirectorScriptCallbacks* DirectorManager::GetScriptCallbackEntry(int16_t index) const
{
    // Index 1 is element 0; 0, -1 and indices past the end give null.
    return index > 0 && size_t(index) <= m_CallbackEntries.size() ? &m_CallbackEntries[size_t(index - 1)] : nullptr;
}

// Unlinks the playable and, recursively, everything that feeds it, then queues each for deletion.
// The memory stays until DeleteQueuedPlayables, because a running stage may still be walking it.
void DirectorManager::DestroyPlayable(Playable* playable)
{
    if (!IsRealPlayable(playable) || (playable->GetStateFlags() & kPlayableDestructionInProgress) != 0)
        return;
    // Set before the recursion, so a playable reached again through a shared input or a cycle
    // returns at once and is queued only once.
    playable->SetStateFlags(playable->GetStateFlags() | kPlayableDestructionInProgress);
    playable->InvalidateHandle();
    // Its inputs go with it; the playables it feeds forget it.
    for (uint32_t port = 0; port < playable->GetInputCount(); ++port)
    {
        Playable* source = playable->GetInputSource(port);
        if (source == nullptr)
            continue;
        // The source was read beforehand, and the link is cut before the source is destroyed in
        // turn.
        Playable::Disconnect(playable, int32_t(port));
        // The marker is a special value, not a playable, so there is nothing behind it to destroy.
        if (source != kPlayablePortMarker)
            DestroyPlayable(source);
    }
    for (uint32_t port = 0; port < playable->GetOutputCount(); ++port)
    {
        Playable* target = playable->GetOutputTarget(port);
        if (!IsRealPlayable(target))
            continue;
        // One target can take this playable on several inputs, so the search does not stop at the
        // first match.
        for (uint32_t input = 0; input < target->GetInputCount(); ++input)
            if (target->GetInputSource(input) == playable)
                Playable::Disconnect(target, int32_t(input));
    }
    EnqueuePointer(*m_PlayablesToDelete, playable);
}

// Searches all graphs, also those that are not registered, and removes the root with its stage and
// callback entries.
void DirectorManager::DetachRoot(Playable& playable)
{
    for (DirectorGraph* graph : m_AllGraphs)
        for (size_t j = graph->m_Playables.size(); j-- > 0;)
        {
            if (graph->m_Playables[j] != &playable)
                continue;
            // Both graph and root must match, so the graph's other roots keep their entries.
            auto names = [&](const DirectorStageEntry& entry) { return entry.graph == graph && entry.root == &playable; };
            for (Stage& stage : m_Stages)
            {
                RemoveEntriesIf(stage.parallel, names);
                RemoveEntriesIf(stage.serial, names);
                for (CallbackRegistration* registration : stage.callbacks)
                    RemoveEntriesIf(registration->entries, names);
            }
            graph->RemoveRoot(j);
        }
}

void DirectorManager::DeleteQueuedPlayables()
{
    // Runs until the queue is empty, so playables that are queued during OnDestroy go in the same
    // call.
    while (void* pointer = DequeuePointer(*m_PlayablesToDelete))
    {
        Playable* playable = static_cast<Playable*>(pointer);
        // A root goes from its graph before it goes: nothing may prepare it any more.
        DetachRoot(*playable);
        playable->OnDestroy();
        playable->Delete();
    }
}

void DirectorManager::ProcessPendingChanges()
{
    PurgeForgottenEntries();
    // Additions come before removals: a graph started and stopped during one stage is in both
    // queues. Removing it first could delete it while m_GraphsToAdd still holds its address.
    while (void* graph = DequeuePointer(*m_GraphsToAdd))
        TakeInGraph(*static_cast<DirectorGraph*>(graph));
    while (void* pointer = DequeuePointer(*m_GraphsToRemove))
    {
        DirectorGraph& graph = *static_cast<DirectorGraph*>(pointer);
        // Cleared before RemoveGraph, which may delete the graph. A graph that lives on can then
        // be queued again after another start.
        graph.m_RemovalQueued = false;
        RemoveGraph(graph);
    }
    DeleteQueuedPlayables();
}

void DirectorManager::AdvanceGraphs(dynamic_array<DirectorGraph*>& graphs, bool fixedStep)
{
    TimeManager& time = GetTimeManager();
    // In a fixed step both deltas are the fixed one, so game and unscaled clocks advance alike
    // there.
    AdvanceJobData data{graphs.data(), fixedStep ? double(time.GetFixedDeltaTime()) : double(time.GetDeltaTime()),
                        fixedStep ? double(time.GetFixedDeltaTime()) : time.GetUnscaledDeltaTime()};
    RunForEach(&AdvanceGraphJob, &data, uint32_t(graphs.size()));
}

void DirectorManager::BeginFrame()
{
    GetPlayablePools().RefillIfNeeded();
    AdvanceGraphs(m_FrameGraphs, false);
}

void DirectorManager::BeginFixedStep()
{
    AdvanceGraphs(m_FixedGraphs, true);
}

void DirectorManager::ProcessStage(int32_t stageIndex)
{
    if (stageIndex < 0 || stageIndex >= kStageCount)
        return;
    // Must come before m_Updating is set, because it resizes the lists used below.
    ProcessPendingChanges();
    m_Updating = true;
    Stage& stage = m_Stages[stageIndex];
    JobFence fence;
    RangedJob job;
    // The parallel entries start first, so workers prepare them while this thread goes through the
    // serial ones.
    ScheduleForEach(fence, job, &PrepareEntryJob, stage.parallel.data(), uint32_t(stage.parallel.size()));
    for (DirectorStageEntry& entry : stage.serial)
        if (entry.player != nullptr)
            PrepareEntry(entry);
    // The callbacks need all entries prepared, and the jobs read the local job, so the wait comes
    // before both the callbacks and the return.
    JobFence::Sync(fence);
    for (CallbackRegistration* registration : stage.callbacks)
        if (!registration->entries.empty())
            registration->callback(registration->entries.data(), registration->entries.size());
    // Cleared only after the last callback; from here on, graph changes edit the lists directly
    // again.
    m_Updating = false;
}

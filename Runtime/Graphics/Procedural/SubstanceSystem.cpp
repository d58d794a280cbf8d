// The substance system's queues, its thread and the main thread's update: commands posted and
// processed on either side, the results lock, the integration of finished outputs and the wait
// for an idle system.
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/SubstanceLinkedData.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Misc/ProceduralWorkHooks.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Utilities/Logging.h"

namespace substancesystem
{
SubstanceSystem* s_Instance = nullptr;

// Capacity doubles from 1, so a burst of 33 commands grows a queue to 64 and its buffer is freed
// after the drain, while one of 20 stops at 32 and is kept.
constexpr size_t kQueueKeepCapacity = 32;

void PlayerLoopUpdate()
{
    if (s_Instance != nullptr)
        s_Instance->Update(0);
}
bool IsBusy()
{
    return s_Instance != nullptr && s_Instance->IsBusy();
}
// The flag makes Update leave out the animated materials; everything else runs as in the player
// loop.
void PreloadUpdate()
{
    if (s_Instance != nullptr)
        s_Instance->Update(SubstanceSystem::kUpdateFromPreload);
}
void LoadStarted()
{
    if (s_Instance != nullptr)
        s_Instance->OnLoadStarted();
}
void WaitForAll()
{
    if (s_Instance != nullptr)
        s_Instance->WaitForAll(nullptr);
}
} // namespace substancesystem

// --- The command queue ---

SubstanceCommandQueue::~SubstanceCommandQueue()
{
    if (m_Commands != nullptr)
        VORNA_FREE(kMemSubstance, m_Commands);
}

void SubstanceCommandQueue::Push(const SubstanceCommand& command)
{
    if (m_Size == m_Capacity)
    {
        const size_t capacity = m_Capacity == 0 ? 1 : m_Capacity * 2;
        auto* grown = static_cast<SubstanceCommand*>(VORNA_MALLOC(kMemSubstance, capacity * sizeof(SubstanceCommand)));
        // Commands are moved as raw bytes, so the pointers inside them change place without a copy
        // or release of what they own. Pointers to queued commands become stale here.
        if (m_Size != 0)
            std::memcpy(static_cast<void*>(grown), m_Commands, m_Size * sizeof(SubstanceCommand));
        if (m_Commands != nullptr)
            VORNA_FREE(kMemSubstance, m_Commands);
        m_Commands = grown;
        m_Capacity = capacity;
    }
    m_Commands[m_Size++] = command;
}

// Forgets the commands without releasing what they own. Callers must have processed or dropped
// each one before.
void SubstanceCommandQueue::ClearAfterDrain()
{
    m_Size = 0;
    if (m_Capacity > substancesystem::kQueueKeepCapacity)
    {
        VORNA_FREE(kMemSubstance, m_Commands);
        m_Commands = nullptr;
        m_Capacity = 0;
    }
}

// Exchanges buffers, not commands, so handing over a batch costs the same whatever its size.
void SubstanceCommandQueue::Swap(SubstanceCommandQueue& other)
{
    std::swap(m_Commands, other.m_Commands);
    std::swap(m_Size, other.m_Size);
    std::swap(m_Capacity, other.m_Capacity);
}

// --- Life ---

SubstanceSystem::SubstanceSystem()
{
    ProceduralContextCallbacks callbacks;
    callbacks.outputComputed = &SubstanceSystem::OnOutputComputed;
    callbacks.allocate = &OnMalloc;
    // The kit calls back through a static function, and this pointer lets it find the instance.
    callbacks.userData = this;
    ProceduralContextCreate(&m_KitContext, callbacks);
}

SubstanceSystem::~SubstanceSystem()
{
    // The thread has to be gone first: the queues, snapshots and outputs below are touched without
    // any lock.
    Stop();
    for (SubstanceCommandQueue* queue : {&m_Outgoing, &m_ThreadQueue, &m_Incoming})
    {
        // Commands that never ran still own snapshots, messages, outputs or handles, which are
        // released here.
        for (size_t i = 0; i < queue->Size(); ++i)
            DropCommand((*queue)[i]);
        queue->ClearAfterDrain();
    }
    for (ProceduralMaterialData* snapshot : m_PendingLinks)
        DestroySnapshot(snapshot);
    m_PendingLinks.clear();
    for (auto& entry : m_FinishedOutputs)
        for (FinishedOutput& finished : entry.second)
            FreeSubstanceOutput(finished.output);
    for (auto& entry : m_RenderOutputs)
        FreeSubstanceOutput(entry.second);
    // Released last, because the commands and snapshots dropped above can still release handles
    // made in this context.
    ProceduralContextRelease(m_KitContext);
}

void SubstanceSystem::Start()
{
    SubstanceCommand enable;
    enable.type = kSubstanceEnableRendering;
    // Posted before the thread runs, but it reaches the thread only with the first Update that
    // hands the queue over. Until then the system counts as busy.
    PostOutgoing(enable);
    m_Thread.SetName("SubstanceThread");
    m_Thread.Run(&SubstanceSystem::ThreadEntry, this);
}

void SubstanceSystem::Stop()
{
    // Makes a second call harmless: UninstallSubstanceSystem stops the system and the destructor
    // calls Stop again.
    if (!m_Thread.IsRunning())
        return;
    // The flag is set before the signals, so a thread woken by them sees it.
    m_Quit.store(true);
    m_Wake.Signal();
    // A thread waiting for the results lock or an input image gets it back.
    m_Results.Signal();
    m_Thread.WaitForExit(false);
}

void* SubstanceSystem::ThreadEntry(void* self)
{
    static_cast<SubstanceSystem*>(self)->ThreadLoop();
    return nullptr;
}

void SubstanceSystem::ThreadLoop()
{
    for (;;)
    {
        m_Wake.WaitForSignal();
        // On quit the commands already handed over are not run; the destructor drops them. A batch
        // under way is completed first, as the flag is not read between its commands.
        if (m_Quit.load())
            return;
        for (size_t i = 0; i < m_ThreadQueue.Size(); ++i)
        {
            ProcessThreadCommand(m_ThreadQueue[i]);
            // Counted down only after processing, so results the command posted are already
            // counted and IsBusy does not drop to false in between.
            m_PendingCommands.fetch_sub(1);
        }
        // The queue must be empty before m_Busy is cleared, since the main thread may swap it as
        // soon as it reads 0.
        m_ThreadQueue.ClearAfterDrain();
        m_Busy.store(0);
    }
}

// --- Posting ---

void SubstanceSystem::PostOutgoing(const SubstanceCommand& command)
{
    // Counted before it is queued, and counted down by the side that processes it.
    m_PendingCommands.fetch_add(1);
    m_Outgoing.Push(command);
}

void SubstanceSystem::LockResults()
{
    int32_t expected = 0;
    while (!m_ResultsLock.compare_exchange_strong(expected, 1))
    {
        // A failed exchange writes the value it found into expected, so without this reset the
        // next try would compare with 1 and could succeed on a lock that is held.
        expected = 0;
        // Announced before sleeping, so that the next Update to take and free the lock finds the
        // mark and signals.
        m_Waiter.store(1);
        // Ends the wait on quit, because Stop blocks its caller until this thread exits and no
        // Update may come to wake it.
        if (m_Quit.load())
            break;
        m_Results.WaitForSignal();
    }
}

void SubstanceSystem::UnlockResults()
{
    m_ResultsLock.store(0);
}

// The caller must hold the results lock; the queue has no protection of its own. ReportError shows
// the usual sequence.
void SubstanceSystem::PostIncomingLocked(const SubstanceCommand& command)
{
    m_PendingCommands.fetch_add(1);
    m_Incoming.Push(command);
}

void SubstanceSystem::PostResultsForTests(const SubstanceCommand* commands, size_t count)
{
    LockResults();
    for (size_t i = 0; i < count; ++i)
        PostIncomingLocked(commands[i]);
    UnlockResults();
}

// Finds the earliest queued command of that type for the material. The pointer is good only until
// the next push to the outgoing queue or its handover in Update.
SubstanceCommand* SubstanceSystem::FindOutgoingForMaterial(int32_t type, int32_t materialID)
{
    for (size_t i = 0; i < m_Outgoing.Size(); ++i)
    {
        SubstanceCommand& command = m_Outgoing[i];
        if (command.type == type && command.snapshot != nullptr && command.snapshot->materialID == materialID)
            return &command;
    }
    return nullptr;
}

ProceduralMaterialData* SubstanceSystem::NewSnapshot(ProceduralMaterial& material)
{
    ProceduralMaterialData* snapshot = VORNA_NEW(ProceduralMaterialData, kMemSubstance)();
    snapshot->TakeFrom(material);
    return snapshot;
}

void SubstanceSystem::DestroySnapshot(ProceduralMaterialData* snapshot)
{
    VORNA_DELETE(snapshot, kMemSubstance);
}

// Releases what a command owns without carrying it out. A new command type that owns memory needs
// a case here, or it leaks when the system is destroyed with commands still queued.
void SubstanceSystem::DropCommand(SubstanceCommand& command)
{
    switch (command.type)
    {
        case kSubstanceUpdateBudget:
        case kSubstanceRender:
        case kSubstanceQueueForLink:
        case kSubstanceApplyLinked:
        case kSubstanceApplyResult:
            DestroySnapshot(command.snapshot);
            break;
        case kSubstanceReportError:
            VORNA_FREE(kMemSubstance, command.error.message);
            break;
        case kSubstanceOutputFinished:
            FreeSubstanceOutput(command.output);
            break;
        case kSubstanceReleaseHandle:
            SubstanceHandleRelease(command.handle);
            break;
        default:
            break;
    }
}

// --- The main thread ---

bool SubstanceSystem::IsBusy() const
{
    // Work moves through these counters in turn: a finished output is a pending command, then a
    // waiting output, then part of a fence wait. Each next counter is raised before the previous
    // one is lowered or while the main thread is still in the same update.
    return m_PendingCommands.load() > 0 || m_OutputsWaiting.load() > 0 || m_FencesWaiting.load() > 0;
}

void SubstanceSystem::Update(uint32_t flags)
{
    // Takes all requests at once, so three new links since the last update lead to one link
    // command. It joins the queue behind the commands posted earlier, which are processed first.
    if (m_NewLinks.exchange(0) > 0)
    {
        SubstanceCommand link;
        link.type = kSubstanceLinkPending;
        PostOutgoing(link);
    }
    int32_t unlocked = 0;
    // Tries the lock once and never waits. If the substance thread is posting results, they are
    // picked up in a later update and the frame goes on.
    if (m_ResultsLock.compare_exchange_strong(unlocked, 1))
    {
        // Commands processed here may post to the outgoing queue, never to this one.
        for (size_t i = 0; i < m_Incoming.Size(); ++i)
        {
            ProcessMainCommand(m_Incoming[i]);
            m_PendingCommands.fetch_sub(1);
        }
        m_Incoming.ClearAfterDrain();
        UnlockResults();
        int32_t waiting = 1;
        // Checked after the unlock, so a thread woken by the signal can take the lock.
        if (m_Waiter.compare_exchange_strong(waiting, 0))
            m_Results.Signal();
    }
    int32_t idle = 0;
    // The thread queue is empty whenever m_Busy is 0, so the swap gives the thread the whole batch
    // and leaves an empty queue for new commands. While a batch is running, commands just gather
    // here.
    if (!m_Outgoing.Empty() && m_Busy.compare_exchange_strong(idle, 1))
    {
        m_Outgoing.Swap(m_ThreadQueue);
        m_Wake.Signal();
    }
    ServiceInputImageRequest();
    if (!m_WaitingForAll && (flags & kUpdateFromPreload) == 0 && IsWorldPlaying())
        UpdateAnimatedMaterials();
    IntegrateFinishedOutputs();
}

void SubstanceSystem::UpdateAnimatedMaterials()
{
    auto* time = static_cast<TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
    const float now = time != nullptr ? float(time->GetCurTime()) : 0.0f;
    for (size_t i = 0; i < m_AnimatedMaterials.size();)
    {
        ProceduralMaterial* material = PPtr<ProceduralMaterial>(m_AnimatedMaterials[i]).Get();
        // The material is gone: its entry is erased and the index stays, because the next one has
        // moved into this place.
        if (material == nullptr)
        {
            m_AnimatedMaterials.erase(m_AnimatedMaterials.begin() + std::ptrdiff_t(i));
            continue;
        }
        material->UpdateAnimation(now);
        ++i;
    }
}

void SubstanceSystem::IntegrateFinishedOutputs()
{
    int32_t integrated = 0;
    // The limit counts materials, not outputs; a material's outputs are all taken in the same
    // update, however many there are.
    while (integrated < kMaxMaterialsIntegratedPerUpdate && !m_FinishedOutputs.empty())
    {
        // The smallest instance ID first.
        auto entry = m_FinishedOutputs.begin();
        std::vector<FinishedOutput>& outputs = entry->second;
        // Objects are looked up only now because they may have been destroyed while their outputs
        // waited. The class check guards against an ID that no longer names a procedural material.
        Object* object = Object::IDToPointer(entry->first);
        auto* material = object != nullptr && object->IsDerivedFromClassID(ProceduralMaterial::kClassID)
                             ? static_cast<ProceduralMaterial*>(object)
                             : nullptr;
        for (FinishedOutput& finished : outputs)
        {
            if (material != nullptr)
            {
                Object* found = Object::IDToPointer(finished.textureID);
                if (found != nullptr && found->IsDerivedFromClassID(ProceduralTexture::kClassID))
                    static_cast<ProceduralTexture*>(found)->UploadGeneratedOutput(finished.output);
                else
                    FreeSubstanceOutput(finished.output);
            }
            m_OutputsWaiting.fetch_sub(1);
        }
        // The device holds its own copy of what was uploaded.
        for (FinishedOutput& finished : outputs)
            FreeSubstanceOutput(finished.output);
        if (material != nullptr)
        {
            ProceduralMaterialData& data = material->GetRuntimeData();
            if ((data.flags & kProceduralLinkedByLastPack) != 0)
            {
                // Clearing the flag together with RemoveUser balances the single AddUser made by
                // PackSubstances; later outputs from the same link must not lower the count again.
                data.flags &= ~kProceduralLinkedByLastPack;
                if (data.linkedData != nullptr)
                    data.linkedData->RemoveUser();
            }
            material->RemovePendingGeneration();
        }
        m_FinishedOutputs.erase(entry);
        ++integrated;
    }
    // A fence is issued only once the last waiting output is done, so a backlog spread over
    // several updates ends in one fence.
    if (integrated > 0 && m_OutputsWaiting.load() == 0)
    {
        // Raised before posting and lowered by the thread after its wait, which keeps IsBusy true
        // until the device has passed the fence. Without a device the thread skips the wait but
        // still lowers the count.
        m_FencesWaiting.fetch_add(1);
        SubstanceCommand fence;
        fence.type = kSubstanceWaitFence;
        fence.device = CurrentGfxDevice();
        fence.extra = fence.device != nullptr ? int32_t(fence.device->IssueCPUFence()) : 0;
        PostOutgoing(fence);
    }
}

// Runs while Update holds the results lock, so nothing called from here may take that lock, or the
// main thread would wait for itself.
void SubstanceSystem::ProcessMainCommand(SubstanceCommand& command)
{
    switch (command.type)
    {
        case kSubstanceAddHandleUser:
        {
            Mutex::AutoLock lock(m_HandleUsersMutex);
            m_HandleUsers[command.handle].insert(command.extra);
            break;
        }
        case kSubstanceReportError:
        {
            // The object may have been destroyed since the error was posted; the message is then
            // logged under a placeholder name.
            Object* object = Object::IDToPointer(command.extra);
            const char* name = object != nullptr ? object->GetName() : "INVALID";
            LogMessage(FormatString("%s Material(%s) Error Code (%u)", command.error.message, name, command.error.code).c_str(), 0,
                       __FILE__, __LINE__, kLogModeError, command.extra);
            VORNA_FREE(kMemSubstance, command.error.message);
            break;
        }
        case kSubstanceQueueAgain:
            if (ProceduralMaterial* material = PPtr<ProceduralMaterial>(int32_t(command.instanceID)).GetIfLoaded())
                QueueSubstance(*material, true);
            break;
        case kSubstanceApplyLinked:
        case kSubstanceApplyResult:
        {
            ProceduralMaterial* material = PPtr<ProceduralMaterial>(command.snapshot->materialID).GetIfLoaded();
            // The snapshot is destroyed whether or not its material is still loaded.
            if (material != nullptr)
                material->ApplyRenderResult(*command.snapshot);
            DestroySnapshot(command.snapshot);
            // A material that has just been linked is queued once more, after the new data has
            // been applied to it.
            if (material != nullptr && command.type == kSubstanceApplyLinked)
                QueueSubstance(*material, false);
            break;
        }
        case kSubstanceOutputFinished:
            // Outputs are grouped by material, and the map now owns them until
            // IntegrateFinishedOutputs. The waiting count rises before Update lowers the count for
            // this command.
            m_FinishedOutputs[int32_t(command.instanceID)].push_back({command.extra, command.output});
            m_OutputsWaiting.fetch_add(1);
            break;
        case kSubstanceRenderSkipped:
            // A skipped render delivers no outputs, so the pending generation is removed here
            // instead of in IntegrateFinishedOutputs.
            if (ProceduralMaterial* material = PPtr<ProceduralMaterial>(int32_t(command.instanceID)).GetIfLoaded())
                material->RemovePendingGeneration();
            break;
        default:
            break;
    }
}

void SubstanceSystem::WaitForAll(SubstanceWaitProgress* progress)
{
    // Stops Update from advancing animated materials while this loop runs.
    m_WaitingForAll = true;
    // The pending-link list is the thread's: the count is read as a total of link requests.
    int32_t remaining = int32_t(m_NewLinks.load());
    if (progress != nullptr)
        progress->total += remaining;
    const bool onMainThread = Thread::CurrentThreadIsMainThread();
    while (IsBusy())
    {
        // Only the main thread may drive the update. Called from another thread, this loop just
        // sleeps and depends on the main thread to keep updating.
        if (onMainThread)
            Update(0);
        if (progress != nullptr)
        {
            const int32_t now = int32_t(m_NewLinks.load());
            // Progress is the drop in link requests. With 4 requests, total is 4; the first Update
            // takes them all, now is 0, done becomes 4 and the output is the full scale. The
            // minimum keeps done from passing total.
            progress->done = std::min(progress->done + (remaining - now), progress->total);
            if (progress->output != nullptr)
                *progress->output = progress->total == 0 ? 1.0f : float(progress->done) * progress->scale / float(progress->total);
            remaining = now;
        }
        Thread::Sleep(0.001);
    }
    m_WaitingForAll = false;
}

// --- The substance thread ---

void SubstanceSystem::ProcessThreadCommand(SubstanceCommand& command)
{
    // Each case settles who owns the snapshot: the budget command destroys it after use, the link
    // command moves it to m_PendingLinks, and rendering passes it on to RenderSnapshot.
    switch (command.type)
    {
        case kSubstanceUpdateBudget:
            if (command.snapshot->linkedData != nullptr)
                SetMemoryBudget(command.snapshot->linkedData, false, false);
            DestroySnapshot(command.snapshot);
            break;
        case kSubstanceLinkPending:
            ProcessPendingLinks();
            break;
        case kSubstanceEnableRendering:
            m_RenderingEnabled.store(1);
            break;
        case kSubstanceRender:
            RenderSnapshot(command.snapshot);
            break;
        case kSubstanceQueueForLink:
            m_PendingLinks.push_back(command.snapshot);
            break;
        case kSubstanceReleaseHandle:
            SubstanceHandleRelease(command.handle);
            break;
        case kSubstanceWaitFence:
            if (command.device != nullptr)
                command.device->WaitOnCPUFence(uint32_t(command.extra));
            m_FencesWaiting.fetch_sub(1);
            break;
        default:
            break;
    }
}

void SubstanceSystem::ReportError(const char* message, int32_t materialID, uint32_t code)
{
    SubstanceCommand command;
    command.type = kSubstanceReportError;
    command.extra = materialID;
    const size_t length = std::strlen(message);
    command.error.code = code;
    // The text is copied with its terminator because the command outlives the caller's string.
    // ProcessMainCommand frees it after logging, or DropCommand if it never gets that far.
    command.error.message = static_cast<char*>(VORNA_MALLOC(kMemSubstance, length + 1));
    std::memcpy(command.error.message, message, length + 1);
    LockResults();
    PostIncomingLocked(command);
    UnlockResults();
}

// --- The one instance ---

SubstanceSystem* GetSubstanceSystem()
{
    return substancesystem::s_Instance;
}

SubstanceSystem* GetSubstanceSystemForLoad()
{
    return substancesystem::s_Instance;
}

void InstallSubstanceSystem()
{
    // A second install keeps the running system and its hooks.
    if (substancesystem::s_Instance != nullptr)
        return;
    substancesystem::s_Instance = VORNA_NEW(SubstanceSystem, kMemSubstance)();
    // The thread is started before the hooks are set, so no hook reaches a system that has not
    // been started.
    substancesystem::s_Instance->Start();
    GetPlayerLoopHooks().ProceduralTexturesUpdate = &substancesystem::PlayerLoopUpdate;
    ProceduralWorkHooks& hooks = GetProceduralWorkHooks();
    hooks.isBusy = &substancesystem::IsBusy;
    hooks.update = &substancesystem::PreloadUpdate;
    hooks.loadStarted = &substancesystem::LoadStarted;
    hooks.waitForAll = &substancesystem::WaitForAll;
}

void UninstallSubstanceSystem()
{
    SubstanceSystem* system = substancesystem::s_Instance;
    if (system == nullptr)
        return;
    // Hooks go first, so that no update or wait is started on a system being taken down.
    GetPlayerLoopHooks().ProceduralTexturesUpdate = nullptr;
    GetProceduralWorkHooks() = ProceduralWorkHooks();
    // Stopped while s_Instance is still set, since the batch the thread is finishing may look up
    // the system.
    system->Stop();
    // Linked records released from here on release their handles at once.
    substancesystem::s_Instance = nullptr;
    VORNA_DELETE(system, kMemSubstance);
}

/*
 * Puts the manager's public calls into a ring of command slots and runs them in order on one
 * update thread, where the Do operations change the systems, probe sets, lights and environments.
 * Lists of registered GUIDs are kept apart on the calling side, so duplicates are refused without
 * waiting for the queue. An update command gathers what is dirty, shares the solves among the
 * host's threads and then transfers the systems' outputs. The ring has room for one producer:
 * calls that enqueue have to come from one thread at a time, and not from the update thread.
 */
#include "Platform/GIKit/EnlightenUpdateManager.h"

#include <algorithm>
#include <cstring>

#include "Platform/GIKit/EnlightenData.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

namespace Enlighten
{
namespace
{
// Index of the first item whose GUID is not below the given one, or the size when there is none.
// The array has to be sorted by GUID, which holds as long as items are inserted at this index.
// With GUIDs 2, 5, 9, looking for 5 gives 1, 6 gives 2 and 10 gives 3, so callers check both the
// bound and equality.
template<class T>
size_t LowerBound(const Geo::GeoArray<T*>& items, const Geo::GeoGuid& guid)
{
    return size_t(std::lower_bound(items.begin(), items.end(), guid, [](const T* item, const Geo::GeoGuid& g) { return item->GetGuid() < g; }) -
                  items.begin());
}

size_t LowerBound(const Geo::GeoArray<Geo::GeoGuid>& guids, const Geo::GeoGuid& guid)
{
    return size_t(std::lower_bound(guids.begin(), guids.end(), guid) - guids.begin());
}

// False for a GUID already present and also when the insertion fails, so callers treat both as not
// registered.
bool InsertGuid(Geo::GeoArray<Geo::GeoGuid>& guids, const Geo::GeoGuid& guid)
{
    const size_t at = LowerBound(guids, guid);
    if (at < guids.Size() && guids[at] == guid)
        return false;
    return guids.Insert(at, guid);
}

void EraseGuid(Geo::GeoArray<Geo::GeoGuid>& guids, const Geo::GeoGuid& guid)
{
    const size_t at = LowerBound(guids, guid);
    if (at < guids.Size() && guids[at] == guid)
        guids.Erase(at);
}

// Commands of the manager's own operations.
class FlushCommand final : public Command
{
public:
    // The semaphore lives on the stack of FlushCommands, which waits there until this command has
    // signalled it.
    explicit FlushCommand(Semaphore* done) : m_Done(done) {}
    void Execute(CpuUpdateManager&) const override { m_Done->Signal(); }

private:
    Semaphore* m_Done;
};

// The operation is part of the type, so the command stores just its argument. A pointer argument
// is stored as a pointer: what it points to has to live until the command runs.
template<class Argument, void (CpuUpdateManager::*kOperation)(Argument)>
class OperationCommand final : public Command
{
public:
    explicit OperationCommand(Argument argument) : m_Argument(argument) {}
    void Execute(CpuUpdateManager& manager) const override { (manager.*kOperation)(m_Argument); }

private:
    Argument m_Argument;
};

class UpdateCommand final : public Command
{
public:
    void Execute(CpuUpdateManager& manager) const override { manager.DoUpdate(); }
};

class EnvironmentCommand final : public Command
{
public:
    // The mean is copied because UpdateEnvironment passes a local array that is gone when the
    // command runs. The flag keeps "no mean" apart from a mean that is really black.
    EnvironmentCommand(const Geo::GeoGuid& guid, const float* mean) : m_Guid(guid), m_HasMean(mean != nullptr)
    {
        if (mean != nullptr)
            std::memcpy(m_Mean, mean, sizeof(m_Mean));
    }
    void Execute(CpuUpdateManager& manager) const override { manager.DoSetEnvironment(m_Guid, m_HasMean ? m_Mean : nullptr); }

private:
    Geo::GeoGuid m_Guid;
    float m_Mean[3] = {};
    bool m_HasMean;
};

class WorkerPropertiesCommand final : public Command
{
public:
    explicit WorkerPropertiesCommand(const UpdateManagerWorkerProperties& properties) : m_Properties(properties) {}
    void Execute(CpuUpdateManager& manager) const override { manager.DoSetWorkerProperties(m_Properties); }

private:
    UpdateManagerWorkerProperties m_Properties;
};

using AddSystemCommand = OperationCommand<BaseSystem*, &CpuUpdateManager::DoAddSystem>;
using AddProbeSetCommand = OperationCommand<BaseProbeSet*, &CpuUpdateManager::DoAddProbeSet>;
using ReleaseSpaceCommand = OperationCommand<ISystemSolutionSpace*, &CpuUpdateManager::DoReleaseSolutionSpace>;
using UpdateCountersCommand = OperationCommand<int32_t, &CpuUpdateManager::DoSetUpdateCounters>;

class GuidCommand final : public Command
{
public:
    using Operation = void (CpuUpdateManager::*)(const Geo::GeoGuid&);
    // The GUID is copied, so the caller's one may go away before the command runs.
    GuidCommand(Operation operation, const Geo::GeoGuid& guid) : m_Operation(operation), m_Guid(guid) {}
    void Execute(CpuUpdateManager& manager) const override { (manager.*m_Operation)(m_Guid); }

private:
    Operation m_Operation;
    Geo::GeoGuid m_Guid;
};

class MarkDirtyCommand final : public Command
{
public:
    void Execute(CpuUpdateManager& manager) const override { manager.DoMarkAllDirty(); }
};
} // namespace

// The stop query is asked after a step, so a task does at least one step even if a stop is already
// wanted.
void RunTask(const TaskRecord& task)
{
    if (task.worker == nullptr)
        return;
    while (task.worker->Step(task.threadIndex) && (task.stop == nullptr || !task.stop->ShouldStop()))
    {
    }
}

BaseUpdateManager::BaseUpdateManager(const UpdateManagerProperties& properties) : m_Properties(properties)
{
    if (!m_Properties.threaded)
        return;
    // The raised count is written back because the ring arithmetic reads it from the properties: a
    // host asking for 4 slots gets 16 everywhere.
    const uint32_t slots = std::max<uint32_t>(m_Properties.commandSlots, 16);
    m_Properties.commandSlots = slots;
    m_Ring = static_cast<uint8_t*>(GEO_ALIGNED_MALLOC(size_t(slots) * kCommandSlotBytes, 16, "Enlighten command ring"));
    m_WorkSignal = GEO_NEW(Semaphore, "Enlighten work signal");
    m_SpaceSignal = GEO_NEW(Semaphore, "Enlighten space signal");
    m_Thread = GEO_NEW(Thread, "Enlighten update thread");
    if (m_Ring == nullptr || m_WorkSignal == nullptr || m_SpaceSignal == nullptr || m_Thread == nullptr)
    {
        // Without its ring the manager runs every command at once.
        GEO_DELETE(m_Thread, "Enlighten update thread");
        // A null thread is what the other methods take as the sign that there is no worker.
        m_Thread = nullptr;
        return;
    }
    m_Thread->SetName("EnlightenUpdate");
    // Started last, since the entry function uses the thread object, the signals and the ring as
    // soon as it runs.
    m_Thread->Run(&BaseUpdateManager::UpdateThreadEntry, this);
}

void BaseUpdateManager::Release()
{
    GEO_DELETE(this, "Enlighten update manager");
}

BaseUpdateManager::~BaseUpdateManager()
{
    // Has to come before the deletions, because the thread waits on these signals and reads the
    // ring. It does nothing when a derived destructor has already stopped the thread.
    StopWorker();
    GEO_DELETE(m_WorkSignal, "Enlighten work signal");
    GEO_DELETE(m_SpaceSignal, "Enlighten space signal");
    GEO_ALIGNED_FREE(m_Ring, "Enlighten command ring");
}

CpuUpdateManager& BaseUpdateManager::Worker()
{
    // The cast is unchecked, so only CpuUpdateManager or a class derived from it may be built on
    // this base.
    return static_cast<CpuUpdateManager&>(*this);
}

void* BaseUpdateManager::UpdateThreadEntry(void* data)
{
    BaseUpdateManager& manager = *static_cast<BaseUpdateManager*>(data);
    while (!manager.m_Thread->IsQuitSignaled())
    {
        // Each published command signals once, but one wake runs everything queued. Later wakes
        // may therefore find the ring empty, which does no harm.
        manager.m_WorkSignal->WaitForSignal();
        manager.RunQueuedCommands();
    }
    // Runs commands that were published after the last pass and before the quit was noticed.
    manager.RunQueuedCommands();
    return nullptr;
}

// Runs on the update thread, or on the destroying thread once the worker has been stopped. The two
// must not overlap, as the read slot has a single writer. With nothing queued the ring is not
// touched.
void BaseUpdateManager::RunQueuedCommands()
{
    const uint32_t slots = m_Properties.commandSlots;
    uint32_t read = m_ReadSlot.load(std::memory_order_relaxed);
    // The acquire pairs with the release in PublishCommand, so the command's bytes are visible
    // before it is executed.
    while (read != m_WriteSlot.load(std::memory_order_acquire))
    {
        // Slot numbers keep counting up and are folded into the ring here: with 16 slots, number
        // 17 lies in slot 1.
        Command* command = reinterpret_cast<Command*>(m_Ring + size_t(read % slots) * kCommandSlotBytes);
        command->Execute(Worker());
        command->~Command();
        // Given back only after the command is destroyed, because the producer may build a new one
        // in the slot at once.
        m_ReadSlot.store(++read, std::memory_order_release);
        m_SpaceSignal->Signal();
    }
}

// Gives the memory of the next free slot, waiting while the ring is full. Null means there is no
// worker or the command is larger than a slot. On the update thread a full ring would make this
// wait forever, since that thread is the one that empties it.
void* BaseUpdateManager::AcquireCommandSpace(size_t bytes)
{
    if (m_Thread == nullptr || bytes > kCommandSlotBytes)
        return nullptr;
    const uint32_t write = m_WriteSlot.load(std::memory_order_relaxed);
    // The difference is the number of commands in flight: write 20 and read 4 make 16, which fills
    // 16 slots. The test is repeated after each wait because signals left from earlier commands
    // can wake it while the ring is still full.
    while (write - m_ReadSlot.load(std::memory_order_acquire) >= m_Properties.commandSlots)
        m_SpaceSignal->WaitForSignal();
    return m_Ring + size_t(write % m_Properties.commandSlots) * kCommandSlotBytes;
}

void BaseUpdateManager::PublishCommand()
{
    // Call this once the command is fully built in its slot. The slot number moves before the
    // signal, so the woken thread finds the command.
    m_WriteSlot.fetch_add(1, std::memory_order_release);
    m_WorkSignal->Signal();
}

// Commands run in order, so when this one signals, all those queued before it have finished. It
// must not be called on the update thread, which would wait for itself.
void BaseUpdateManager::FlushCommands()
{
    if (m_Thread == nullptr)
        return;
    Semaphore done;
    EnqueueCommand(FlushCommand(&done));
    done.WaitForSignal();
}

void BaseUpdateManager::StopWorker()
{
    if (m_Thread == nullptr)
        return;
    // The quit is set before the wake. The other way round the thread could wake, see no quit and
    // go back to waiting, and the wait for its exit would not end.
    m_Thread->SignalQuit();
    m_WorkSignal->Signal();
    m_Thread->WaitForExit(false);
    GEO_DELETE(m_Thread, "Enlighten update thread");
    // Makes a second call a no-op, which the chain of destructors relies on.
    m_Thread = nullptr;
}

bool BaseUpdateManager::RunUpdate()
{
    if (m_Busy.load(std::memory_order_acquire))
        return false;
    // Set before the command is queued, because DoUpdate clears it. Set afterwards, it could
    // overwrite the clearing of an update that has already finished and block all later ones.
    m_Busy.store(true, std::memory_order_release);
    EnqueueCommand(UpdateCommand());
    return true;
}

CpuSystem* BaseUpdateManager::CreateSystem(const InputWorkspace* workspace, const void*)
{
    return GEO_NEW(CpuSystem, "CpuSystem", workspace, 0);
}

CpuSystem* BaseUpdateManager::AllocateSystem(const InputWorkspace* workspace, const void* visibility, int32_t)
{
    uint32_t count = 0;
    if (GetInputPoints(workspace, count) == nullptr)
        return nullptr;
    return CreateSystem(workspace, visibility);
}

ISystemSolutionSpace* BaseUpdateManager::AllocateSystemSolutionSpace(const RadSystemCore* core, IGpuTexture* const* outputs, int32_t format)
{
    int32_t width = 0, height = 0;
    uint32_t texels = 0;
    // Everything the space needs from the core is checked here, so a core without a texture size
    // or output point indices yields null and no half-made space.
    if (format != kIrradianceFormatRGBM || !GetTextureSize(core, 0, width, height) || GetOutputPointIndices(core, texels) == nullptr)
        return nullptr;
    return GEO_NEW(SystemSolutionSpace, "SystemSolutionSpace", core, outputs, width, height, m_Properties.linearOutput);
}

BaseProbeSet* BaseUpdateManager::AllocateProbeSet(const RadProbeSetCore* core, int32_t, const float* positions, uint32_t count,
                                                  int32_t coefficientsPerChannel, float* output)
{
    // Nine coefficients for three channels make the 27 floats per probe of the output. Null
    // positions are accepted for an empty set.
    if (core == nullptr || coefficientsPerChannel != 9 || (count != 0 && positions == nullptr))
        return nullptr;
    return GEO_NEW(BaseProbeSet, "BaseProbeSet", core, positions, count, coefficientsPerChannel, output);
}

bool BaseUpdateManager::AddSystem(BaseSystem* system)
{
    // When this fails nothing is queued and the system stays the caller's. After success the
    // manager owns it and deletes it on removal or at its own end.
    if (system == nullptr || !InsertGuid(m_RegisteredSystems, system->GetGuid()))
        return false;
    EnqueueCommand(AddSystemCommand(system));
    return true;
}

bool BaseUpdateManager::AddProbeSet(BaseProbeSet* probeSet)
{
    if (probeSet == nullptr || !InsertGuid(m_RegisteredProbeSets, probeSet->GetGuid()))
        return false;
    EnqueueCommand(AddProbeSetCommand(probeSet));
    return true;
}

void BaseUpdateManager::RemoveSystem(const Geo::GeoGuid& guid, int32_t)
{
    // The GUID is free again at once. A new system with the same GUID can be added straight away,
    // since its command is queued behind this removal.
    EraseGuid(m_RegisteredSystems, guid);
    EnqueueCommand(GuidCommand(&CpuUpdateManager::DoRemoveSystem, guid));
}

void BaseUpdateManager::RemoveProbeSet(const Geo::GeoGuid& guid, int32_t)
{
    EraseGuid(m_RegisteredProbeSets, guid);
    EnqueueCommand(GuidCommand(&CpuUpdateManager::DoRemoveProbeSet, guid));
}

void BaseUpdateManager::ReleaseSystemSolutionSpaces(ISystemSolutionSpace* const* spaces, int32_t count)
{
    // The spaces are deleted by a command, so a solve already running on the update thread ends
    // before its space goes away.
    for (int32_t i = 0; spaces != nullptr && i < count; ++i)
        if (spaces[i] != nullptr)
            EnqueueCommand(ReleaseSpaceCommand(spaces[i]));
}

void BaseUpdateManager::RemoveLight(const Geo::GeoGuid& guid)
{
    EnqueueCommand(GuidCommand(&CpuUpdateManager::DoRemoveLight, guid));
}

void BaseUpdateManager::EnvironmentChanged(const Geo::GeoGuid& guid)
{
    // Without a mean the environment counts as black until UpdateEnvironment brings texels.
    EnqueueCommand(EnvironmentCommand(guid, nullptr));
}

void BaseUpdateManager::UpdateEnvironment(const Geo::GeoGuid& guid, int32_t faceSize, const float* texels)
{
    if (faceSize <= 0 || texels == nullptr)
    {
        EnvironmentChanged(guid);
        return;
    }
    // The kit lights with the environment's mean radiance.
    double sum[3] = {0.0, 0.0, 0.0};
    // Six cube faces with four floats per texel, the fourth unused: face size 2 means 24 texels
    // and 96 floats. Every texel has the same weight. The sum is made on the calling thread, so
    // the texels are not needed after the return.
    const size_t count = size_t(faceSize) * size_t(faceSize) * 6;
    for (size_t i = 0; i < count; ++i)
        for (int32_t c = 0; c < 3; ++c)
            sum[c] += double(texels[i * 4 + size_t(c)]);
    const float mean[3] = {float(sum[0] / double(count)), float(sum[1] / double(count)), float(sum[2] / double(count))};
    EnqueueCommand(EnvironmentCommand(guid, mean));
}

void BaseUpdateManager::MarkAllSystemsAndProbeSetsDirty()
{
    EnqueueCommand(MarkDirtyCommand());
}

void BaseUpdateManager::SetWorkerProperties(const UpdateManagerWorkerProperties& properties)
{
    EnqueueCommand(WorkerPropertiesCommand(properties));
}

void BaseUpdateManager::SetUpdateCounters(int32_t counter)
{
    EnqueueCommand(UpdateCountersCommand(counter));
}

CpuUpdateManager::~CpuUpdateManager()
{
    // The worker is gone first: nothing runs on the objects below any more.
    StopWorker();
    // Commands still queued may hand over systems or probe sets. Running them puts those into the
    // lists below, where they are released. This has to happen here and not in the base
    // destructor, because the commands call operations of this class.
    RunQueuedCommands();
    for (BaseSystem* system : m_Systems)
        GEO_DELETE(system, "CpuSystem");
    for (BaseProbeSet* probeSet : m_ProbeSets)
        probeSet->Release();
}

BaseSystem* CpuUpdateManager::FindSystem(const Geo::GeoGuid& guid)
{
    const size_t at = LowerBound(m_Systems, guid);
    return at < m_Systems.Size() && m_Systems[at]->GetGuid() == guid ? m_Systems[at] : nullptr;
}

BaseProbeSet* CpuUpdateManager::FindProbeSet(const Geo::GeoGuid& guid)
{
    const size_t at = LowerBound(m_ProbeSets, guid);
    return at < m_ProbeSets.Size() && m_ProbeSets[at]->GetGuid() == guid ? m_ProbeSets[at] : nullptr;
}

// Takes ownership in every case: a system that is a duplicate or can't be inserted is deleted, so
// the sender must not use the pointer after queueing it unless it knows the system was kept.
void CpuUpdateManager::DoAddSystem(BaseSystem* system)
{
    const size_t at = LowerBound(m_Systems, system->GetGuid());
    if (at < m_Systems.Size() && m_Systems[at]->GetGuid() == system->GetGuid())
    {
        GEO_DELETE(system, "CpuSystem");
        return;
    }
    if (!m_Systems.Insert(at, system))
        GEO_DELETE(system, "CpuSystem");
}

void CpuUpdateManager::DoAddProbeSet(BaseProbeSet* probeSet)
{
    const size_t at = LowerBound(m_ProbeSets, probeSet->GetGuid());
    if ((at < m_ProbeSets.Size() && m_ProbeSets[at]->GetGuid() == probeSet->GetGuid()) || !m_ProbeSets.Insert(at, probeSet))
        probeSet->Release();
}

void CpuUpdateManager::DoRemoveSystem(const Geo::GeoGuid& guid)
{
    const size_t at = LowerBound(m_Systems, guid);
    if (at >= m_Systems.Size() || m_Systems[at]->GetGuid() != guid)
        return;
    BaseSystem* system = m_Systems[at];
    m_Systems.Erase(at);
    GEO_DELETE(system, "CpuSystem");
}

void CpuUpdateManager::DoRemoveProbeSet(const Geo::GeoGuid& guid)
{
    const size_t at = LowerBound(m_ProbeSets, guid);
    if (at >= m_ProbeSets.Size() || m_ProbeSets[at]->GetGuid() != guid)
        return;
    BaseProbeSet* probeSet = m_ProbeSets[at];
    m_ProbeSets.Erase(at);
    probeSet->Release();
}

void CpuUpdateManager::DoReleaseSolutionSpace(ISystemSolutionSpace* space)
{
    // Detached from all systems before the deletion, so that none is left with a pointer to freed
    // memory.
    for (BaseSystem* system : m_Systems)
        system->DetachSolutionSpace(space);
    GEO_DELETE(space, "SystemSolutionSpace");
}

void CpuUpdateManager::DoRemoveLight(const Geo::GeoGuid& guid)
{
    for (size_t i = 0; i < m_Lights.Size(); ++i)
        if (m_Lights[i].id == guid)
        {
            m_Lights.Erase(i);
            // Any system or probe set may have been lit by this light, so all are solved again. An
            // unknown GUID leaves everything as it is.
            DoMarkAllDirty();
            return;
        }
}

// Replaces the mean of a known environment or adds a new entry, then marks dirty only the systems
// and probe sets that use this GUID. A null mean is stored as black.
void CpuUpdateManager::DoSetEnvironment(const Geo::GeoGuid& guid, const float* mean)
{
    const float black[3] = {0.0f, 0.0f, 0.0f};
    const float* value = mean != nullptr ? mean : black;
    bool found = false;
    for (EnvironmentEntry& entry : m_Environments)
        if (entry.guid == guid)
        {
            std::memcpy(entry.mean, value, sizeof(entry.mean));
            found = true;
        }
    if (!found)
    {
        EnvironmentEntry entry;
        entry.guid = guid;
        std::memcpy(entry.mean, value, sizeof(entry.mean));
        m_Environments.PushBack(entry);
    }
    for (BaseSystem* system : m_Systems)
        if (system->GetEnvironmentGuid() == guid)
            system->MarkDirty();
    for (BaseProbeSet* probeSet : m_ProbeSets)
        if (probeSet->GetEnvironmentGuid() == guid)
            probeSet->MarkDirty();
}

void CpuUpdateManager::DoMarkAllDirty()
{
    for (BaseSystem* system : m_Systems)
        system->MarkDirty();
    for (BaseProbeSet* probeSet : m_ProbeSets)
        probeSet->MarkDirty();
}

void CpuUpdateManager::DoSetWorkerProperties(const UpdateManagerWorkerProperties& properties)
{
    m_WorkerProperties = properties;
    // The output and bounce scales go into every solve, so earlier results no longer fit.
    DoMarkAllDirty();
}

// A counter other than zero makes IsDirty true, so systems and probe sets whose inputs did not
// change take part in updates too.
void CpuUpdateManager::DoSetUpdateCounters(int32_t counter)
{
    for (BaseSystem* system : m_Systems)
        system->SetUpdateCounter(counter);
    for (BaseProbeSet* probeSet : m_ProbeSets)
        probeSet->SetUpdateCounter(counter);
}

void CpuUpdateManager::CopyInputLightingBuffer(const CopyInputLightingBufferInfo& info)
{
    if (info.out == nullptr)
        return;
    *info.out = nullptr;
    const BaseSystem* system = FindSystem(info.system);
    if (system == nullptr)
        return;
    // The size comes from the workspace and not from the last solve: 100 points give 1200 bytes. A
    // system whose lighting has another size, such as one not solved yet, yields zeros.
    const uint32_t points = uint32_t(GetNumberOfPointsInInputWorkspace(system->GetInputWorkspace()));
    const size_t bytes = size_t(points) * 3 * sizeof(float);
    // An empty workspace still gets a small buffer, so a null result means an unknown system or no
    // memory. The caller owns the buffer and has to free it with the matching aligned free.
    float* copy = static_cast<float*>(GEO_ALIGNED_MALLOC(bytes == 0 ? 16 : bytes, 16, "inputBuffer"));
    if (copy == nullptr)
        return;
    std::memset(copy, 0, bytes);
    if (system->GetInputPointCount() == points && bytes != 0)
        std::memcpy(copy, system->GetInputLighting(), bytes);
    *info.out = copy;
}

// One update's work: the dirty systems and probe sets, handed out one at a time to the threads.
class SolveWork final : public IWorker
{
public:
    SolveWork(const SolveInputs& inputs, BaseSystem* const* systems, uint32_t systemCount, BaseProbeSet* const* probeSets,
              uint32_t probeSetCount)
        : m_Inputs(inputs), m_Systems(systems), m_SystemCount(systemCount), m_ProbeSets(probeSets), m_ProbeSetCount(probeSetCount)
    {
    }
    bool Step(int32_t) override
    {
        // Each number is given out once, so no system or probe set is solved by two threads.
        // Relaxed order is enough, as the lists are complete before the threads start.
        const uint32_t item = m_Next.fetch_add(1, std::memory_order_relaxed);
        const uint32_t total = m_SystemCount + m_ProbeSetCount;
        // With three systems and two probe sets, item 3 is probe set 0, and item 4 is probe set 1
        // and reports that nothing is left. Threads that draw 5 or more do nothing and stop.
        if (item < m_SystemCount)
            m_Systems[item]->Solve(m_Inputs);
        else if (item < total)
            m_ProbeSets[item - m_SystemCount]->Solve(m_Inputs);
        return item + 1 < total;
    }

private:
    const SolveInputs& m_Inputs;
    BaseSystem* const* m_Systems;
    uint32_t m_SystemCount;
    BaseProbeSet* const* m_ProbeSets;
    uint32_t m_ProbeSetCount;
    std::atomic<uint32_t> m_Next{0};
};

void CpuUpdateManager::DoUpdate()
{
    Geo::GeoArray<LightRecord> lights;
    Geo::GeoArray<Geo::GeoGuid> environmentGuids;
    Geo::GeoArray<float> environmentMeans;
    Geo::GeoArray<BaseSystem*> systems;
    Geo::GeoArray<BaseProbeSet*> probeSets;
    // Any failed allocation clears ready and the whole solve is left out. The dirty marks are not
    // touched then, so the same objects are gathered again in the next update.
    bool ready = lights.Reserve(m_Lights.Size()) && environmentGuids.Reserve(m_Environments.Size()) &&
                 environmentMeans.Reserve(m_Environments.Size() * 3);
    for (const LightEntry& entry : m_Lights)
        ready = ready && lights.PushBack(entry.record);
    for (const EnvironmentEntry& entry : m_Environments)
    {
        // GUIDs and means stay parallel: environment i has its three floats from index i * 3.
        ready = ready && environmentGuids.PushBack(entry.guid);
        for (float value : entry.mean)
            ready = ready && environmentMeans.PushBack(value);
    }
    for (BaseSystem* system : m_Systems)
        if (system->IsDirty())
            ready = ready && systems.PushBack(system);
    for (BaseProbeSet* probeSet : m_ProbeSets)
        if (probeSet->IsDirty())
            ready = ready && probeSets.PushBack(probeSet);
    if (ready)
    {
        SolveInputs inputs;
        inputs.lights = lights.Data();
        inputs.lightCount = uint32_t(lights.Size());
        inputs.indirectOutputScale = m_WorkerProperties.indirectOutputScale;
        inputs.bounceScale = m_WorkerProperties.bounceScale;
        inputs.linearOutput = m_Properties.linearOutput;
        inputs.environmentGuids = environmentGuids.Data();
        inputs.environmentMeans = environmentMeans.Data();
        inputs.environmentCount = uint32_t(environmentGuids.Size());
        SolveWork work(inputs, systems.Data(), uint32_t(systems.Size()), probeSets.Data(), uint32_t(probeSets.Size()));
        IThreadGroup* group = m_Properties.threadGroup;
        const int32_t threads = group != nullptr ? group->GetNumThreads() : 0;
        Geo::GeoArray<TaskRecord> tasks;
        // Without a thread group, with no threads or without memory for the records, the update
        // thread does all the work itself.
        if (threads > 0 && tasks.Resize(size_t(threads)))
        {
            for (int32_t i = 0; i < threads; ++i)
                tasks[size_t(i)] = TaskRecord{&work, nullptr, i};
            // Returns when all tasks are finished, which is what allows the work, inputs and lists
            // to live on this stack.
            group->Execute(tasks.Data());
        }
        else
            RunTask(TaskRecord{&work, nullptr, 0});
        // Transfers start after every solve has ended and run on this thread alone, for the
        // systems of this update.
        for (BaseSystem* system : systems)
            system->UpdateOutput();
    }
    ++m_UpdateCount;
    // Cleared even when the solve was left out, or RunUpdate would refuse for good. The release
    // comes last, so a caller that sees the flag down also sees the outputs and the new count.
    m_Busy.store(false, std::memory_order_release);
}

MultithreadCpuUpdateManager::MultithreadCpuUpdateManager(const UpdateManagerProperties& properties, void*) : CpuUpdateManager(properties)
{
}

MultithreadCpuUpdateManager::~MultithreadCpuUpdateManager()
{
    // A queued update may still run on the thread group, so the worker is stopped and the queue
    // emptied before the group is released. The base destructors repeat both calls and find
    // nothing to do.
    StopWorker();
    RunQueuedCommands();
    if (m_Properties.threadGroup != nullptr)
    {
        m_Properties.threadGroup->Release();
        m_Properties.threadGroup = nullptr;
    }
}
} // namespace Enlighten

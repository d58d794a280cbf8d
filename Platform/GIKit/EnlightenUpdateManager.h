// The kit's update manager. The host registers systems and probe sets, sends lights and the
// environment, and asks for one update at a time. With a thread of its own the manager copies
// every command into its command ring and an update thread runs them in order, solving each update
// on the host's thread group; without one every command runs at once on the caller's thread.
// GUIDs that name nothing registered are ignored. Main-thread calls must not overlap.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "Platform/GIKit/EnlightenCommands.h"
#include "Platform/GIKit/EnlightenSystem.h"
#include "Platform/GIKit/EnlightenThreadGroup.h"
#include "Platform/GIKit/GeoTypes.h"

class Mutex;
class Semaphore;
class Thread;

namespace Enlighten
{
struct InputWorkspace;
struct RadSystemCore;
struct RadProbeSetCore;

struct UpdateManagerProperties
{
    // Solves on these threads (null: on the update thread, or the caller's).
    IThreadGroup* threadGroup = nullptr;
    bool threaded = true;
    // Outputs are decoded in linear colour space (else gamma).
    bool linearOutput = false;
    uint32_t commandSlots = 1024;
};

struct UpdateManagerWorkerProperties
{
    int32_t mode = 1;
    float indirectOutputScale = 1.0f;
    float bounceScale = 0.9f;
    float temporalCoherenceThreshold = 1.0f;
    float fixedValue = 0.0625f;
    float scale = 1.0f;
    int32_t reserved = 0;
    uint8_t bytes[4] = {0, 0, 1, 1};
    uint8_t flag = 1;
    uint8_t resend = 0;
};

class BaseUpdateManager
{
public:
    enum : uint32_t
    {
        kCommandSlotBytes = 256,
    };

    virtual void Release();
    virtual ~BaseUpdateManager();
    BaseUpdateManager(const BaseUpdateManager&) = delete;
    BaseUpdateManager& operator=(const BaseUpdateManager&) = delete;
    // Queues one update; false (nothing queued) while one is outstanding.
    virtual bool RunUpdate();
    // The system object of the host's kind for an input workspace.
    virtual CpuSystem* CreateSystem(const InputWorkspace* workspace, const void* visibility);

    bool IsThreaded() const { return m_Thread != nullptr; }
    // An update is still outstanding.
    bool IsBusy() const { return m_Busy.load(std::memory_order_acquire); }
    // Returns when the worker has run every command queued before.
    void FlushCommands();
    // Joins the update thread (after running what was queued); later commands run at once.
    void StopWorker();

    // Objects the host registers next (null when the data is not usable or memory is short).
    CpuSystem* AllocateSystem(const InputWorkspace* workspace, const void* visibility, int32_t flags);
    ISystemSolutionSpace* AllocateSystemSolutionSpace(const RadSystemCore* core, IGpuTexture* const* outputs, int32_t format);
    BaseProbeSet* AllocateProbeSet(const RadProbeSetCore* core, int32_t flags, const float* positions, uint32_t count,
                                   int32_t coefficientsPerChannel, float* output);
    // False for null or a GUID already registered (the object is then not taken).
    bool AddSystem(BaseSystem* system);
    bool AddProbeSet(BaseProbeSet* probeSet);
    // The registered object goes (destroyed by the kit).
    void RemoveSystem(const Geo::GeoGuid& guid, int32_t flags);
    void RemoveProbeSet(const Geo::GeoGuid& guid, int32_t flags);
    void ReleaseSystemSolutionSpaces(ISystemSolutionSpace* const* spaces, int32_t count);
    void RemoveLight(const Geo::GeoGuid& guid);
    void EnvironmentChanged(const Geo::GeoGuid& guid);
    // faceSize x faceSize texels of four floats on each of six faces (copied).
    void UpdateEnvironment(const Geo::GeoGuid& guid, int32_t faceSize, const float* texels);
    void MarkAllSystemsAndProbeSetsDirty();
    void SetWorkerProperties(const UpdateManagerWorkerProperties& properties);
    void SetUpdateCounters(int32_t counter);

    // Command space in the ring for the host to construct one command in, then published; only
    // with a thread of its own.
    void* AcquireCommandSpace(size_t bytes);
    void PublishCommand();
    template<class C>
    void EnqueueCommand(const C& command)
    {
        static_assert(sizeof(C) <= kCommandSlotBytes, "a command fits its slot");
        if (!IsThreaded())
        {
            command.Execute(Worker());
            return;
        }
        new (AcquireCommandSpace(sizeof(C))) C(command);
        PublishCommand();
    }

protected:
    friend class CpuUpdateManager;
    // Only the CPU manager derives from it.
    explicit BaseUpdateManager(const UpdateManagerProperties& properties);
    CpuUpdateManager& Worker();
    void RunQueuedCommands();
    static void* UpdateThreadEntry(void* manager);

    UpdateManagerProperties m_Properties;
    std::atomic<bool> m_Busy{false};
    // Main thread: what is registered, to refuse doubles.
    Geo::GeoArray<Geo::GeoGuid> m_RegisteredSystems;
    Geo::GeoArray<Geo::GeoGuid> m_RegisteredProbeSets;
    // The ring: slots of kCommandSlotBytes, one producer (the host) and one consumer.
    uint8_t* m_Ring = nullptr;
    std::atomic<uint32_t> m_ReadSlot{0};
    std::atomic<uint32_t> m_WriteSlot{0};
    Semaphore* m_WorkSignal = nullptr;
    Semaphore* m_SpaceSignal = nullptr;
    Thread* m_Thread = nullptr;
};

// Solves on the CPU: the worker's state and the operations the commands run.
class CpuUpdateManager : public BaseUpdateManager
{
public:
    explicit CpuUpdateManager(const UpdateManagerProperties& properties) : BaseUpdateManager(properties) {}
    ~CpuUpdateManager() override;

    // Worker-side operations.
    BaseSystem* FindSystem(const Geo::GeoGuid& guid);
    BaseProbeSet* FindProbeSet(const Geo::GeoGuid& guid);
    template<class Light>
    void UpdateLight(const Geo::GeoGuid& id, const Light& light, int32_t a, int32_t b, uint8_t flagA, uint8_t flagB);
    void CopyInputLightingBuffer(const CopyInputLightingBufferInfo& info);
    void DoAddSystem(BaseSystem* system);
    void DoAddProbeSet(BaseProbeSet* probeSet);
    void DoRemoveSystem(const Geo::GeoGuid& guid);
    void DoRemoveProbeSet(const Geo::GeoGuid& guid);
    void DoReleaseSolutionSpace(ISystemSolutionSpace* space);
    void DoRemoveLight(const Geo::GeoGuid& guid);
    void DoSetEnvironment(const Geo::GeoGuid& guid, const float* mean);
    void DoMarkAllDirty();
    void DoSetWorkerProperties(const UpdateManagerWorkerProperties& properties);
    void DoSetUpdateCounters(int32_t counter);
    void DoUpdate();

    // The worker's view, for the host's checks after a flush.
    uint32_t GetSystemCount() const { return uint32_t(m_Systems.Size()); }
    uint32_t GetProbeSetCount() const { return uint32_t(m_ProbeSets.Size()); }
    uint32_t GetLightCount() const { return uint32_t(m_Lights.Size()); }
    const UpdateManagerWorkerProperties& GetWorkerProperties() const { return m_WorkerProperties; }
    int32_t GetUpdateCount() const { return m_UpdateCount; }

private:
    friend class SolveWork;
    struct LightEntry
    {
        Geo::GeoGuid id;
        LightRecord record;
    };
    struct EnvironmentEntry
    {
        Geo::GeoGuid guid;
        float mean[3];
    };

    // Sorted by GUID.
    Geo::GeoArray<BaseSystem*> m_Systems;
    Geo::GeoArray<BaseProbeSet*> m_ProbeSets;
    Geo::GeoArray<LightEntry> m_Lights;
    Geo::GeoArray<EnvironmentEntry> m_Environments;
    UpdateManagerWorkerProperties m_WorkerProperties;
    int32_t m_UpdateCount = 0;
};

// Spreads each update over the thread group of its properties.
class MultithreadCpuUpdateManager : public CpuUpdateManager
{
public:
    // The manager releases the group with itself.
    MultithreadCpuUpdateManager(const UpdateManagerProperties& properties, void* reserved);
    ~MultithreadCpuUpdateManager() override;
};

template<class Target, class Value>
void SetParameterCommand<Target, Value>::Execute(CpuUpdateManager& manager) const
{
    Target* target = nullptr;
    if constexpr (std::is_base_of_v<BaseSystem, Target>)
        target = static_cast<Target*>(manager.FindSystem(m_Target));
    else
        target = static_cast<Target*>(manager.FindProbeSet(m_Target));
    if (target != nullptr)
        (target->*m_Setter)(m_Value);
}

template<class Light>
void UpdateLightCommandGeneric<Light>::Execute(CpuUpdateManager& manager) const
{
    manager.UpdateLight(m_Light.id, m_Light, 0, 1, m_Light.header.flagA, m_Light.header.flagB);
}

template<class Light>
void CpuUpdateManager::UpdateLight(const Geo::GeoGuid& id, const Light& light, int32_t, int32_t, uint8_t, uint8_t)
{
    LightEntry entry;
    entry.id = id;
    MakeLightRecord(light, entry.record);
    for (LightEntry& existing : m_Lights)
        if (existing.id == id)
        {
            existing = entry;
            DoMarkAllDirty();
            return;
        }
    if (m_Lights.PushBack(entry))
        DoMarkAllDirty();
}
} // namespace Enlighten

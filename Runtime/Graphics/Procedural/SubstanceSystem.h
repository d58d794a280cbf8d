// The scheduler of procedural materials: it links their packages and renders their outputs with
// the procedural kit on a substance thread, and brings the rendered pixels back into the output
// textures on the main thread, at most 40 materials a frame. The threads talk only through command
// queues of one 32-byte format: the main thread fills the outgoing queue, which is swapped into the
// thread's queue while the thread is idle, and drains the incoming queue the thread fills under the
// results lock (one try a frame: the main thread never blocks on it). There is one instance once
// installed; without one every caller does nothing and procedural textures show their baked pixels.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

class GfxDevice;
class ProceduralMaterial;
class ProceduralMaterialData;
class SubstanceLinkedData;
struct ProceduralContext;
struct ProceduralHandle;

// One command. object: a snapshot, an instance ID, a kit handle, a linked record or a device;
// payload: an error code and its message (type 2) or a rendered output (type 12, the texture's ID
// in extra); a device fence (type 13) in extra.
struct SubstanceCommand
{
    int32_t type = 0;
    int32_t extra = 0;
    union
    {
        ProceduralMaterialData* snapshot;
        ProceduralHandle* handle;
        SubstanceLinkedData* linkedData;
        GfxDevice* device;
        int64_t instanceID;
    };
    union
    {
        SubstanceGeneratedOutput output;
        struct
        {
            uint32_t code;
            char* message;
        } error;
    };
    SubstanceCommand() : instanceID(0), output() {}
};
static_assert(sizeof(SubstanceCommand) == 32, "a substance command is 32 bytes");

enum SubstanceCommandType : int32_t
{
    kSubstanceAddHandleUser = 0,
    kSubstanceUpdateBudget = 1,
    kSubstanceReportError = 2,
    kSubstanceLinkPending = 3,
    kSubstanceEnableRendering = 5,
    kSubstanceRender = 6,
    kSubstanceQueueAgain = 7,
    kSubstanceQueueForLink = 8,
    kSubstanceApplyLinked = 9,
    kSubstanceReleaseHandle = 10,
    kSubstanceApplyResult = 11,
    kSubstanceOutputFinished = 12,
    kSubstanceWaitFence = 13,
    kSubstanceRenderSkipped = 14,
};

// A growable array of commands: capacity doubles from 1; after a drain the size is 0 and the
// storage is freed when it held more than 32 commands.
class SubstanceCommandQueue
{
public:
    SubstanceCommandQueue() = default;
    ~SubstanceCommandQueue();
    SubstanceCommandQueue(const SubstanceCommandQueue&) = delete;
    SubstanceCommandQueue& operator=(const SubstanceCommandQueue&) = delete;

    void Push(const SubstanceCommand& command);
    void ClearAfterDrain();
    void Swap(SubstanceCommandQueue& other);
    size_t Size() const { return m_Size; }
    size_t Capacity() const { return m_Capacity; }
    bool Empty() const { return m_Size == 0; }
    SubstanceCommand& operator[](size_t index) { return m_Commands[index]; }
    const SubstanceCommand& operator[](size_t index) const { return m_Commands[index]; }

private:
    SubstanceCommand* m_Commands = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};

// What WaitForAll reports: link requests done of total, and done x scale / total in output.
struct SubstanceWaitProgress
{
    int32_t done = 0;
    int32_t total = 0;
    float scale = 1.0f;
    float* output = nullptr;
};

// Rendered outputs by texture instance ID.
using SubstanceOutputMap = std::map<int32_t, SubstanceGeneratedOutput>;

class SubstanceSystem
{
public:
    enum : int32_t
    {
        kMaxMaterialsIntegratedPerUpdate = 40,
    };
    enum : uint32_t
    {
        // The preload thread's update: animated materials wait for the main thread's.
        kUpdateFromPreload = 1,
    };

    SubstanceSystem();
    ~SubstanceSystem();
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    // Starts the substance thread and posts the command that enables rendering.
    void Start();
    // Stops the thread; what is still queued is dropped.
    void Stop();

    void Update(uint32_t flags);
    bool IsBusy() const;
    void WaitForAll(SubstanceWaitProgress* progress);

    // --- Requests of materials (main thread) ---
    void QueueSubstance(ProceduralMaterial& material, bool update);
    // True when a link request for the material was already queued.
    bool QueueLink(ProceduralMaterial& material);
    void AddAnimatedMaterial(ProceduralMaterial& material);
    void RemoveAnimatedMaterial(int32_t materialID);
    const std::vector<int32_t>& GetAnimatedMaterials() const { return m_AnimatedMaterials; }
    void UnregisterMaterialHandle(ProceduralHandle* handle, int32_t materialID);
    std::set<int32_t> GetHandleUsers(ProceduralHandle* handle);
    // A loading operation started (the preload thread tells the system).
    void OnLoadStarted() { m_NewLinks.fetch_add(1); }

    // --- Linked data and the kit ---
    void ForgetHandle(SubstanceLinkedData* linkedData);
    void ReleaseHandle(ProceduralHandle* handle);
    void ActivatePackageBudget(SubstanceLinkedData* linkedData);
    void SetMemoryBudget(SubstanceLinkedData* linkedData, bool active, bool bump);
    void SetBudgetLevel(int32_t level) { m_BudgetLevel = level; }
    ProceduralContext* GetKitContext() const { return m_KitContext; }

    // --- The substance thread's side of a render ---
    void ReportError(const char* message, int32_t materialID, uint32_t code);
    void SetCurrentOutputs(const SubstanceOutputMap& outputs);
    // The outputs the current render asks the kit for, by linked UID.
    std::map<uint32_t, ProceduralOutputDesc>& GetOutputsBeingComputed() { return m_OutputsBeingComputed; }
    // The texture's CPU pixels as RGBA32, rows top first, through the main thread (which turns a
    // texture it cannot read red); blocks the substance thread until they are there.
    void RequestInputImage(int32_t materialID, int32_t textureID, Image& destination);

    // The queues and counters (tests read them).
    const SubstanceCommandQueue& GetOutgoingQueue() const { return m_Outgoing; }
    int32_t GetNewLinkCount() const { return m_NewLinks.load(); }
    int32_t GetFinishedMaterialCount() const { return int32_t(m_FinishedOutputs.size()); }
    // Posts to the incoming queue as the substance thread does (tests).
    void PostResultsForTests(const SubstanceCommand* commands, size_t count);

private:
    struct FinishedOutput
    {
        int32_t textureID;
        SubstanceGeneratedOutput output;
    };
    // state: 0 nothing asked (or done), 1 asked, 2 being made by the main thread.
    struct InputImageRequest
    {
        int32_t materialID = 0;
        int32_t textureID = 0;
        Image* destination = nullptr;
        std::atomic<int32_t> state{0};
    };

    static void* ThreadEntry(void* self);
    void ThreadLoop();
    void ProcessThreadCommand(SubstanceCommand& command);
    void ProcessMainCommand(SubstanceCommand& command);
    void ProcessPendingLinks();
    void RenderSnapshot(ProceduralMaterialData* snapshot);
    void ServiceInputImageRequest();
    void IntegrateFinishedOutputs();
    void UpdateAnimatedMaterials();
    static void OnOutputComputed(ProceduralHandle* handle, uint32_t uid, const SubstanceGeneratedOutput& output, void* self);

    // Adds one to the pending-command counter.
    void PostOutgoing(const SubstanceCommand& command);
    // Posts under the results lock (the substance thread).
    void PostIncomingLocked(const SubstanceCommand& command);
    void LockResults();
    void UnlockResults();
    // A command of this type in the outgoing queue whose snapshot is of the material, or null.
    SubstanceCommand* FindOutgoingForMaterial(int32_t type, int32_t materialID);
    ProceduralMaterialData* NewSnapshot(ProceduralMaterial& material);
    static void DestroySnapshot(ProceduralMaterialData* snapshot);
    // Frees what a command still owns (a snapshot, an error text, pixels) when it is dropped.
    static void DropCommand(SubstanceCommand& command);

    bool m_WaitingForAll = false;
    std::atomic<int32_t> m_PendingCommands{0};
    std::atomic<int32_t> m_Busy{0};
    std::atomic<bool> m_Quit{false};
    Semaphore m_Wake;
    Semaphore m_Results;
    SubstanceCommandQueue m_Outgoing;
    SubstanceCommandQueue m_ThreadQueue;
    SubstanceCommandQueue m_Incoming;
    std::atomic<int32_t> m_ResultsLock{0};
    std::atomic<int32_t> m_Waiter{0};
    std::atomic<int32_t> m_NewLinks{0};
    std::vector<ProceduralMaterialData*> m_PendingLinks;
    ProceduralMaterialData* m_CurrentSnapshot = nullptr;
    SubstanceOutputMap m_RenderOutputs;
    std::map<uint32_t, ProceduralOutputDesc> m_OutputsBeingComputed;
    std::map<int32_t, std::vector<FinishedOutput>> m_FinishedOutputs;
    std::atomic<int32_t> m_OutputsWaiting{0};
    std::atomic<int32_t> m_FencesWaiting{0};
    std::vector<int32_t> m_AnimatedMaterials;
    std::atomic<int32_t> m_RenderingEnabled{0};
    InputImageRequest m_ImageRequest;
    std::atomic<SubstanceLinkedData*> m_BudgetOwner{nullptr};
    int32_t m_BudgetLevel = 0;
    // Reached from both threads (handles are forgotten where their last reference goes).
    Mutex m_HandleUsersMutex;
    std::map<ProceduralHandle*, std::set<int32_t>> m_HandleUsers;
    ProceduralContext* m_KitContext = nullptr;
    Thread m_Thread;
};

// The installed instance, or null (the two accessors answer the same pointer).
SubstanceSystem* GetSubstanceSystem();
SubstanceSystem* GetSubstanceSystemForLoad();
// Creates the instance, starts its thread and joins the frame and the loading; the player's build
// installs none (its class list has no procedural classes).
void InstallSubstanceSystem();
void UninstallSubstanceSystem();

// The 32-entry CPU table of a budget level: 1 (do not use) for CPUs at or past half the
// processors at level 2 and past the first at level 1, 9 (use) for the others.
void FillSubstanceCPUTable(int32_t level, int32_t processorCount, uint8_t table[32]);
// Output pixel memory (substance label); null with its error on failure.
void* OnMalloc(size_t size, size_t alignment);
void FreeSubstanceOutput(SubstanceGeneratedOutput& output);

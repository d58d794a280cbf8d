// A session's events in blocks, each block one folder of the handler's archive folder that
// survives restarts: "e" holds the events one per line (a flagged one as "(flags)text"), "s" the
// session header, "d" marks a sent block whose folder could not be deleted. The session container
// owns four block slots, appends events on the handler's worker and hands every finished block to
// its listener (the dispatcher), which sends the archived blocks and deletes their folders.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/Utilities/EngineString.h"

namespace VornaEngine::CloudWebService
{
class ICloudJobScheduler;
class SessionContainer;

// One serialized event, shared by reference count. Its text lives in the record's own block,
// right after it, so an event costs one allocation.
class EventRecord
{
public:
    enum : uint32_t
    {
        // Close the block right after this event.
        kFlagCloseBlock = 1,
        // Save the block to disk right after this event.
        kFlagSaveBlock = 2,
    };

    // Made with one reference, holding a copy of the text.
    static EventRecord* Create(core::string_view text, uint32_t flags);
    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();

    core::string_view m_Text;
    uint32_t m_Flags = 0;
    SessionContainer* m_Owner = nullptr;

private:
    EventRecord() = default;
    std::atomic<int32_t> m_RefCount {1};
};

// Holds a reference on each record; counts those that close their block.
class EventList
{
public:
    EventList() = default;
    ~EventList() { Clear(); }
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;

    void Add(EventRecord* record);
    // Releases and removes the first count records (at most all).
    void RemoveFront(size_t count);
    void Clear();
    size_t GetCount() const { return m_Records.size(); }
    EventRecord* operator[](size_t index) const { return m_Records[index]; }
    uint32_t GetUrgentCount() const { return m_UrgentCount; }

private:
    std::vector<EventRecord*> m_Records;
    uint32_t m_UrgentCount = 0;
};

class DataBlock
{
public:
    DataBlock() = default;
    DataBlock(const DataBlock&) = delete;
    DataBlock& operator=(const DataBlock&) = delete;

    // Assigns the id on the first event: creation seconds × 100000 + the process-wide counter.
    void Append(EventRecord* event);
    // Names the folder on the first save; writes "e" and "s". False when neither was written.
    bool Save();
    // Reads a saved block back from its folder, through the buffer (its lines may span chunks).
    bool Load(const core::string& folder, uint8_t* buffer, size_t bufferSize);
    // Everything but the root, the owner and the slot.
    void Clear();
    void RemoveFront(size_t count);

    // On the block folder inside the root.
    bool DeleteFolder(const core::string& folder);
    bool HasSentMarker(const core::string& folder) const;
    void WriteSentMarker(const core::string& folder) const;

    // "%llu.%08x": the id and the low half of the first word of the header's SpookyHash.
    core::string MakeFolderName() const;
    // The id the leading decimal number of a folder name gives (0 for none).
    static uint64_t IdOfFolderName(const core::string& folder);

    core::string m_Root;
    core::string m_Folder;
    SessionContainer* m_Owner = nullptr;
    core::string m_Header;
    EventList m_Events;
    bool m_InUse = false;
    bool m_Dirty = false;
    bool m_HeldByDispatcher = false;
    // Set on the worker and by the main thread's time-out check.
    std::atomic<bool> m_TimerArmed {false};
    std::atomic<bool> m_TimerFired {false};
    uint64_t m_Id = 0;
    uint16_t m_Slot = 0;
    uint32_t m_Created = 0;
    uint16_t m_Counter = 0;
    // The deletion report of DeleteFolder: result and locked state of "e", then of "s".
    bool m_DeleteResults[2] = {};
    bool m_DeleteLocked[2] = {};

private:
    void AssignId();
};

// Told on the worker: a block's first event was saved at once, and a block is finished.
class IDataProducerListener
{
public:
    virtual void OnBlockStarted(DataBlock& block) = 0;
    virtual void OnBlockFinished(DataBlock& block) = 0;
    virtual ~IDataProducerListener() = default;
};

class SessionContainer
{
public:
    enum State : int32_t
    {
        kOff = 0,
        kRunning = 1,
        kStopping = 2,
        kIdle = 3,
    };
    enum : int32_t
    {
        kSlotCount = 4,
        kNoBlock = 4,
    };

    SessionContainer() = default;
    SessionContainer(const SessionContainer&) = delete;
    SessionContainer& operator=(const SessionContainer&) = delete;

    bool Initialize(const core::string& archiveFolder, ICloudJobScheduler& scheduler);
    bool Shutdown();
    bool StartSession(const core::string& header, int32_t maxEventsPerBlock, int32_t blockTimeout);
    bool StopSession(bool flush);
    bool Flush();
    bool Close();
    // Takes its own reference on the event for the append job.
    bool QueueEvent(EventRecord* event);
    // Once per frame: finishes a block left open longer than the time-out (through a worker job).
    void CheckTimeout();

    void SetListener(IDataProducerListener* listener) { m_Listener = listener; }
    int32_t GetState() const { return m_State.load(std::memory_order_acquire); }
    DataBlock& GetBlock(int32_t slot) { return m_Blocks[slot]; }
    int32_t GetPendingJobs() const { return m_PendingJobs.load(std::memory_order_acquire); }

    // Worker steps.
    void AppendEvent(EventRecord* event);
    void FinishBlock(DataBlock& block);

private:
    static void AppendJob(void* event);
    static void CloseCurrentJob(void* container);
    static void TimeoutJob(void* block);
    bool IsSending() const;

    std::atomic<int32_t> m_State {kOff};
    int32_t m_MaxEventsPerBlock = 300;
    int32_t m_BlockTimeout = 300;
    core::string m_Header;
    ICloudJobScheduler* m_Scheduler = nullptr;
    IDataProducerListener* m_Listener = nullptr;
    DataBlock m_Blocks[kSlotCount];
    std::atomic<int32_t> m_Current {kNoBlock};
    std::atomic<int32_t> m_PendingJobs {0};
    std::atomic<int32_t> m_TimerArmed {0};
    std::atomic<uint64_t> m_TimerToken {0};
    uint64_t m_TimerSeenToken = 0;
    uint32_t m_TimerStart = 0;
};
}

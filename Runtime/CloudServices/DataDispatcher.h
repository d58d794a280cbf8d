// The sender of a service handler's event blocks. It takes a block straight from the session
// container when one finishes while nothing is being sent, and otherwise the oldest saved block of
// the archive folder; a block goes out in POSTs of at most a configured number of events with
// counting headers, failed requests are retried after configured waits, a run of back-to-back
// requests pauses, blocks older than the archive expiry are dropped unsent and counted, a sent
// block's folder is deleted and one that will not go is reported once. Decisions run on the
// handler's worker; the REST client is polled and the waits timed on the main thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/CloudServices/RestClient.h"
#include "Runtime/CloudServices/SessionArchive.h"
#include "Runtime/Utilities/EngineString.h"

namespace VornaEngine::CloudWebService
{
class ICloudJobScheduler;

struct DispatchConfig
{
    // One JSON object (header and event array) when true, else a line per event.
    bool m_JsonForm = true;
    // 0: no limit.
    int32_t m_MaxEventsPerRequest = 1;
    // Seconds; 0: never.
    int32_t m_ArchiveExpiry = 2592000;
    // Requests in a row before a pause; 0: no limit.
    int32_t m_MaxContinuousRequests = 20;
    // Seconds; 0: no pause.
    int32_t m_ContinuousPause = 60;
    core::string m_HeaderKey = "header";
    core::string m_EventsKey = "events";
    // The events endpoint, a setting.
    core::string m_Url;
    // Seconds between attempts.
    std::vector<int32_t> m_RetryIntervals;
};

class DataDispatcher : public IDataProducerListener, public IRestDownloaderListener
{
public:
    enum State : int32_t
    {
        kOff = 0,
        kRunning = 1,
        kIdle = 3,
    };

    explicit DataDispatcher(IRestClient& client) : m_Client(&client) {}
    DataDispatcher(const DataDispatcher&) = delete;
    DataDispatcher& operator=(const DataDispatcher&) = delete;

    bool Initialize(const core::string& archiveFolder, uint8_t* buffer, size_t bufferSize, ICloudJobScheduler& scheduler);
    bool Shutdown();
    // The configuration stays the caller's; it must outlive the run.
    bool Start(const DispatchConfig& config);
    bool Stop();
    void ResetRetryWait();
    // Main thread, once per frame.
    void Update();

    void OnBlockStarted(DataBlock& block) override;
    void OnBlockFinished(DataBlock& block) override;
    void OnRequestComplete(RestDownloader& downloader) override;

    // Worker steps.
    void DispatchNext();
    DataBlock* FindNextArchivedBlock();
    bool SendBlock(DataBlock& block);
    size_t PrepareRequest(DataBlock& block);
    void Retry();
    void OnResponseAccepted();
    bool FinishBlock(DataBlock& block);
    void ReleaseStoppedBlock(DataBlock& block);
    void ReportDeleteFailure(DataBlock& block);

    int32_t GetState() const { return m_State.load(std::memory_order_acquire); }
    bool IsIdle() const { return m_Idle; }
    const std::map<core::string, int32_t>& GetFailedDeletes() const { return m_FailedDeletes; }
    uint32_t GetRetryWait() const { return m_RetryWait.load(std::memory_order_acquire); }

private:
    static void DispatchNextJob(void* self);
    static void RetryJob(void* self);
    static void AcceptedJob(void* self);
    void SetBodyHeaders(size_t eventCount);
    void Post();
    void StartWait(uint32_t seconds);
    // Deletes an archived folder and keeps count of those that will not go.
    bool DeleteArchivedFolder(DataBlock& block, const core::string& folder);
    DataBlock* ScanArchive();

    std::atomic<int32_t> m_State {kOff};
    const DispatchConfig* m_Config = nullptr;
    core::string m_ArchiveFolder;
    ICloudJobScheduler* m_Scheduler = nullptr;
    core::string m_ProducingFolder;
    bool m_Idle = true;
    uint8_t* m_ReadBuffer = nullptr;
    size_t m_ReadBufferSize = 0;
    uint64_t m_EventsInRequest = 0;
    uint32_t m_AttemptCount = 0;
    uint64_t m_RetryIndex = 0;
    // Written by the worker (a pause) and the main thread (a failure), read by the main thread.
    std::atomic<uint32_t> m_RetryStart {0};
    std::atomic<uint32_t> m_RetryWait {0};
    uint32_t m_ContinuousCount = 0;
    uint32_t m_ExpiredDropped = 0;
    IRestClient* m_Client;
    RestDownloader m_Receiver;
    core::string m_Body;
    // Read by Start on the main thread.
    std::atomic<DataBlock*> m_Sending {nullptr};
    DataBlock m_ArchiveBlock;
    std::map<core::string, int32_t> m_FailedDeletes;
};
}

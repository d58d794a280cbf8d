// One analytics service (by type) as the connect client drives it: the service's folder under the
// persistent data folder, one worker thread for the heavy work, the session container that groups
// events into archived blocks, the dispatcher that sends them, and a strictly serial queue of file
// downloads with their ETag check. Main-thread calls, unless a job says otherwise.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/CloudServices/CloudJobScheduler.h"
#include "Runtime/CloudServices/DataDispatcher.h"
#include "Runtime/CloudServices/RestClient.h"
#include "Runtime/CloudServices/SessionArchive.h"
#include "Runtime/Utilities/EngineString.h"

class CloudWebServicesManager;

namespace VornaEngine::CloudWebService
{
class CloudServiceHandler;

// An asynchronous read of one of the service's files.
class CloudFileReadRequest
{
public:
    CloudFileReadRequest(const core::string& name, CloudServiceHandler& handler) : m_Name(name), m_Handler(&handler) {}
    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    const core::string& GetName() const { return m_Name; }

private:
    friend class CloudServiceHandler;
    core::string m_Name;
    CloudServiceHandler* m_Handler;
    std::atomic<int32_t> m_RefCount {1};
};

class ICloudServiceHandlerListener
{
public:
    // changed is false only when the server's ETag equals the "If-None-Match" that was sent.
    virtual void OnDownloadComplete(const core::string& name, const core::string& etag, bool changed, int32_t responseCode) = 0;
    // On the worker; content is empty when the file could not be read.
    virtual void OnFileRead(CloudFileReadRequest& request, const core::string& content, bool ok) = 0;
    virtual ~ICloudServiceHandlerListener() = default;
};

class CloudServiceHandler
{
public:
    enum Type : int32_t
    {
        kTypeUnknown = 0,
        kTypeAnalytics = 1,
        kTypeEditorAnalytics = 2,
        kTypeCount = 3,
    };
    static const size_t kReadBufferSize = 2048;
    // The largest file the handler downloads or reads back (a configuration is a few hundred bytes).
    static const uint64_t kMaxFileBytes = 1024 * 1024;

    CloudServiceHandler(CloudWebServicesManager& manager, int32_t type);
    ~CloudServiceHandler();
    CloudServiceHandler(const CloudServiceHandler&) = delete;
    CloudServiceHandler& operator=(const CloudServiceHandler&) = delete;

    // The project key names a folder: an empty one, or one holding a separator, ".." or NUL,
    // is refused.
    bool Initialize(const core::string& projectKey);
    void SetListener(ICloudServiceHandlerListener* listener) { m_Listener = listener; }

    bool StartSession(const core::string& headerJson, int32_t maxEventsPerBlock, int32_t blockTimeoutSeconds);
    bool StopSession(bool flush);
    bool CloseSession();
    bool QueueEvent(EventRecord* event);

    bool StartDispatching(const DispatchConfig& config, const WWWRestHeaderMap& headers);
    bool StopDispatching();
    void ResetRetryWait();
    void FlushAndDispatch();

    // The file operations take names inside the service folder.
    bool DownloadFile(const core::string& name, const core::string& url, const WWWRestHeaderMap& headers);
    bool WriteFile(const core::string& name, const void* bytes, size_t length);
    bool ReadFile(const core::string& name, core::string& content);
    bool ReadFileAsync(const core::string& name);

    // Once per frame; true drops the handler from the manager's update list.
    bool Update();
    bool Shutdown();
    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();

    // The manager going away: the handler no longer reaches it.
    void DetachFromManager() { m_Manager = nullptr; }
    // Before Initialize: the worker the handler's jobs go to instead of its own thread.
    void UseScheduler(ICloudJobScheduler& scheduler) { m_Scheduler = &scheduler; }

    int32_t GetType() const { return m_Type; }
    const core::string& GetServiceName() const { return m_ServiceName; }
    const core::string& GetServiceFolder() const { return m_ServiceFolder; }
    const core::string& GetArchiveFolder() const { return m_ArchiveFolder; }
    bool IsInitialized() const { return m_Initialized.load(std::memory_order_acquire); }
    size_t GetQueuedDownloadCount() const { return m_Downloads.size(); }
    SessionContainer& GetSessions() { return m_Sessions; }
    DataDispatcher& GetDispatcher() { return m_Dispatcher; }
    const DispatchConfig& GetDispatchConfig() const { return m_DispatchConfig; }

    // The table of service names by type ("UnknownType", "Analytics", "EditorAnalytics").
    static const char* GetServiceTypeName(int32_t type);

private:
    static void ReadFileJob(void* request);
    static void DispatchNextJob(void* dispatcher);
    core::string PathOfFile(const core::string& name) const;
    void DeleteDownloads();

    CloudWebServicesManager* m_Manager;
    int32_t m_Type;
    core::string m_ProjectKey;
    core::string m_ServiceName;
    core::string m_ServiceFolder;
    core::string m_ArchiveFolder;
    DispatchConfig m_DispatchConfig;
    CloudJobScheduler m_Worker;
    ICloudJobScheduler* m_Scheduler;
    SessionContainer m_Sessions;
    WWWRestClient m_RestClient;
    DataDispatcher m_Dispatcher;
    uint8_t* m_ReadBuffer = nullptr;
    std::atomic<bool> m_Initialized {false};
    std::atomic<int32_t> m_RefCount {1};
    std::vector<WebFileDownloader*> m_Downloads;
    ICloudServiceHandlerListener* m_Listener = nullptr;
};
}

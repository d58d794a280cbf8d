// The engine's HTTP request: configured on the main thread while it is new (state 1), sent once, run
// by a job on the module's queue, then read. Reference-counted: the creator, the running job and the
// async operation each hold one reference. State and error code are published atomically, the state
// last, so a reader that sees a finished state also sees the final error, status and headers.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Jobs/JobFence.h"
#include "Runtime/SceneManager/AsyncOperation.h"
#include "Runtime/WebRequest/HeaderHelper.h"
#include "Runtime/WebRequest/RedirectHelper.h"
#include "Runtime/WebRequest/StatusHelper.h"
#include "Runtime/WebRequest/TransportiPhone.h"

class DownloadHandler;
class UploadHandler;
class VornaWebRequestAsyncOperation;

class VornaWebRequest
{
public:
    enum State : int32_t
    {
        kStateCreated = 1,
        kStateInFlight = 2,
        kStateDone = 3,
        kStateError = 4,
    };

    enum Method : int32_t
    {
        kMethodGet = 0,
        kMethodPost = 1,
        kMethodPut = 2,
        kMethodHead = 3,
        kMethodCustom = 4,
    };

    VornaWebRequest();
    virtual ~VornaWebRequest();
    VornaWebRequest(const VornaWebRequest&) = delete;
    VornaWebRequest& operator=(const VornaWebRequest&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // The last release aborts the transfer and frees the request.
    void Release();

    // 35 unless new and never begun; otherwise schedules the request's job and answers 0. 3 before the
    // module's job queue exists.
    uint32_t Begin();
    // 31 unless the request is new.
    uint32_t SetUploadHandler(UploadHandler* handler);
    uint32_t SetDownloadHandler(DownloadHandler* handler);
    // Aborts the transfer in flight (or the one about to start); the job then ends with 17.
    void Abort() { m_Transport.Abort(); }

    int32_t GetState() const { return m_State.load(std::memory_order_acquire); }
    void SetState(int32_t state) { m_State.store(state, std::memory_order_release); }
    uint32_t GetError() const { return m_Error.load(std::memory_order_acquire); }
    void SetError(uint32_t error) { m_Error.store(error, std::memory_order_release); }
    bool IsModifiable() const { return GetState() == kStateCreated; }

    core::string& GetURL() { return m_URL; }
    int32_t GetMethod() const { return m_Method; }
    void SetMethod(int32_t method) { m_Method = method; }
    core::string& GetCustomMethod() { return m_CustomMethod; }
    uint64_t GetTimeout() const { return m_Timeout; }
    void SetTimeout(uint64_t milliseconds) { m_Timeout = milliseconds; }
    bool GetChunkedTransfer() const { return m_ChunkedTransfer; }
    void SetChunkedTransfer(bool chunked) { m_ChunkedTransfer = chunked; }
    bool GetUseHttpContinue() const { return m_UseHttpContinue; }
    void SetUseHttpContinue(bool use) { m_UseHttpContinue = use; }

    RedirectHelper& GetRedirects() { return m_Redirects; }
    HeaderHelper& GetRequestHeaders() { return m_RequestHeaders; }
    ResponseHelper& GetResponses() { return m_Responses; }
    TransportiPhone& GetTransport() { return m_Transport; }
    UploadHandler* GetUploadHandler() const { return m_UploadHandler; }
    DownloadHandler* GetDownloadHandler() const { return m_DownloadHandler; }

    // The operation a script waits on; the request holds one reference on it until its completion ran.
    VornaWebRequestAsyncOperation* GetAsyncOperation() const { return m_AsyncOperation; }
    void SetAsyncOperation(VornaWebRequestAsyncOperation* operation) { m_AsyncOperation = operation; }

private:
    std::atomic<int32_t> m_RefCount {1};
    TransportiPhone m_Transport;
    RedirectHelper m_Redirects;
    HeaderHelper m_RequestHeaders;
    ResponseHelper m_Responses;
    DownloadHandler* m_DownloadHandler = nullptr;
    UploadHandler* m_UploadHandler = nullptr;
    core::string m_URL;
    int32_t m_Method = kMethodGet;
    core::string m_CustomMethod;
    std::atomic<uint32_t> m_Error {0};
    std::atomic<int32_t> m_State {kStateCreated};
    VornaWebRequestAsyncOperation* m_AsyncOperation = nullptr;
    uint64_t m_Timeout = 0;
    bool m_ChunkedTransfer = true;
    bool m_UseHttpContinue = true;
    JobFence m_JobGroup;
};

class VornaWebRequestAsyncOperation : public AsyncOperation
{
public:
    explicit VornaWebRequestAsyncOperation(VornaWebRequest& request);
    ~VornaWebRequestAsyncOperation() override;

    bool IsDone() const override;
    float GetProgress() const override;
    void Release() override;
    VornaWebRequest& GetRequest() const { return *m_Request; }

private:
    VornaWebRequest* m_Request;
};

// Null, with an error in the log, before the module has started.
VornaWebRequest* CreateWebRequest();
// What the creator's destroy does: aborts a request in flight (its job ends with 17) and gives up the
// creator's reference.
void DestroyWebRequest(VornaWebRequest* request);
// Makes the operation a script waits on and hands it to the request (before Begin).
VornaWebRequestAsyncOperation* CreateWebRequestAsyncOperation(VornaWebRequest& request);

// Module life (the module's callbacks; exposed for tests and the engine's start-up).
void InitializeWebRequestSystem();
void CreateWebRequestJobQueue();
void ShutdownWebRequestSystem();
// Requests alive now (constructed and not yet destroyed).
size_t GetLiveWebRequestCount();

#include "Runtime/WebRequest/VornaWebRequest.h"

#include <list>

#include "Platform/Shell/WebOperationQueue.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/WebRequest/DownloadHandler.h"
#include "Runtime/WebRequest/UploadHandler.h"
#include "Runtime/WebRequest/VornaWebRequestJob.h"

namespace webrequest
{
const double kShutdownWaitSeconds = 5.0;

struct ModuleState
{
    bool started = false;
    JobQueue* jobQueue = nullptr;
    Mutex registryMutex;
    std::list<VornaWebRequest*> liveRequests;
};

ModuleState& GetModuleState()
{
    static ModuleState s_State;
    return s_State;
}

void RegisterWebRequest(VornaWebRequest* request)
{
    ModuleState& state = GetModuleState();
    Mutex::AutoLock lock(state.registryMutex);
    state.liveRequests.push_back(request);
}

void UnregisterWebRequest(VornaWebRequest* request)
{
    ModuleState& state = GetModuleState();
    Mutex::AutoLock lock(state.registryMutex);
    state.liveRequests.remove(request);
}
}

VornaWebRequest::VornaWebRequest()
{
    m_Redirects.SetRedirectLimit(RedirectHelper::kDefaultRedirectLimit);
    webrequest::RegisterWebRequest(this);
}

VornaWebRequest::~VornaWebRequest()
{
    webrequest::UnregisterWebRequest(this);
    if (m_UploadHandler != nullptr)
        m_UploadHandler->Release();
    if (m_DownloadHandler != nullptr)
        m_DownloadHandler->Release();
    m_UploadHandler = nullptr;
    m_DownloadHandler = nullptr;
}

void VornaWebRequest::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    m_Transport.Abort();
    VORNA_DELETE(this, kMemWebRequest);
}

uint32_t VornaWebRequest::Begin()
{
    if (GetState() != kStateCreated || m_JobGroup.IsSet())
        return 35;
    JobQueue* queue = webrequest::GetModuleState().jobQueue;
    if (queue == nullptr)
        return 3;
    Retain();
    m_JobGroup = queue->ScheduleJobInternal(&VornaWebRequestJob::Execute, this, JobFence(), kJobGroupImmediate);
    return 0;
}

uint32_t VornaWebRequest::SetUploadHandler(UploadHandler* handler)
{
    if (!IsModifiable())
        return 31;
    if (m_UploadHandler != nullptr)
        m_UploadHandler->Release();
    m_UploadHandler = handler;
    if (handler != nullptr)
        handler->Retain();
    return 0;
}

uint32_t VornaWebRequest::SetDownloadHandler(DownloadHandler* handler)
{
    if (!IsModifiable())
        return 31;
    if (m_DownloadHandler != nullptr)
        m_DownloadHandler->Release();
    m_DownloadHandler = handler;
    if (handler != nullptr)
        handler->Retain();
    return 0;
}

VornaWebRequestAsyncOperation::VornaWebRequestAsyncOperation(VornaWebRequest& request) : m_Request(&request)
{
    request.Retain();
}

VornaWebRequestAsyncOperation::~VornaWebRequestAsyncOperation()
{
    m_Request->Release();
}

bool VornaWebRequestAsyncOperation::IsDone() const
{
    const int32_t state = m_Request->GetState();
    return state == VornaWebRequest::kStateDone || state == VornaWebRequest::kStateError;
}

float VornaWebRequestAsyncOperation::GetProgress() const
{
    if (IsDone())
        return 1.0f;
    const UploadHandler* upload = m_Request->GetUploadHandler();
    const DownloadHandler* download = m_Request->GetDownloadHandler();
    const int handlers = (upload != nullptr ? 1 : 0) + (download != nullptr ? 1 : 0);
    if (handlers == 0)
        return 0.0f;
    const float uploadPart = upload != nullptr ? upload->GetProgress() : 0.0f;
    const float downloadPart = download != nullptr ? download->GetProgress() : 0.0f;
    const float progress = (uploadPart + downloadPart) / static_cast<float>(handlers);
    if (progress < 0.0f)
        return 0.0f;
    return progress < 1.0f ? progress : 1.0f;
}

void VornaWebRequestAsyncOperation::Release()
{
    ThreadSharedObject::Release(kMemWebRequest);
}

VornaWebRequest* CreateWebRequest()
{
    if (!webrequest::GetModuleState().started)
    {
        ErrorString("Cannot create web request without initializing the system");
        return nullptr;
    }
    return VORNA_NEW(VornaWebRequest, kMemWebRequest)();
}

VornaWebRequestAsyncOperation* CreateWebRequestAsyncOperation(VornaWebRequest& request)
{
    VornaWebRequestAsyncOperation* operation = VORNA_NEW(VornaWebRequestAsyncOperation, kMemWebRequest)(request);
    operation->AddRef();
    request.SetAsyncOperation(operation);
    return operation;
}

void DestroyWebRequest(VornaWebRequest* request)
{
    if (request == nullptr)
        return;
    if (request->GetState() == VornaWebRequest::kStateInFlight)
        request->Abort();
    request->Release();
}

void InitializeWebRequestSystem()
{
    webrequest::ModuleState& state = webrequest::GetModuleState();
    if (state.started)
        return;
    GetEngineCallbackRegistry().didInitializeEngineGraphics.Register(&CreateWebRequestJobQueue);
    state.started = true;
}

void CreateWebRequestJobQueue()
{
    webrequest::ModuleState& state = webrequest::GetModuleState();
    if (state.jobQueue != nullptr)
        return;
    state.jobQueue = VORNA_NEW(JobQueue, kMemWebRequest)(16, kJobWorkerTempAllocatorSize, -1, "VornaWebRequestJobs", "Worker Thread");
    state.jobQueue->SetThreadPriority(kNormalPriority);
}

void ShutdownWebRequestSystem()
{
    webrequest::ModuleState& state = webrequest::GetModuleState();
    if (!state.started)
        return;
    {
        // Every request sent and not finished: its job ends at once, so the queue below can be joined.
        Mutex::AutoLock lock(state.registryMutex);
        for (VornaWebRequest* request : state.liveRequests)
        {
            const int32_t requestState = request->GetState();
            if (requestState == VornaWebRequest::kStateInFlight || requestState == VornaWebRequest::kStateCreated)
                request->Abort();
        }
    }
    GetEngineCallbackRegistry().didInitializeEngineGraphics.Unregister(&CreateWebRequestJobQueue);
    if (state.jobQueue != nullptr)
        VORNA_DELETE(state.jobQueue, kMemWebRequest);
    state.jobQueue = nullptr;
    // The aborted transfers' threads let go of what they hold before the engine goes on to tear down.
    WaitForWebOperationQueuesIdle(webrequest::kShutdownWaitSeconds);
    state.started = false;
}

size_t GetLiveWebRequestCount()
{
    webrequest::ModuleState& state = webrequest::GetModuleState();
    Mutex::AutoLock lock(state.registryMutex);
    return state.liveRequests.size();
}

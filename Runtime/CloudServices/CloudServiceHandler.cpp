/*
 * Runs one service from a single folder and a single job scheduler. Initialize builds the folder
 * paths, starts the worker, wires the session container to the dispatcher and joins the manager's
 * update list. From then on Update, once per frame, polls the download at the front of the queue
 * and gives the sessions and the dispatcher their turn, while file reads and dispatch steps can
 * run as worker jobs. The atomic initialized flag gates the file calls, the jobs and Update.
 * Shutdown clears it first and frees what the worker may use only after the worker has stopped.
 */
#include "Runtime/CloudServices/CloudServiceHandler.h"

#include "Runtime/CloudServices/CloudWebServicesManager.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace VornaEngine::CloudWebService
{
namespace
{
// Indexed by CloudServiceHandler::Type, so order and length must follow the enum up to kTypeCount.
const char* const kServiceTypeNames[] = {"UnknownType", "Analytics", "EditorAnalytics"};

// A key that names exactly one folder.
bool IsFolderNameSafe(const core::string& name)
{
    // An embedded NUL would cut the path short, since the key later passes through c_str(). The
    // ".." test matches anywhere, so "a..b" is refused as well.
    return !name.empty() && name.find_first_of("/\\") == core::string::npos && name.find('\0') == core::string::npos &&
           name.find("..") == core::string::npos;
}
}

void CloudFileReadRequest::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // The acquire-release order makes other threads' writes to the request visible before it is
    // deleted.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        VORNA_DELETE(this, kMemCloudService);
}

const char* CloudServiceHandler::GetServiceTypeName(int32_t type)
{
    return type >= 0 && type < kTypeCount ? kServiceTypeNames[type] : "";
}

// Jobs go to the handler's own worker unless UseScheduler swaps the pointer before Initialize.
CloudServiceHandler::CloudServiceHandler(CloudWebServicesManager& manager, int32_t type)
    : m_Manager(&manager), m_Type(type), m_ServiceName(GetServiceTypeName(type)), m_Scheduler(&m_Worker), m_Dispatcher(m_RestClient)
{
}

CloudServiceHandler::~CloudServiceHandler()
{
    // Does nothing when the handler is already off, as it is after Release.
    Shutdown();
}

bool CloudServiceHandler::Initialize(const core::string& projectKey)
{
    if (IsInitialized())
        return false;
    if (!IsFolderNameSafe(projectKey))
    {
        ErrorString("Cloud services: the project key cannot name a folder; the service stays off.");
        return false;
    }
    m_ProjectKey = projectKey;
    core::string base = GetPersistentDataPath();
    if (base.empty())
        base = GetTemporaryCacheFolder();
    // Base "/data", key "k1" and type 1 give "/data/Vorna/k1/Analytics". The archive folder lies
    // inside it, so creating that one recursively creates the service folder too.
    m_ServiceFolder = FormatString("%s%c%s%c%s%c%s", base.c_str(), '/', "Vorna", '/', m_ProjectKey.c_str(), '/', m_ServiceName.c_str());
    m_ArchiveFolder = JoinPath(m_ServiceFolder, "ArchivedEvents");
    if (!PathExists(m_ArchiveFolder.c_str()))
        CreateDirectoryRecursive(m_ArchiveFolder.c_str());

    // The scheduler starts and the buffer is allocated before the sessions and the dispatcher are
    // handed them.
    m_Scheduler->Start();
    m_ReadBuffer = static_cast<uint8_t*>(VORNA_MALLOC(kMemCloudService, kReadBufferSize));
    m_Sessions.Initialize(m_ArchiveFolder, *m_Scheduler);
    m_Dispatcher.Initialize(m_ArchiveFolder, m_ReadBuffer, kReadBufferSize, *m_Scheduler);
    m_Sessions.SetListener(&m_Dispatcher);
    if (m_Manager != nullptr)
        m_Manager->AddToUpdateList(*this);
    // Set last, so that whoever sees the flag true also finds the folders, the buffer and the
    // worker ready.
    m_Initialized = true;
    return true;
}

bool CloudServiceHandler::StartSession(const core::string& headerJson, int32_t maxEventsPerBlock, int32_t blockTimeoutSeconds)
{
    return m_Sessions.StartSession(headerJson, maxEventsPerBlock, blockTimeoutSeconds);
}

bool CloudServiceHandler::StopSession(bool flush)
{
    return m_Sessions.StopSession(flush);
}

bool CloudServiceHandler::CloseSession()
{
    return m_Sessions.Close();
}

bool CloudServiceHandler::QueueEvent(EventRecord* event)
{
    return m_Sessions.QueueEvent(event);
}

// While the dispatcher runs this returns true without taking the new configuration or headers;
// stop it first to change them.
bool CloudServiceHandler::StartDispatching(const DispatchConfig& config, const WWWRestHeaderMap& headers)
{
    // A running dispatcher's worker reads the configuration and the headers: they change only
    // between runs.
    if (m_Dispatcher.GetState() == DataDispatcher::kRunning)
        return true;
    m_DispatchConfig = config;
    m_RestClient.RequestHeaders() = headers;
    return m_Dispatcher.Start(m_DispatchConfig);
}

bool CloudServiceHandler::StopDispatching()
{
    return m_Dispatcher.Stop();
}

void CloudServiceHandler::ResetRetryWait()
{
    m_Dispatcher.ResetRetryWait();
}

void CloudServiceHandler::DispatchNextJob(void* dispatcher)
{
    static_cast<DataDispatcher*>(dispatcher)->DispatchNext();
}

void CloudServiceHandler::FlushAndDispatch()
{
    if (!IsInitialized())
        return;
    // The job carries the dispatcher's bare address. That holds because Shutdown stops the
    // scheduler before the handler's members are destroyed.
    m_Scheduler->Schedule(&DispatchNextJob, &m_Dispatcher);
    m_Sessions.Flush();
}

// An empty result means the name was refused, and each file call tests for it.
core::string CloudServiceHandler::PathOfFile(const core::string& name) const
{
    // The service's own names only: nothing outside its folder.
    if (name.empty() || HasParentPathComponent(name))
        return core::string();
    return JoinPath(m_ServiceFolder, name);
}

// True means queued, not downloaded. The handler owns the downloader from here until Update
// reports it or Shutdown deletes it.
bool CloudServiceHandler::DownloadFile(const core::string& name, const core::string& url, const WWWRestHeaderMap& headers)
{
    const core::string path = PathOfFile(name);
    if (!IsInitialized() || path.empty())
        return false;
    auto* downloader = VORNA_NEW(WebFileDownloader, kMemCloudService)();
    downloader->GetClient().SetUrl(url);
    downloader->GetClient().SetMaxResponseBytes(kMaxFileBytes);
    if (!downloader->Open(path))
    {
        VORNA_DELETE(downloader, kMemCloudService);
        return false;
    }
    // Reported under the name it was asked for.
    downloader->SetName(name);
    downloader->GetClient().RequestHeaders() = headers;
    m_Downloads.push_back(downloader);
    // Only a download that finds the queue empty starts now; a later one is started by Update when
    // the one ahead of it finishes.
    if (m_Downloads.size() == 1)
        downloader->GetClient().Get();
    return true;
}

bool CloudServiceHandler::WriteFile(const core::string& name, const void* bytes, size_t length)
{
    const core::string path = PathOfFile(name);
    if (!IsInitialized() || path.empty())
        return false;
    RestFileDownloader file;
    if (!file.Open(path))
        return false;
    const size_t written = file.Write(bytes, length);
    file.OnComplete();
    // A short write is reported as a failure.
    return written == length;
}

bool CloudServiceHandler::ReadFile(const core::string& name, core::string& content)
{
    const core::string path = PathOfFile(name);
    if (!IsInitialized() || path.empty())
        return false;
    FileAccessor file;
    if (!file.OpenPath(path.c_str(), kFileOpenRead))
        return false;
    const uint64_t size = file.Size();
    if (size > kMaxFileBytes)
        ErrorStringMsg("Cloud services: the file %s is larger than %llu bytes and was not read.", path.c_str(),
                       static_cast<unsigned long long>(kMaxFileBytes));
    // An empty file counts as a failure, just like one over the limit, and content is then left
    // untouched.
    bool ok = size > 0 && size <= kMaxFileBytes;
    if (ok)
    {
        content.resize(size_t(size));
        uint64_t got = 0;
        // Fewer bytes than the size also fail, though content has already been resized by then.
        ok = file.Read(size, content.data(), &got) && got == size;
    }
    file.Close();
    return ok;
}

// Runs on the worker and gives up the reference the request was created with, so a listener that
// keeps the request must Retain it. If the handler was shut down while the job waited, the
// listener is not called.
void CloudServiceHandler::ReadFileJob(void* data)
{
    CloudFileReadRequest& request = *static_cast<CloudFileReadRequest*>(data);
    CloudServiceHandler& handler = *request.m_Handler;
    if (handler.IsInitialized())
    {
        core::string content;
        const bool ok = handler.ReadFile(request.m_Name, content);
        // A failed read may leave a resized buffer behind; the listener is promised empty content.
        if (!ok)
            content.clear();
        if (handler.m_Listener != nullptr)
            handler.m_Listener->OnFileRead(request, content, ok);
    }
    request.Release();
}

bool CloudServiceHandler::ReadFileAsync(const core::string& name)
{
    if (!IsInitialized())
        return false;
    auto* request = VORNA_NEW(CloudFileReadRequest, kMemCloudService)(name, *this);
    return m_Scheduler->Schedule(&ReadFileJob, request);
}

bool CloudServiceHandler::Update()
{
    // The editor service leaves the update list at its first update.
    if (!IsInitialized() || m_Type == kTypeEditorAnalytics)
        return true;
    if (!m_Downloads.empty())
    {
        WebFileDownloader* front = m_Downloads.front();
        front->GetClient().Poll();
        if (front->IsDone())
        {
            front->EvaluateETag();
            // Off the queue and the next one under way before the listener hears: it may queue
            // another download or shut the handler down.
            m_Downloads.erase(m_Downloads.begin());
            if (!m_Downloads.empty())
                m_Downloads.front()->GetClient().Get();
            // The finished downloader is off the queue but still alive here, so the strings passed
            // stay valid during the call, and a Shutdown made by the listener cannot delete it a
            // second time.
            if (m_Listener != nullptr)
                m_Listener->OnDownloadComplete(front->GetName(), front->GetETag(), front->IsChanged(), front->GetClient().GetResponseCode());
            VORNA_DELETE(front, kMemCloudService);
            // The listener may have shut the handler down; the sessions and the dispatcher must
            // then not be touched.
            if (!IsInitialized())
                return true;
        }
    }
    m_Sessions.CheckTimeout();
    m_Dispatcher.Update();
    return false;
}

void CloudServiceHandler::DeleteDownloads()
{
    for (WebFileDownloader* downloader : m_Downloads)
        VORNA_DELETE(downloader, kMemCloudService);
    m_Downloads.clear();
}

bool CloudServiceHandler::Shutdown()
{
    if (!IsInitialized())
        return false;
    // Cleared before anything is torn down, so read jobs still queued skip their work and a
    // repeated Shutdown returns false.
    m_Initialized = false;
    if (m_Manager != nullptr)
        m_Manager->RemoveFromUpdateList(*this);
    m_Sessions.Shutdown();
    m_Dispatcher.Shutdown();
    // The queued jobs still run (against the parts now off) before the worker exits.
    m_Scheduler->Stop();
    // The dispatcher was given this buffer, so it is freed only once the worker has stopped.
    VORNA_FREE(kMemCloudService, m_ReadBuffer);
    m_ReadBuffer = nullptr;
    DeleteDownloads();
    return true;
}

void CloudServiceHandler::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // The map entry goes after the shutdown and before the delete, so the manager is never left
    // with a dangling pointer.
    Shutdown();
    if (m_Manager != nullptr)
        m_Manager->ForgetHandler(*this);
    VORNA_DELETE(this, kMemCloudService);
}
}

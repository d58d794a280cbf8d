#include "Runtime/CloudServices/ExceptionReportCollector.h"

#include <algorithm>
#include <cstring>

#include "Runtime/CloudServices/ConnectDeviceSources.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/SpookyHash.h"
#include "Runtime/WebRequest/UploadHandler.h"
#include "Runtime/WebRequest/VornaWebRequest.h"

namespace VornaEngine::Connect
{
using CloudWebService::ExceptionReport;

namespace
{
const char kJsonContentType[] = "application/json";

uint64_t KeyWord(const char* text, size_t limit)
{
    uint64_t first = 0;
    uint64_t second = 0;
    SpookyHash::Hash128(text, std::min(strlen(text), limit), &first, &second);
    return first;
}

core::string Cut(const char* text, size_t limit)
{
    return core::string(text, std::min(strlen(text), limit));
}

ExceptionReportCollector* CollectorOf(const void* self)
{
    return static_cast<ExceptionReportCollector*>(const_cast<void*>(self));
}
}

void ExceptionReportCollector::Start(const core::string& eventUrl, const core::string& projectId)
{
    m_Url = eventUrl + "/" + projectId;
    m_ProjectId = projectId;
    const PlayerSettings* settings = TryGetPlayerSettings();
    m_Version = settings != nullptr ? settings->m_BundleVersion : core::string();
    m_Os = CollectDeviceRecord().osVersion;
    const DeviceDetails details = CollectDeviceDetails();
    m_Cpu = details.cpu;
    m_Gfx = details.gfxName;
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Reports.clear();
    }
    m_Active.store(true, std::memory_order_release);
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    registry.playerShutdown.Register(&FlushCallback, this);
    registry.logMessage.Register(&LogMessageCallback, this);
}

void ExceptionReportCollector::Shutdown()
{
    if (!m_Active.exchange(false, std::memory_order_acq_rel))
        return;
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    registry.playerShutdown.Unregister(&FlushCallback, this);
    registry.logMessage.Unregister(&LogMessageCallback, this);
    Flush();
}

void ExceptionReportCollector::LogMessageCallback(const void* self, const char* message, const char* stackTrace, LogType type, bool)
{
    CollectorOf(self)->OnLogMessage(message, stackTrace, type);
}

void ExceptionReportCollector::FlushCallback(const void* self)
{
    CollectorOf(self)->Flush();
}

void ExceptionReportCollector::OnLogMessage(const char* message, const char* stackTrace, LogType type)
{
    if (type != kLogTypeException || !m_Active.load(std::memory_order_acquire))
        return;
    message = message != nullptr ? message : "";
    stackTrace = stackTrace != nullptr ? stackTrace : "";
    const ExceptionKey key(KeyWord(message, kMessageKeyBytes), KeyWord(stackTrace, kStackTraceKeyBytes));
    Mutex::AutoLock lock(m_Mutex);
    const auto found = m_Reports.find(key);
    if (found == m_Reports.end())
    {
        ExceptionReport report;
        report.projectId = m_ProjectId;
        report.message = Cut(message, kMessageBytes);
        report.stackTrace = Cut(stackTrace, kStackTraceBytes);
        report.version = m_Version;
        report.os = m_Os;
        report.cpu = m_Cpu;
        report.gfx = m_Gfx;
        report.counter = 1;
        Send(report);
        report.counter = 0;
        m_Reports.emplace(key, std::move(report));
        if (m_Reports.size() > kMaxReports)
            Shutdown();
        return;
    }
    ++found->second.counter;
    if (found->second.counter > kMaxRepeats || m_Reports.size() > kMaxReports)
        Shutdown();
}

int32_t ExceptionReportCollector::Flush()
{
    Mutex::AutoLock lock(m_Mutex);
    int32_t sent = 0;
    for (auto& [key, report] : m_Reports)
    {
        if (report.counter == 0)
            continue;
        Send(report);
        report.counter = 0;
        ++sent;
    }
    m_Reports.clear();
    return sent;
}

void ExceptionReportCollector::Send(const ExceptionReport& report) const
{
    const core::string json = CloudWebService::ExceptionReportToJson(report);
    UploadHandlerRaw* upload = VORNA_NEW(UploadHandlerRaw, kMemWebRequest)(json.data(), json.size());
    upload->SetContentType(kJsonContentType);
    VornaWebRequest* request = CreateWebRequest();
    if (request != nullptr)
    {
        if (request->IsModifiable())
        {
            request->GetURL() = m_Url;
            request->SetMethod(VornaWebRequest::kMethodPost);
            request->GetRequestHeaders().Set("Content-Type", kJsonContentType, true);
            request->SetUploadHandler(upload);
            request->Begin();
        }
        request->Release();
    }
    upload->Release();
}
}

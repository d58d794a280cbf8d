#include "Runtime/CloudServices/ConnectNestedSettings.h"

#include "Runtime/CloudServices/ExceptionReportCollector.h"
#include "Runtime/CloudServices/VornaConnectService.h"
#include "Runtime/CloudServices/VornaConnectSettings.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
const char kLegacyUserIdMarker[] = "\"userid\":\"";
}

CrashReportingSettings::~CrashReportingSettings()
{
    OnOwnerDestroyed();
}

void CrashReportingSettings::SetOwner(VornaConnectSettings* owner)
{
    BaseConnectSettings::SetOwner(owner);
    if (!m_Subscribed)
        m_Subscribed = GetEngineCallbackRegistry().sessionStateChanged.Register(&OnCrashReportingSessionState, this);
}

void CrashReportingSettings::OnOwnerDestroyed()
{
    if (m_Subscribed)
    {
        GetEngineCallbackRegistry().sessionStateChanged.Unregister(&OnCrashReportingSessionState, this);
        m_Subscribed = false;
    }
    DestroyCollector();
}

void CrashReportingSettings::OnCrashReportingSessionState(const void* self, int32_t state, uint64_t, uint64_t)
{
    static_cast<CrashReportingSettings*>(const_cast<void*>(self))->OnSessionState(state);
}

void CrashReportingSettings::OnSessionState(int32_t state)
{
    if (m_Owner == nullptr || TryGetVornaConnectSettings() != m_Owner)
        return;
    using namespace VornaEngine::Connect;
    switch (state)
    {
        case kSessionStarted:
        {
            const PlayerSettings* settings = TryGetPlayerSettings();
            const core::string projectId = settings != nullptr ? settings->m_CloudProjectId : core::string();
            // Reports go nowhere but the configured endpoint.
            if (projectId.empty() || !m_Enabled || m_EventUrl.empty() || m_Collector != nullptr)
                return;
            m_Collector = VORNA_NEW(ExceptionReportCollector, kMemDefault)();
            m_Collector->Start(m_EventUrl, projectId);
            return;
        }
        case kSessionPaused:
            if (m_Collector != nullptr)
                m_Collector->Flush();
            return;
        case kSessionStopped:
            DestroyCollector();
            return;
        default:
            return;
    }
}

void CrashReportingSettings::DestroyCollector()
{
    if (m_Collector == nullptr)
        return;
    m_Collector->Shutdown();
    VORNA_DELETE(m_Collector, kMemDefault);
    m_Collector = nullptr;
}

core::string ReadLegacyCloudUserId()
{
    const PlayerSettings* settings = TryGetPlayerSettings();
    const core::string projectId = settings != nullptr ? settings->m_CloudProjectId : core::string();
    const core::string base = GetPersistentDataPath();
    core::string content;
    if (!ReadTextFile(content, FormatString("%s/Vorna/%s/Analytics/values", base.c_str(), projectId.c_str()).c_str()) &&
        !ReadTextFile(content, FormatString("%s/Vorna/%s/Cloud/Analytics/values", base.c_str(), projectId.c_str()).c_str()))
        return core::string();
    const size_t marker = content.find(kLegacyUserIdMarker);
    if (marker == core::string::npos)
        return core::string();
    const size_t start = marker + sizeof(kLegacyUserIdMarker) - 1;
    const size_t end = content.find('"', start);
    if (end == core::string::npos)
        return core::string();
    return content.substr(start, end - start);
}

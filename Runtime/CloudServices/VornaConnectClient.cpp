#include "Runtime/CloudServices/VornaConnectClient.h"

#include <cstring>
#include <set>

#include "Runtime/CloudServices/CloudClock.h"
#include "Runtime/CloudServices/CloudWebServicesManager.h"
#include "Runtime/CloudServices/ConnectDeviceSources.h"
#include "Runtime/CloudServices/VornaConnectService.h"
#include "Runtime/CloudServices/VornaConnectSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/VersionString.h"

namespace VornaEngine::Connect
{
using CloudWebService::CloudFileReadRequest;
using CloudWebService::CloudServiceEvent;
using CloudWebService::CloudServiceHandler;
using CloudWebService::EventRecord;
using CloudWebService::WWWRestHeaderMap;

namespace
{
const char kConfigFileName[] = "config";
const char kValuesFileName[] = "values";
const char kValuesPreferenceKey[] = "vorna.analytics_values";
const char kPlatformName[] = "iPhonePlayer";

core::string EngineVersion()
{
    return GetEngineVersionText();
}

// The clients alive: a configuration applied on the main thread after its client went is dropped.
Mutex s_LiveClientsMutex;
std::set<const BaseVornaConnectClient*> s_LiveClients;
}

BaseVornaConnectClient::BaseVornaConnectClient(VornaConnectSettings& settings, PersistentValues& values)
    : m_Settings(&settings), m_Values(&values)
{
    Mutex::AutoLock lock(s_LiveClientsMutex);
    s_LiveClients.insert(this);
}

BaseVornaConnectClient::~BaseVornaConnectClient()
{
    {
        Mutex::AutoLock lock(s_LiveClientsMutex);
        s_LiveClients.erase(this);
    }
    UnregisterCallbacks();
    StopIfRunning();
    DropPendingEvents();
    if (m_Handler != nullptr)
    {
        m_Handler->SetListener(nullptr);
        m_Handler->Release();
    }
}

void BaseVornaConnectClient::RegisterCallbacks()
{
    if (!m_Registered)
        m_Registered = GetEngineCallbackRegistry().sessionStateChanged.Register(&SessionStateCallback, this);
}

void BaseVornaConnectClient::UnregisterCallbacks()
{
    if (!m_Registered)
        return;
    GetEngineCallbackRegistry().sessionStateChanged.Unregister(&SessionStateCallback, this);
    m_Registered = false;
}

void BaseVornaConnectClient::SessionStateCallback(const void* self, int32_t state, uint64_t sessionId, uint64_t elapsedMs)
{
    static_cast<BaseVornaConnectClient*>(const_cast<void*>(self))->OnSessionStateChanged(state, sessionId, elapsedMs);
}

void BaseVornaConnectClient::SetState(int32_t state)
{
    int32_t current = m_State.load(std::memory_order_acquire);
    while (!m_State.compare_exchange_weak(current, state, std::memory_order_acq_rel))
    {
    }
}

size_t BaseVornaConnectClient::GetPendingEventCount()
{
    Mutex::AutoLock lock(m_PendingMutex);
    return m_PendingEvents.size();
}

void BaseVornaConnectClient::DropPendingEvents()
{
    Mutex::AutoLock lock(m_PendingMutex);
    for (EventRecord* record : m_PendingEvents)
        record->Release();
    m_PendingEvents.clear();
}

void BaseVornaConnectClient::OnSessionStateChanged(int32_t state, uint64_t sessionId, uint64_t elapsedMs)
{
    // Only the player's own connect settings report.
    if (TryGetVornaConnectSettings() != m_Settings)
        return;
    m_NewSession = sessionId != m_SessionId;
    m_SessionId = sessionId;
    m_ElapsedMs = elapsedMs;
    if (state == kSessionPaused)
    {
        RequestState(kClientPaused);
        return;
    }
    if (state == kSessionStopped)
    {
        StopIfRunning();
        return;
    }
    if (state != kSessionStarted && state != kSessionResumed)
        return;
    const int32_t current = GetState();
    if ((current == kClientIdle || current == kClientStopped) && !PrepareStart())
        return;
    RequestState(kClientRunning);
}

bool BaseVornaConnectClient::RequestState(int32_t requested)
{
    if (m_InTransition)
        return false;
    m_InTransition = true;
    const int32_t current = GetState();
    int32_t target = requested;
    if (requested == current)
        target = -1;
    else if (current == kClientIdle || current == kClientStopped)
        target = requested == kClientInitializing ? kClientInitializing : -1;
    else if (current == kClientInitializing && requested == kClientPaused)
        target = -1;
    else if (current == kClientInitializing && requested == kClientRunning)
        target = kClientWaitingForConfig;
    else if (current == kClientWaitingForConfig && requested == kClientRunning && !m_ConnectEnabled)
        target = kClientPaused;
    else if (current == kClientPaused && requested == kClientRunning && !(m_ConfigReceived && !m_NewSession))
        target = kClientWaitingForConfig;
    bool entered = true;
    switch (target)
    {
        case kClientInitializing: OnEnterInitializing(); break;
        case kClientWaitingForConfig: OnEnterWaitingForConfig(); break;
        case kClientRunning: OnEnterRunning(); break;
        case kClientPaused: OnEnterPaused(); break;
        case kClientStopped: OnEnterStopped(); break;
        default: entered = false; break;
    }
    m_InTransition = false;
    return entered;
}

bool BaseVornaConnectClient::SendEvent(CloudServiceEvent& event, const char* prefix, bool force)
{
    event.SetTimestamp(CloudWebService::GetCurrentTimeMs());
    core::string text;
    event.Serialize(text, uint32_t(m_ProtocolVersion), prefix);
    EventRecord* record = EventRecord::Create(text, uint32_t(event.GetFlags()));
    if (m_Handler != nullptr && (force || GetState() == kClientRunning))
    {
        const bool queued = m_Handler->QueueEvent(record);
        record->Release();
        return queued;
    }
    Mutex::AutoLock lock(m_PendingMutex);
    m_PendingEvents.push_back(record);
    return true;
}

void BaseVornaConnectClient::StopIfRunning()
{
    if (GetState() != kClientIdle && m_Handler != nullptr)
        RequestState(kClientStopped);
}

bool BaseVornaConnectClient::PrepareStart()
{
    if (m_Settings->m_TestMode)
    {
        if (!m_Settings->m_TestConfigUrl.empty())
            m_ConfigUrl = m_Settings->m_TestConfigUrl;
        if (!m_Settings->m_TestEventUrl.empty())
            m_EventsUrl = m_Settings->m_TestEventUrl;
    }
    const PlayerSettings* player = TryGetPlayerSettings();
    m_AppId = player != nullptr ? player->m_CloudProjectId : core::string();
    if (m_AppId.empty())
        return false;
    RequestState(kClientInitializing);
    return true;
}

void BaseVornaConnectClient::OnEnterInitializing()
{
    SetState(kClientInitializing);
    m_ConfigReceived = false;
    m_Header.appid = m_AppId;
    m_Header.userid = m_Settings->GetCloudUserId();
    m_Header.sdk_ver = core::string("v") + EngineVersion();
    m_Header.platform = kPlatformName;
    if (const PlayerSettings* player = TryGetPlayerSettings())
    {
        Hash128 product;
        std::memcpy(product.u8, player->m_ProductGUID.data, sizeof(product.u8));
        m_Header.localprojectid = Hash128ToString(product);
    }
    m_Header.deviceid = GetConnectDeviceId();
    m_ValuesInFile = !GetPersistentDataPath().empty();
    if (m_Handler == nullptr)
    {
        m_Handler = CreateServiceHandler();
        if (m_Handler == nullptr)
            return;
        m_Handler->Retain();
        if (m_TestScheduler != nullptr)
            m_Handler->UseScheduler(*m_TestScheduler);
    }
    m_Handler->Initialize(m_AppId);
    m_Handler->SetListener(this);
}

void BaseVornaConnectClient::OnEnterWaitingForConfig()
{
    const int32_t previous = GetState();
    SetState(kClientWaitingForConfig);
    if (previous == kClientPaused && !m_ConfigReceived)
        return;
    m_ConfigReceived = false;
    if (m_ConfigLoadedOnce)
        FetchRemoteConfig();
    else
        ReadCachedConfig();
}

void BaseVornaConnectClient::OnEnterRunning()
{
    SetState(kClientRunning);
    if (m_Handler == nullptr)
        return;
    const bool newSession = m_NewSession || m_SessionId != m_Header.sessionid;
    if (newSession)
    {
        m_Handler->ResetRetryWait();
        m_Header.sessionid = m_SessionId;
    }
    const BuildSettings* build = TryGetBuildSettings();
    m_Header.debug_device = build != nullptr && build->m_IsDebugBuild;
    core::string header;
    WriteCommonHeader(m_Header, header);
    m_Handler->StartSession(header, int32_t(m_Config.max_num_in_queue), int32_t(m_Config.max_timeout_in_sec));
    BuildDispatchConfig();
    WWWRestHeaderMap headers;
    if (m_Header.debug_device)
        headers["debug_device"] = "true";
    m_Handler->StartDispatching(m_DispatchConfig, headers);

    const bool installed = m_Values->app_installed;
    if (newSession)
    {
        AppStartEvent start;
        SendEvent(start, m_EventPrefix, true);
        if (!installed)
        {
            AppInstallEvent install;
            install.SetEngineVersion(EngineVersion().c_str());
            install.SetAppVersion(CollectDeviceRecord().appVersion.c_str());
            SendEvent(install, m_EventPrefix, true);
            m_Values->app_installed = true;
        }
    }
    CheckDeviceInfo(installed);
    SavePersistentValues();
    {
        Mutex::AutoLock lock(m_PendingMutex);
        for (EventRecord* record : m_PendingEvents)
        {
            m_Handler->QueueEvent(record);
            record->Release();
        }
        m_PendingEvents.clear();
    }
    m_NewSession = false;
}

void BaseVornaConnectClient::BuildDispatchConfig()
{
    m_DispatchConfig.m_HeaderKey = m_ProtocolVersion != 0 ? "common" : "header";
    m_DispatchConfig.m_EventsKey = "events";
    m_DispatchConfig.m_Url = !m_EventsUrl.empty() ? m_EventsUrl : m_Config.events_end_point;
    m_DispatchConfig.m_JsonForm = m_ProtocolVersion == 0;
    m_DispatchConfig.m_MaxEventsPerRequest = int32_t(m_Config.max_num_in_group);
    m_DispatchConfig.m_RetryIntervals = m_Config.dispatch_retry_in_sec;
    m_DispatchConfig.m_ArchiveExpiry = int32_t(m_Config.archived_session_expiry_time_in_sec);
    m_DispatchConfig.m_MaxContinuousRequests = int32_t(m_Config.max_continuous_request);
    m_DispatchConfig.m_ContinuousPause = int32_t(m_Config.max_continuous_request_timeout_in_sec);
}

void BaseVornaConnectClient::CheckDeviceInfo(bool installedBefore)
{
    DeviceInfoEvent device;
    const DeviceRecord& record = device.GetRecord();
    const bool sameAsSnapshot = m_DeviceSnapshot.taken && record.osVersion == m_DeviceSnapshot.osVersion &&
                                record.appVersion == m_DeviceSnapshot.appVersion &&
                                record.engineVersion == m_DeviceSnapshot.engineVersion && record.debugBuild == m_DeviceSnapshot.debugBuild;
    const bool unchanged = sameAsSnapshot || device.GetDeviceInfoHash() == m_Values->app_info_hash;
    m_DeviceSnapshot = {record.osVersion, record.appVersion, record.engineVersion, record.debugBuild, true};
    if (unchanged)
        return;
    device.FillDeviceDetails();
    m_Values->app_info_hash = device.GetDeviceInfoHash();
    bool updateSent = false;
    if (installedBefore)
    {
        AppUpdateEvent update;
        bool changed = false;
        if (record.engineVersion != m_Values->engine_ver)
        {
            update.SetEngineVersion(record.engineVersion.c_str());
            changed = true;
        }
        if (record.appVersion != m_Values->app_ver)
        {
            update.SetAppVersion(record.appVersion.c_str());
            changed = true;
        }
        if (changed)
        {
            SendEvent(update, m_EventPrefix, true);
            updateSent = true;
        }
    }
    SendEvent(device, m_EventPrefix, true);
    if (updateSent || !installedBefore)
    {
        m_Values->engine_ver = record.engineVersion;
        m_Values->app_ver = record.appVersion;
    }
}

void BaseVornaConnectClient::FinishRunning()
{
    QueueAppRunningEvent();
    SavePersistentValues();
}

void BaseVornaConnectClient::QueueAppRunningEvent()
{
    const uint64_t seconds = m_ElapsedMs / 1000;
    if (seconds == 0)
        return;
    AppRunningEvent running(int32_t(seconds), 0, 0, 0);
    running.SetLocalTimeOffset(GetLocalTimeOffsetMs());
    SendEvent(running, m_EventPrefix, false);
}

void BaseVornaConnectClient::OnEnterPaused()
{
    FinishRunning();
    SetState(kClientPaused);
    if (m_Handler == nullptr)
        return;
    m_Handler->FlushAndDispatch();
    m_Handler->StopSession(true);
}

void BaseVornaConnectClient::OnEnterStopped()
{
    if (GetState() == kClientRunning)
        FinishRunning();
    AppStopEvent stop;
    SendEvent(stop, m_EventPrefix, true);
    if (m_Handler != nullptr)
        m_Handler->FlushAndDispatch();
    SetState(kClientStopped);
    if (m_Handler == nullptr)
        return;
    m_Handler->CloseSession();
    m_Handler->StopDispatching();
}

void BaseVornaConnectClient::ReadCachedConfig()
{
    if (m_Handler != nullptr)
        m_Handler->ReadFileAsync(kConfigFileName);
}

void BaseVornaConnectClient::OnFileRead(CloudFileReadRequest&, const core::string& content, bool ok)
{
    if (GetState() == kClientStopped)
        return;
    if (ok)
        ParseConfig(content, m_Config);
    if (m_ConfigLoadedOnce)
    {
        GetBackgroundJobQueue().ScheduleMainThreadCallback(&ApplyConfigCallback, this);
        return;
    }
    m_ConfigLoadedOnce = true;
    RestorePersistentValues();
    FetchRemoteConfig();
}

void BaseVornaConnectClient::ApplyConfigCallback(void* self)
{
    // Main thread, as are the clients' construction and destruction.
    {
        Mutex::AutoLock lock(s_LiveClientsMutex);
        if (s_LiveClients.count(static_cast<const BaseVornaConnectClient*>(self)) == 0)
            return;
    }
    static_cast<BaseVornaConnectClient*>(self)->ApplyConfig();
}

void BaseVornaConnectClient::FetchRemoteConfig()
{
    if (m_Handler == nullptr)
        return;
    if (m_ConfigUrl.empty())
        m_ConfigUrl = m_Config.config_url;
    WWWRestHeaderMap headers;
    headers["platform"] = kPlatformName;
    headers["userid"] = m_Settings->GetCloudUserId();
    if (!m_Values->config_etag.empty())
        headers["If-None-Match"] = m_Values->config_etag;
    // Without an endpoint the download fails, and the client goes on with what it has.
    const core::string url = m_ConfigUrl.empty() ? core::string() : FormatString("%s/%s.json", m_ConfigUrl.c_str(), m_AppId.c_str());
    m_Handler->DownloadFile(kConfigFileName, url, headers);
}

void BaseVornaConnectClient::OnDownloadComplete(const core::string&, const core::string& etag, bool, int32_t)
{
    if (GetState() == kClientStopped)
        return;
    if (!etag.empty())
        m_Values->config_etag = etag;
    ReadCachedConfig();
}

void BaseVornaConnectClient::ApplyConfig()
{
    m_ConnectEnabled = m_Config.enabled;
    if (!m_ConnectEnabled)
        DropPendingEvents();
    if (m_Config.protocol_version >= 0)
        m_ProtocolVersion = m_Config.protocol_version;
    m_ConfigReceived = true;
    if (GetState() == kClientWaitingForConfig)
        RequestState(kClientRunning);
}

void BaseVornaConnectClient::SavePersistentValues()
{
    core::string text;
    m_Values->ToJson(text);
    if (m_ValuesInFile && m_Handler != nullptr)
        m_Handler->WriteFile(kValuesFileName, text.data(), text.size());
    else
        GetPlayerPreferenceStore().SetString(kValuesPreferenceKey, text);
}

void BaseVornaConnectClient::RestorePersistentValues()
{
    if (m_ValuesInFile && m_Handler != nullptr)
    {
        core::string text;
        if (m_Handler->ReadFile(kValuesFileName, text))
            m_Values->FromJson(text);
        return;
    }
    const core::string text = GetPlayerPreferenceStore().GetString(kValuesPreferenceKey, core::string());
    if (!text.empty())
        m_Values->FromJson(text);
}

VornaConnectClient::VornaConnectClient(VornaConnectSettings& settings) : BaseVornaConnectClient(settings, m_StoredValues)
{
    m_EventPrefix = "analytics";
}

VornaConnectClient::~VornaConnectClient()
{
    UnregisterCallbacks();
    StopIfRunning();
}

CloudServiceHandler* VornaConnectClient::CreateServiceHandler()
{
    auto* manager = static_cast<CloudWebServicesManager*>(GetManagerFromContext(kCloudWebServicesManagerSlot));
    return manager != nullptr ? manager->GetOrCreateHandler(CloudServiceHandler::kTypeAnalytics) : nullptr;
}
}

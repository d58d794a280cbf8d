// The connect client: follows the play session, starts the "Analytics" service handler with the
// project's id, reads its cached remote configuration and revalidates it by entity tag, then sends
// the start, install, update, device, running and stop events through the handler. States: 0 idle,
// 1 initializing, 2 waiting for the configuration, 3 running, 4 paused, 5 stopped; the state is
// changed by compare-and-swap only, as the handler's worker reads it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/CloudServices/CloudServiceHandler.h"
#include "Runtime/CloudServices/ConnectConfig.h"
#include "Runtime/CloudServices/ConnectEvents.h"
#include "Runtime/CloudServices/ConnectPersistentValues.h"
#include "Runtime/Threads/Mutex.h"

class VornaConnectSettings;

namespace VornaEngine::Connect
{
enum ClientState : int32_t
{
    kClientIdle = 0,
    kClientInitializing = 1,
    kClientWaitingForConfig = 2,
    kClientRunning = 3,
    kClientPaused = 4,
    kClientStopped = 5,
};

// What the last device check saw.
struct DeviceInfoSnapshot
{
    core::string osVersion;
    core::string appVersion;
    core::string engineVersion;
    bool debugBuild = false;
    bool taken = false;
};

class BaseVornaConnectClient : public CloudWebService::ICloudServiceHandlerListener
{
public:
    void OnDownloadComplete(const core::string& name, const core::string& etag, bool changed, int32_t responseCode) override;
    void OnFileRead(CloudWebService::CloudFileReadRequest& request, const core::string& content, bool ok) override;
    ~BaseVornaConnectClient() override;

    void RegisterCallbacks();
    void UnregisterCallbacks();
    void OnSessionStateChanged(int32_t state, uint64_t sessionId, uint64_t elapsedMs);
    // False when refused, or while another change is under way.
    bool RequestState(int32_t requested);
    bool SendEvent(CloudWebService::CloudServiceEvent& event, const char* prefix, bool force);
    void StopIfRunning();

    // The settings' test URLs and the project id; false (nothing requested) without a project id.
    bool PrepareStart();
    void ReadCachedConfig();
    void FetchRemoteConfig();
    void ApplyConfig();
    void SavePersistentValues();
    void RestorePersistentValues();
    void BuildDispatchConfig();
    void CheckDeviceInfo(bool installedBefore);

    int32_t GetState() const { return m_State.load(std::memory_order_acquire); }
    int32_t GetProtocolVersion() const { return m_ProtocolVersion; }
    CloudWebService::CloudServiceHandler* GetHandler() const { return m_Handler; }
    const ConnectConfig& GetConfig() const { return m_Config; }
    const CloudWebService::DispatchConfig& GetDispatchConfig() const { return m_DispatchConfig; }
    size_t GetPendingEventCount();
    // Before the first start: the worker the handler's jobs go to instead of its own thread.
    void UseSchedulerForTests(CloudWebService::ICloudJobScheduler* scheduler) { m_TestScheduler = scheduler; }

protected:
    BaseVornaConnectClient(VornaConnectSettings& settings, PersistentValues& values);

    virtual CloudWebService::CloudServiceHandler* CreateServiceHandler() = 0;
    virtual void OnEnterInitializing();
    virtual void OnEnterWaitingForConfig();
    virtual void OnEnterRunning();
    virtual void FinishRunning();
    virtual void OnEnterPaused();
    virtual void OnEnterStopped();
    virtual void QueueAppRunningEvent();

    void SetState(int32_t state);
    void DropPendingEvents();

    VornaConnectSettings* m_Settings;
    std::atomic<int32_t> m_State {kClientIdle};
    int32_t m_ProtocolVersion = 0;
    const char* m_EventPrefix = "";
    core::string m_AppId;
    uint64_t m_SessionId = 0;
    uint64_t m_ElapsedMs = 0;
    bool m_NewSession = false;
    bool m_ValuesInFile = false;
    bool m_ConfigReceived = false;
    bool m_ConfigLoadedOnce = false;
    bool m_ConnectEnabled = true;
    bool m_InTransition = false;
    bool m_Registered = false;
    core::string m_ConfigUrl;
    core::string m_EventsUrl;
    CloudWebService::DispatchConfig m_DispatchConfig;
    CloudWebService::CloudServiceHandler* m_Handler = nullptr;
    Mutex m_PendingMutex;
    DeviceInfoSnapshot m_DeviceSnapshot;
    ConnectCommonHeader m_Header;
    ConnectConfig m_Config;
    PersistentValues* m_Values;
    std::vector<CloudWebService::EventRecord*> m_PendingEvents;
    CloudWebService::ICloudJobScheduler* m_TestScheduler = nullptr;

private:
    static void SessionStateCallback(const void* self, int32_t state, uint64_t sessionId, uint64_t elapsedMs);
    static void ApplyConfigCallback(void* self);
};

class VornaConnectClient : public BaseVornaConnectClient
{
public:
    explicit VornaConnectClient(VornaConnectSettings& settings);
    ~VornaConnectClient() override;

protected:
    // The manager's "Analytics" handler.
    CloudWebService::CloudServiceHandler* CreateServiceHandler() override;

private:
    PersistentValues m_StoredValues;
};
}

// The three settings objects the connect settings store inside themselves: crash reporting,
// purchasing and analytics. Each knows its owner; a reset restores the switches and keeps the
// endpoints, which come from the project's settings file.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/EngineString.h"

class VornaConnectSettings;

namespace VornaEngine::Connect
{
class ExceptionReportCollector;
}

class BaseConnectSettings
{
public:
    virtual ~BaseConnectSettings() = default;
    virtual void SetOwner(VornaConnectSettings* owner) { m_Owner = owner; }
    virtual void Reset() = 0;
    virtual void OnOwnerDestroyed() {}

protected:
    VornaConnectSettings* m_Owner = nullptr;
};

// Follows the play session: a started session with reporting enabled and a project id starts the
// exception collector, a pause flushes it, a stop destroys it.
class CrashReportingSettings : public BaseConnectSettings
{
public:
    static const char* GetTypeString() { return "CrashReportingSettings"; }
    ~CrashReportingSettings() override;
    // Also hears the session's state.
    void SetOwner(VornaConnectSettings* owner) override;
    void Reset() override { m_Enabled = false; }
    void OnOwnerDestroyed() override;
    // Acts only for the connect settings the player loaded.
    void OnSessionState(int32_t state);
    VornaEngine::Connect::ExceptionReportCollector* GetCollector() const { return m_Collector; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_EventUrl, "m_EventUrl");
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Align();
    }

    core::string m_EventUrl;
    bool m_Enabled = false;

private:
    static void OnCrashReportingSessionState(const void* self, int32_t state, uint64_t sessionId, uint64_t elapsedMs);
    void DestroyCollector();

    VornaEngine::Connect::ExceptionReportCollector* m_Collector = nullptr;
    bool m_Subscribed = false;
};

class VornaPurchasingSettings : public BaseConnectSettings
{
public:
    static const char* GetTypeString() { return "VornaPurchasingSettings"; }
    void Reset() override { m_Enabled = m_TestMode = false; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Transfer(m_TestMode, "m_TestMode");
        transfer.Align();
    }

    bool m_Enabled = false;
    bool m_TestMode = false;
};

class VornaAnalyticsSettings : public BaseConnectSettings
{
public:
    static const char* GetTypeString() { return "VornaAnalyticsSettings"; }
    void Reset() override
    {
        m_Enabled = false;
        m_InitializeOnStartup = true;
        m_TestMode = false;
    }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Transfer(m_InitializeOnStartup, "m_InitializeOnStartup");
        transfer.Transfer(m_TestMode, "m_TestMode");
        transfer.Align();
        transfer.Transfer(m_TestEventUrl, "m_TestEventUrl");
        transfer.Transfer(m_TestConfigUrl, "m_TestConfigUrl");
    }

    bool m_Enabled = false;
    bool m_InitializeOnStartup = true;
    bool m_TestMode = false;
    core::string m_TestEventUrl;
    core::string m_TestConfigUrl;
};

// The cloud user id an older analytics client left in its "values" file: the text after
// "userid":" up to the next quote, read from the project's first analytics folder, else from its
// second; empty when neither holds one.
core::string ReadLegacyCloudUserId();

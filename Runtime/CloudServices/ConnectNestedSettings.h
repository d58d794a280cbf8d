// The three settings objects the connect settings store inside themselves: crash reporting,
// purchasing and analytics. Each knows its owner; a reset restores the switches and keeps the
// endpoints, which come from the project's settings file.
#pragma once

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/EngineString.h"

class VornaConnectSettings;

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

class CrashReportingSettings : public BaseConnectSettings
{
public:
    static const char* GetTypeString() { return "CrashReportingSettings"; }
    void Reset() override { m_Enabled = false; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_EventUrl, "m_EventUrl");
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Align();
    }

    core::string m_EventUrl;
    bool m_Enabled = false;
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

// The global manager of the connect services: the project's switches and test endpoints for them,
// the three nested settings objects (crash reporting, purchasing, analytics) stored inside it, the
// play-session service, the connect client that reports it, and the installation's cloud user id.
#pragma once

#include <vector>

#include "Runtime/CloudServices/ConnectNestedSettings.h"
#include "Runtime/CloudServices/VornaConnectClient.h"
#include "Runtime/CloudServices/VornaConnectService.h"
#include "Runtime/Core/GameManager.h"
#include "Runtime/Utilities/EngineString.h"

class VornaConnectSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(VornaConnectSettings, GlobalGameManager, 310)
public:
    VornaConnectSettings(MemoryLabel label, ObjectCreationMode mode);
    // Each nested object hears that its owner goes, in list order.
    ~VornaConnectSettings() override;

    // The switches go back to their defaults, the nested ones too; the endpoints stay.
    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The installation's id: the stored preference (32 zeros count as none), else the one an older
    // client left on disk, else a new random one; whatever is found is stored in the preferences.
    const core::string& GetCloudUserId();

    CrashReportingSettings m_CrashReporting;
    VornaPurchasingSettings m_Purchasing;
    VornaAnalyticsSettings m_Analytics;
    VornaEngine::Connect::VornaConnectService m_Service;
    VornaEngine::Connect::VornaConnectClient m_Client {*this};
    std::vector<BaseConnectSettings*> m_NestedSettings;
    core::string m_CloudUserId;
    // Nothing at run time reads it.
    bool m_Enabled = false;
    bool m_TestMode = false;
    core::string m_TestEventUrl;
    core::string m_TestConfigUrl;
};

// Null while the global managers are not loaded.
VornaConnectSettings* TryGetVornaConnectSettings();

template<class TransferFunction>
void VornaConnectSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Transfer(m_TestMode, "m_TestMode");
    transfer.Align();
    transfer.Transfer(m_TestEventUrl, "m_TestEventUrl");
    transfer.Transfer(m_TestConfigUrl, "m_TestConfigUrl");
    transfer.Align();
    transfer.Transfer(m_CrashReporting, "CrashReportingSettings");
    transfer.Transfer(m_Purchasing, "VornaPurchasingSettings");
    transfer.Transfer(m_Analytics, "VornaAnalyticsSettings");
}

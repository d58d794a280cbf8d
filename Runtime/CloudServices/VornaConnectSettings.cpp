#include "Runtime/CloudServices/VornaConnectSettings.h"

#include "Runtime/CloudServices/ConnectNestedSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/Hash128.h"

namespace
{
const char kCloudUserIdKey[] = "vorna.cloud_userid";
const char kMissingCloudUserId[] = "00000000000000000000000000000000";

IMPLEMENT_OBJECT_SERIALIZE(VornaConnectSettings, s_VornaConnectSettingsTransfer);

void InitializeVornaConnectSettingsClass()
{
    RegisterObjectTransferFunctions(VornaConnectSettings::kClassID, &s_VornaConnectSettingsTransfer);
}

void CleanupVornaConnectSettingsClass()
{
    RegisterObjectTransferFunctions(VornaConnectSettings::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(VornaConnectSettings, &InitializeVornaConnectSettingsClass, nullptr, &CleanupVornaConnectSettingsClass)

VornaConnectSettings* TryGetVornaConnectSettings()
{
    return static_cast<VornaConnectSettings*>(GetManagerFromContext(kConnectSettingsSlot));
}

VornaConnectSettings::VornaConnectSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // The client hears the session before the service hears the player.
    m_Client.RegisterCallbacks();
    m_Service.RegisterCallbacks();
    for (BaseConnectSettings* nested : {static_cast<BaseConnectSettings*>(&m_CrashReporting),
                                        static_cast<BaseConnectSettings*>(&m_Purchasing),
                                        static_cast<BaseConnectSettings*>(&m_Analytics)})
    {
        m_NestedSettings.push_back(nested);
        nested->SetOwner(this);
    }
}

VornaConnectSettings::~VornaConnectSettings()
{
    for (BaseConnectSettings* nested : m_NestedSettings)
        nested->OnOwnerDestroyed();
}

void VornaConnectSettings::Reset()
{
    Super::Reset();
    m_Enabled = false;
    for (BaseConnectSettings* nested : m_NestedSettings)
        nested->Reset();
}

const core::string& VornaConnectSettings::GetCloudUserId()
{
    if (!m_CloudUserId.empty())
        return m_CloudUserId;
    PlayerPreferenceStore& preferences = GetPlayerPreferenceStore();
    m_CloudUserId = preferences.GetString(kCloudUserIdKey, core::string());
    if (!m_CloudUserId.empty() && m_CloudUserId != kMissingCloudUserId)
        return m_CloudUserId;
    m_CloudUserId = ReadLegacyCloudUserId();
    if (!m_CloudUserId.empty())
    {
        preferences.SetString(kCloudUserIdKey, m_CloudUserId);
        return m_CloudUserId;
    }
    Hash128 id;
    CreateGUID(id.u8);
    m_CloudUserId = Hash128ToString(id);
    preferences.SetString(kCloudUserIdKey, m_CloudUserId);
    preferences.Sync();
    return m_CloudUserId;
}

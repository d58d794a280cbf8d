// The global manager that describes the built player: scenes in build order, their level file
// names, feature switches, the data's engine version, the service token, class and script
// layout hashes and the graphics APIs to try.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/GameManager.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/dynamic_array.h"

// A Hash128 as a field: sixteen bytes in memory order.
struct SerializedHash128
{
    Hash128 hash;

    static const char* GetTypeString() { return "Hash128"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    friend bool operator<(const SerializedHash128& a, const SerializedHash128& b) { return a.hash < b.hash; }
};

class BuildSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(BuildSettings, GlobalGameManager, 141)
public:
    enum : int32_t
    {
        kTransferVersion = 2,
        kUnnamedSwitchCount = 7,
    };

    BuildSettings(MemoryLabel label, ObjectCreationMode mode);

    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // "" for a negative or too large index.
    core::string GetLevelFileName(int32_t index) const;
    // The first scene whose path without extension and first directory, or whose file name
    // without extension, equals the name (ASCII letters folded); -1 when none does.
    int32_t GetLevelIndexByName(const core::string& name) const;
    Hash128 GetRuntimeClassHash(int32_t classID) const;
    Hash128 GetScriptHash(const Hash128& scriptIdentity) const;

    int32_t GetSceneCount() const { return static_cast<int32_t>(m_Scenes.size()); }
    // "" for a negative or too large index.
    core::string GetScenePath(int32_t index) const;

    // Filled in code by tools and tests; a load replaces them.
    std::vector<core::string> m_Scenes;
    std::vector<core::string> m_PreloadedPlugins;
    std::vector<core::string> m_EnabledVRDevices;
    bool m_UnnamedSwitches[kUnnamedSwitchCount];
    bool m_HasShadows;
    bool m_HasSoftShadows;
    bool m_HasLocalLightShadows;
    bool m_EnableDynamicBatching;
    bool m_IsDebugBuild;
    bool m_UsesOnMouseEvents;
    bool m_HasClusterRendering;
    core::string m_Version;
    // Stored; never logged or shown.
    core::string m_AuthToken;
    // Ordered by key however the data was stored, so lookups can search by halves.
    std::map<int32_t, SerializedHash128> m_RuntimeClassHashes;
    std::map<SerializedHash128, SerializedHash128> m_ScriptHashes;
    dynamic_array<int32_t> m_GraphicsAPIs;

private:
    std::vector<core::string> m_LevelFileNames;
};

// Manager-context slot 10.
BuildSettings& GetBuildSettings();
// Null while the global managers are not loaded.
BuildSettings* TryGetBuildSettings();

template<class TransferFunction>
void SerializedHash128::Transfer(TransferFunction& transfer)
{
    static const char* const kByteNames[16] = { "bytes[0]", "bytes[1]", "bytes[2]", "bytes[3]", "bytes[4]", "bytes[5]",
                                                "bytes[6]", "bytes[7]", "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]",
                                                "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]" };
    for (int i = 0; i < 16; ++i)
        transfer.Transfer(hash.u8[i], kByteNames[i]);
}

template<class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    static const char* const kSwitchNames[kUnnamedSwitchCount] = { "m_Switch0", "m_Switch1", "m_Switch2", "m_Switch3",
                                                                    "m_Switch4", "m_Switch5", "m_Switch6" };
    Super::Transfer(transfer);
    transfer.SetVersion(kTransferVersion);
    transfer.Transfer(m_Scenes, "scenes");
    transfer.Transfer(m_PreloadedPlugins, "preloadedPlugins");
    transfer.Transfer(m_EnabledVRDevices, "enabledVRDevices");
    for (int i = 0; i < 6; ++i)
        transfer.Transfer(m_UnnamedSwitches[i], kSwitchNames[i]);
    transfer.Transfer(m_HasShadows, "hasShadows");
    transfer.Transfer(m_HasSoftShadows, "hasSoftShadows");
    transfer.Transfer(m_HasLocalLightShadows, "hasLocalLightShadows");
    transfer.Transfer(m_UnnamedSwitches[6], kSwitchNames[6]);
    transfer.Transfer(m_EnableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(m_IsDebugBuild, "isDebugBuild");
    transfer.Transfer(m_UsesOnMouseEvents, "usesOnMouseEvents");
    transfer.Transfer(m_HasClusterRendering, "hasClusterRendering");
    transfer.Align();
    // Strings align after their bytes by themselves.
    transfer.Transfer(m_Version, "m_Version");
    transfer.Transfer(m_AuthToken, "m_AuthToken");
    transfer.Transfer(m_RuntimeClassHashes, "runtimeClassHashes");
    transfer.Transfer(m_ScriptHashes, "scriptHashes");
    transfer.Transfer(m_GraphicsAPIs, "m_GraphicsAPIs");
}

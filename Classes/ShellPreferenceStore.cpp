/*
 * Connects the engine's preference interface to the shell's PlayerPrefs functions. Each override
 * forwards its arguments unchanged and returns that function's answer, so the class keeps no state
 * and does no caching or conversion of its own. Scripts reach it only after
 * InstallShellPreferenceStore has registered it.
 */
#include "Classes/ShellPreferenceStore.h"

#include "Platform/Shell/PlayerPrefs.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"

namespace
{
class ShellPreferenceStore : public PlayerPreferenceStore
{
public:
    bool SetInt(const core::string& key, int32_t value) override { return PlayerPrefsSetInt(key, value); }
    bool SetFloat(const core::string& key, float value) override { return PlayerPrefsSetFloat(key, value); }
    bool SetString(const core::string& key, const core::string& value) override { return PlayerPrefsSetString(key, value); }
    int32_t GetInt(const core::string& key, int32_t defaultValue) const override { return PlayerPrefsGetInt(key, defaultValue); }
    float GetFloat(const core::string& key, float defaultValue) const override { return PlayerPrefsGetFloat(key, defaultValue); }
    core::string GetString(const core::string& key, const core::string& defaultValue) const override
    {
        return PlayerPrefsGetString(key, defaultValue);
    }
    bool HasKey(const core::string& key) const override { return PlayerPrefsHasKey(key); }
    void DeleteKey(const core::string& key) override { PlayerPrefsDeleteKey(key); }
    void DeleteAll() override { PlayerPrefsDeleteAll(); }
    void Sync() override { PlayerPrefsSync(); }
};
}

void InstallShellPreferenceStore()
{
    // The static is built on the first call only, so installing again hands over the same store
    // and not a second one.
    static ShellPreferenceStore* s_Store = new ShellPreferenceStore();
    SetPlayerPreferenceStore(s_Store);
}

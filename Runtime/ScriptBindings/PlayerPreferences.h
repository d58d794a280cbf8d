// The typed key-value store behind VornaEngine.PlayerPrefs. The shell installs its persistent
// store with SetPlayerPreferenceStore; until then (and in tests) an in-memory store answers.
// Kinds never convert: a key holding an integer reads as the default through GetFloat.
#pragma once

#include <cstdint>
#include <map>
#include <variant>

#include "Runtime/Utilities/EngineString.h"

class PlayerPreferenceStore
{
public:
    virtual ~PlayerPreferenceStore() = default;
    // False when the store refused the value.
    virtual bool SetInt(const core::string& key, int32_t value) = 0;
    virtual bool SetFloat(const core::string& key, float value) = 0;
    virtual bool SetString(const core::string& key, const core::string& value) = 0;
    // The stored value when the key holds one of that kind, else the default.
    virtual int32_t GetInt(const core::string& key, int32_t defaultValue) const = 0;
    virtual float GetFloat(const core::string& key, float defaultValue) const = 0;
    virtual core::string GetString(const core::string& key, const core::string& defaultValue) const = 0;
    virtual bool HasKey(const core::string& key) const = 0;
    virtual void DeleteKey(const core::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Writes what changed to lasting storage.
    virtual void Sync() = 0;
};

class InMemoryPlayerPreferenceStore : public PlayerPreferenceStore
{
public:
    bool SetInt(const core::string& key, int32_t value) override;
    bool SetFloat(const core::string& key, float value) override;
    bool SetString(const core::string& key, const core::string& value) override;
    int32_t GetInt(const core::string& key, int32_t defaultValue) const override;
    float GetFloat(const core::string& key, float defaultValue) const override;
    core::string GetString(const core::string& key, const core::string& defaultValue) const override;
    bool HasKey(const core::string& key) const override;
    void DeleteKey(const core::string& key) override;
    void DeleteAll() override;
    void Sync() override { ++m_SyncCount; }
    int32_t GetSyncCount() const { return m_SyncCount; }

private:
    std::map<core::string, std::variant<int32_t, float, core::string>> m_Values;
    int32_t m_SyncCount = 0;
};

// The installed store (never null: the in-memory one when none is installed).
PlayerPreferenceStore& GetPlayerPreferenceStore();
// The store must outlive its use; null goes back to the in-memory store.
void SetPlayerPreferenceStore(PlayerPreferenceStore* store);

struct QualitySettingsHooks;
// Points the quality settings' preference hooks at the installed store, so the chosen level
// lives beside the scripts' preferences.
void FillPreferenceQualitySettingsHooks(QualitySettingsHooks& hooks);

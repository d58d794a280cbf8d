/*
 * Holds preferences in a map from key to a value of one of three kinds, and decides which store
 * answers. Callers reach a store through GetPlayerPreferenceStore, which prefers the installed one
 * and falls back to a shared in-memory one. The quality settings hooks take the same path, so they
 * follow a store installed later.
 */
#include "Runtime/ScriptBindings/PlayerPreferences.h"

#include "Runtime/Mesh/QualitySettings.h"

namespace
{
// Built on first use and deliberately not deleted, so it stays usable while other static objects
// are destroyed at exit.
InMemoryPlayerPreferenceStore& DefaultPlayerPreferenceStore()
{
    static InMemoryPlayerPreferenceStore* s_Store = new InMemoryPlayerPreferenceStore();
    return *s_Store;
}

// Borrowed, not owned: replacing it deletes nothing.
PlayerPreferenceStore* s_PlayerPreferenceStore = nullptr;

template<class T>
T PlayerPreferenceOfKind(const std::map<core::string, std::variant<int32_t, float, core::string>>& values, const core::string& key,
                         const T& defaultValue)
{
    const auto found = values.find(key);
    if (found == values.end())
        return defaultValue;
    // get_if gives null when the key holds another kind, so after SetInt of 5, GetFloat with
    // default 1.0 returns 1.0. T must be exactly one of the variant's types.
    const T* value = std::get_if<T>(&found->second);
    return value != nullptr ? *value : defaultValue;
}
}

bool InMemoryPlayerPreferenceStore::SetInt(const core::string& key, int32_t value)
{
    // Replaces any earlier value together with its kind: after a later SetFloat on the same key,
    // GetInt returns its default.
    m_Values[key] = value;
    return true;
}

bool InMemoryPlayerPreferenceStore::SetFloat(const core::string& key, float value)
{
    m_Values[key] = value;
    return true;
}

bool InMemoryPlayerPreferenceStore::SetString(const core::string& key, const core::string& value)
{
    m_Values[key] = value;
    return true;
}

int32_t InMemoryPlayerPreferenceStore::GetInt(const core::string& key, int32_t defaultValue) const
{
    return PlayerPreferenceOfKind(m_Values, key, defaultValue);
}

float InMemoryPlayerPreferenceStore::GetFloat(const core::string& key, float defaultValue) const
{
    return PlayerPreferenceOfKind(m_Values, key, defaultValue);
}

core::string InMemoryPlayerPreferenceStore::GetString(const core::string& key, const core::string& defaultValue) const
{
    return PlayerPreferenceOfKind(m_Values, key, defaultValue);
}

bool InMemoryPlayerPreferenceStore::HasKey(const core::string& key) const
{
    return m_Values.find(key) != m_Values.end();
}

void InMemoryPlayerPreferenceStore::DeleteKey(const core::string& key)
{
    m_Values.erase(key);
}

void InMemoryPlayerPreferenceStore::DeleteAll()
{
    m_Values.clear();
}

PlayerPreferenceStore& GetPlayerPreferenceStore()
{
    return s_PlayerPreferenceStore != nullptr ? *s_PlayerPreferenceStore : DefaultPlayerPreferenceStore();
}

// Values are not carried over from the previous store, and no lock guards the switch.
void SetPlayerPreferenceStore(PlayerPreferenceStore* store)
{
    s_PlayerPreferenceStore = store;
}

namespace PlayerPreferenceHooks
{
int32_t GetPreferenceInt(const char* key, int32_t defaultValue)
{
    return GetPlayerPreferenceStore().GetInt(key, defaultValue);
}

void SetPreferenceInt(const char* key, int32_t value)
{
    GetPlayerPreferenceStore().SetInt(key, value);
}
}

// Sets these two hooks only and leaves the other fields as they were.
void FillPreferenceQualitySettingsHooks(QualitySettingsHooks& hooks)
{
    hooks.getPreferenceInt = &PlayerPreferenceHooks::GetPreferenceInt;
    hooks.setPreferenceInt = &PlayerPreferenceHooks::SetPreferenceInt;
}

/*
 * Gives the program plain functions over the single store that GetPreferenceFileStore returns, and
 * holds no state of its own. Sets, reads and deletes reach the preferences alone, while the sync
 * covers the cloud mirror too. Nothing here syncs by itself, so a caller that sets a value must
 * also call PlayerPrefsSync for it to reach the file.
 */
#include "Platform/Shell/PlayerPrefs.h"

#include "Platform/Shell/KeyValueFileStore.h"

bool PlayerPrefsSetInt(const std::string& key, int32_t value) { return GetPreferenceFileStore().SetInt(key, value); }
bool PlayerPrefsSetFloat(const std::string& key, float value) { return GetPreferenceFileStore().SetFloat(key, value); }
bool PlayerPrefsSetString(const std::string& key, const std::string& value) { return GetPreferenceFileStore().SetString(key, value); }
bool PlayerPrefsSetBool(const std::string& key, bool value) { return GetPreferenceFileStore().SetBool(key, value); }
bool PlayerPrefsSetDouble(const std::string& key, double value) { return GetPreferenceFileStore().SetDouble(key, value); }

int32_t PlayerPrefsGetInt(const std::string& key, int32_t defaultValue) { return GetPreferenceFileStore().GetInt(key, defaultValue); }
float PlayerPrefsGetFloat(const std::string& key, float defaultValue) { return GetPreferenceFileStore().GetFloat(key, defaultValue); }

std::string PlayerPrefsGetString(const std::string& key, const std::string& defaultValue)
{
    return GetPreferenceFileStore().GetString(key, defaultValue);
}

bool PlayerPrefsHasKey(const std::string& key) { return GetPreferenceFileStore().HasKey(key); }
void PlayerPrefsDeleteKey(const std::string& key) { GetPreferenceFileStore().DeleteKey(key); }
void PlayerPrefsDeleteAll() { GetPreferenceFileStore().DeleteAll(); }
bool PlayerPrefsSync()
{
    // Both stores are written even when the first fails.
    const bool preferences = GetPreferenceFileStore().Sync();
    const bool mirror = GetCloudMirrorFileStore().Sync();
    // True needs both writes. Joining the two calls directly with && would skip the mirror after a
    // failed first write, hence the two locals.
    return preferences && mirror;
}
// Moves the preferences only; the mirror keeps its own path, and a later sync still writes it
// there.
void SetPlayerPrefsFilePath(const std::string& path) { GetPreferenceFileStore().SetFilePath(path); }
std::string GetPlayerPrefsFilePath() { return GetPreferenceFileStore().GetFilePath(); }

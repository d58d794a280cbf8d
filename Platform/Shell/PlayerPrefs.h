// The preferences store (a KeyValueFileStore): typed values by key in one file, read on first use and written by
// PlayerPrefsSync to a temporary file that is then renamed over the old one, so a crash mid-write
// never leaves a torn file. Values keep their kind; a read of another kind answers the default
// (an int or bool is readable as an int, a float or double as a float). Every "@" in a key is
// stored as "_". Main thread or one thread at a time.
#pragma once

#include <cstdint>
#include <string>

bool PlayerPrefsSetInt(const std::string& key, int32_t value);
bool PlayerPrefsSetFloat(const std::string& key, float value);
bool PlayerPrefsSetString(const std::string& key, const std::string& value);
// Kinds other code of the application stores.
bool PlayerPrefsSetBool(const std::string& key, bool value);
bool PlayerPrefsSetDouble(const std::string& key, double value);

int32_t PlayerPrefsGetInt(const std::string& key, int32_t defaultValue);
float PlayerPrefsGetFloat(const std::string& key, float defaultValue);
std::string PlayerPrefsGetString(const std::string& key, const std::string& defaultValue);
bool PlayerPrefsHasKey(const std::string& key);
void PlayerPrefsDeleteKey(const std::string& key);
void PlayerPrefsDeleteAll();
// Writes the values (and the cloud mirror's, KeyValueFileStore.h) when they changed since the last write. A failed write is logged once
// (until a write succeeds again) and the values stay for the next sync; false then.
bool PlayerPrefsSync();

// The store's file; by default "Preferences.vprefs" in the library folder (without one the values
// stay in memory and a sync reports the failure). Setting a path drops the values read so far,
// so the next use reads the new file (tests, a reload).
void SetPlayerPrefsFilePath(const std::string& path);
std::string GetPlayerPrefsFilePath();

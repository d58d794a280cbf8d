// VornaEngine.PlayerPrefs: typed preferences (integer, float, string) that survive a restart,
// kept by the platform's store; a kind never converts into another. A store that refuses a
// value makes the checked setters throw PreferenceStoreException (this platform never refuses).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemExceptions.h"

namespace VornaEngine
{
class PreferenceStoreException : public System::Exception
{
    VORNA_CLASS(PreferenceStoreException, System::Exception)
public:
    void Construct(System::String* message);
};

class PlayerPrefs : public System::Object
{
    VORNA_CLASS(PlayerPrefs, System::Object)
public:
    static bool TrySetInt(System::String* key, int32_t value);
    static bool TrySetFloat(System::String* key, float value);
    static bool TrySetSetString(System::String* key, System::String* value);
    static void SetIntChecked(System::String* key, int32_t value);
    static void SetFloatChecked(System::String* key, float value);
    static void SetStringChecked(System::String* key, System::String* value);
    static int32_t GetInt(System::String* key, int32_t defaultValue);
    static int32_t GetIntOrZero(System::String* key) { return GetInt(key, 0); }
    static float GetFloat(System::String* key, float defaultValue);
    static Managed::Ref<System::String> GetString(System::String* key, System::String* defaultValue);
    // Never null: the empty string for a missing key.
    static Managed::Ref<System::String> GetStringOrEmpty(System::String* key);
    static bool HasKey(System::String* key);
    static void DeleteKey(System::String* key);
    static void DeleteAll();
    // Flushes the store to lasting storage.
    static void Save();
};
}

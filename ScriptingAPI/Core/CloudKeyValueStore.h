// VornaEngine.CloudKeyValueStore: the integers the platform keeps in step across the player's
// devices. Here they live in the cloud mirror, a store of their own beside the preferences.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

namespace VornaEngine
{
class CloudKeyValueStore : public System::Object
{
    VORNA_CLASS(CloudKeyValueStore, System::Object)
public:
    // A null key raises ArgumentNullException.
    static void SetInt(System::String* key, int32_t value);
    // 0 for an absent key.
    static int32_t GetInt(System::String* key);
    static bool HasKey(System::String* key);
    static void DeleteAll();
    // Writes the mirror now; false when that failed (the values stay for the next write).
    static bool Synchronize();
};
}

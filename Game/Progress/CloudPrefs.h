// CloudPrefs: the game's progress integers, kept in step across devices by the platform's cloud
// store (here its mirror beside the preferences). Setting writes the mirror and the plain
// preference; reading asks the mirror only (an absent key reads 0, whatever default is given).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

class CloudPrefs : public System::Object
{
    VORNA_CLASS(CloudPrefs, System::Object)
public:
    static void SetInt(System::String* key, int32_t value);
    static int32_t GetInt(System::String* key);
    // The default is not used: the mirror answers 0 for an absent key.
    static int32_t GetIntWithDefault(System::String* key, int32_t defaultValue);
    // Clears the mirror and the preferences.
    static void DeleteAll();
};

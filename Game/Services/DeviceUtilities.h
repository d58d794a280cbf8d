// DeviceUtilities: the game's device-utilities plug-in. Only the phone's player (platform code 8)
// has it: there the review prompt is handed the five values and the bundle's strings are asked;
// elsewhere the prompt does nothing and every string is empty.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

class DeviceUtilities : public System::Object
{
    VORNA_CLASS(DeviceUtilities, System::Object)
public:
    static constexpr int32_t kPhonePlatform = 8;

    static void AskForReview(int32_t launchCount, float hoursBetweenPrompts, System::String* title, System::String* message,
                             System::String* storeIdentifier);
    static Managed::Ref<System::String> GetLocalizedString(System::String* key, System::String* defaultText);
};

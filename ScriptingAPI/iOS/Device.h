// VornaEngine.iOS.Device: the device generation and the backup exclusion of files.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

namespace VornaEngine::iOS
{
class Device : public System::Object
{
    VORNA_CLASS(Device, System::Object)
public:
    // The shell's generation code of the hardware model (10001–10003 for an unlisted phone,
    // tablet or player, 0 for other hardware).
    static int32_t GetGeneration();
    // Keeps the file out of device backups; failure is silent.
    static void SetNoBackupFlag(System::String* path);
    // The name of a VornaEngine.iOS.DeviceGeneration value ("iPhone4", "iPadUnknown", …);
    // "Unknown" for a code the enumeration does not have.
    static const char* GetGenerationName(int32_t generation);
};
}

/*
 * Reads the hardware generation and sets the no-backup flag through internal calls, and turns
 * generation codes into names from a local table.
 */
#include "ScriptingAPI/iOS/Device.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine::iOS
{
int32_t Device::GetGeneration()
{
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.iOS.Device::get_generation()");
    return s_Call();
}

const char* Device::GetGenerationName(int32_t generation)
{
    // The position is the code, so a new name goes at the end: 0 is Unknown, 8 is iPhone4 and 33,
    // the last, is iPodTouch6Gen.
    static const char* const kNames[] = {
        "Unknown",          "iPhone",        "iPhone3G",     "iPhone3GS",    "iPodTouch1Gen", "iPodTouch2Gen", "iPodTouch3Gen",
        "iPad1Gen",         "iPhone4",       "iPodTouch4Gen", "iPad2Gen",    "iPhone4S",      "iPad3Gen",      "iPhone5",
        "iPodTouch5Gen",    "iPadMini1Gen",  "iPad4Gen",     "iPhone5C",     "iPhone5S",      "iPadAir1",      "iPadMini2Gen",
        "iPhone6",          "iPhone6Plus",   "iPadMini3Gen", "iPadAir2",     "iPhone6S",      "iPhone6SPlus",  "iPadPro1Gen",
        "iPadMini4Gen",     "iPhoneSE1Gen",  "iPadPro10Inch1Gen", "iPhone7", "iPhone7Plus",   "iPodTouch6Gen",
    };
    // The bound follows the table's size. A negative code or 34 skips the table, matches no case
    // below and ends as Unknown.
    if (generation >= 0 && generation < int32_t(sizeof(kNames) / sizeof(kNames[0])))
        return kNames[generation];
    // These codes lie far above the table, so they are matched one by one.
    switch (generation)
    {
        case 10001: return "iPhoneUnknown";
        case 10002: return "iPadUnknown";
        case 10003: return "iPodTouchUnknown";
    }
    return "Unknown";
}

void Device::SetNoBackupFlag(System::String* path)
{
    static Managed::InternalCall<void(System::String*)> s_Call("VornaEngine.iOS.Device::SetNoBackupFlag(System.String)");
    s_Call(path);
}
}

VORNA_CLASS_BEGIN(VornaEngine::iOS::Device, "VornaEngine.iOS", "Device", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_generation", GetGeneration);
    // Managed code sees just get_generation and this method; GetGenerationName is not registered.
    VORNA_METHOD(SetNoBackupFlag);
VORNA_CLASS_END

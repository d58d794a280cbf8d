// VornaEngine.QualitySettings: the project's named quality levels and the current one. Stepping
// up or down is clamped to the list; each step stores the level in the preferences and applies it
// again, also when the clamp left it unchanged.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
}

namespace VornaEngine
{
// VornaEngine.ColorSpace.
enum ColorSpace : int32_t
{
    kColorSpaceGamma = 0,
    kColorSpaceLinear = 1,
};

class QualitySettings : public System::Object
{
    VORNA_CLASS(QualitySettings, System::Object)
public:
    // A string array of the level names, in order.
    static Managed::Ref<System::Array> GetNames();
    static int32_t GetQualityLevel();
    static void IncreaseLevel(bool applyExpensiveChanges);
    static void DecreaseLevel(bool applyExpensiveChanges);
    // Gamma (0) unless the device supports linear colour.
    static int32_t GetActiveColorSpace();
};
}

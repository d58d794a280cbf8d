// SharingBinding: the game's binding to the system share sheet. Only on the phone (platform 8)
// the items go to the sharing plug-in, as a JSON array of texts with no excluded activity types;
// elsewhere nothing is shown.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
}

class SharingBinding : public System::Object
{
    VORNA_CLASS(SharingBinding, System::Object)
public:
    static constexpr int32_t kPhonePlatform = 8;

    // items: a list of texts (System.String[]); null entries are written as JSON null.
    static void ShareItems(System::Array* items);
    // The platform ShareItems acts on as if the player ran there (negative: the real one).
    static void SetPlatformForTests(int32_t platform) { s_PlatformForTests = platform; }

private:
    static int32_t s_PlatformForTests;
};

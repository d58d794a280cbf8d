// VornaEngine.LightmapSettings: the scene's lightmap list, replaced whole by scripts.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
}

namespace VornaEngine
{
class LightmapSettings : public System::Object
{
    VORNA_CLASS(LightmapSettings, System::Object)
public:
    // NullReferenceException "Element <i> is null" for a null element, and nothing changes.
    static void SetLightmaps(System::Array* lightmaps);
};
}

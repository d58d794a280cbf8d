// VornaEngine.GUIStateObjects: per-control state that outlives one event, one object per
// control ID; an object of another class under the ID is replaced.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemType.h"

namespace VornaEngine
{
class GUIStateObjects : public System::Object
{
    VORNA_CLASS(GUIStateObjects, System::Object)
public:
    // The object kept under the control ID when its class is exactly the type's; otherwise a
    // new one made with the type's parameterless constructor replaces it.
    static System::Object* GetStateObject(System::Type* type, int32_t controlID);
};
}

// VornaEngine.AnimationState: the handle of one legacy animation state. Not an engine
// object: its first field (ptr) holds the native state, which belongs to its Animation and
// clears the field when it goes away.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
class AnimationState : public System::Object
{
    VORNA_CLASS(AnimationState, System::Object)
public:
    void* GetNativePtr() const noexcept { return m_Ptr; }

private:
    void* m_Ptr;
};
}

// VornaEngine.AnimationState: the handle of one legacy animation state. Not an engine
// object: its first field (ptr) holds the native state, which belongs to its Animation and
// clears the field when it goes away; every call on a cleared handle raises "GetRef".
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace VornaEngine
{
class AnimationClip;

class AnimationState : public System::Object
{
    VORNA_CLASS(AnimationState, System::Object)
public:
    void* GetNativePtr() const noexcept { return m_Ptr; }

    float GetTime();
    void SetTime(float time);
    float GetNormalizedTime();
    void SetNormalizedTime(float time);
    float GetSpeed();
    void SetSpeed(float speed);
    // The end of the clip's time range.
    float GetLength();
    void SetLayer(int32_t layer);
    Managed::Ref<AnimationClip> GetClip();
    Managed::Ref<System::String> GetName();

private:
    void* m_Ptr;
};
}

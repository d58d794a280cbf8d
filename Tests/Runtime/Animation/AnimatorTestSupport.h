// What the animator tests share: generic clips baked from transform and field curves keyed at
// 0 and 1, small hierarchies below a root, and a Kinetra allocator that reports what is still
// allocated when a test ends.
#pragma once

#include <functional>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/XForm.h"
#include "Tests/Runtime/Animation/LegacyBlendingTestSupport.h"

class AnimatorTest : public LegacyBlendingTest
{
protected:
    // A non-legacy clip whose curves the function adds, baked into its muscle clip and awake.
    AnimationClip& MakeGenericClip(const char* name, const std::function<void(AnimationClip&)>& addCurves);
    // The transform of a new child of parent.
    Transform& AddChild(Transform& parent, const char* name);
    Transform& MakeRoot(const char* name);
    static void AddScale(AnimationClip& clip, const char* path, const Vector3f& from, const Vector3f& to);

    Kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
};

inline Kinetra::float4 Float4Of(const Vector3f& v, float w = 0.0f)
{
    return Kinetra::float4(v.x, v.y, v.z, w);
}

// One value layout for every clip an animator plays: the generic binding keys of all clips
// merged into one set, each key given a typed value (position, rotation, scale, float, object
// reference) and an index there, the value constant of that layout, and per clip the curve that
// feeds each value (the clip entries of the animation-set binding record). Transform keys whose
// curves are one constant in every clip that has them sort last, with their values, so that the
// animator can leave out those that would not change its hierarchy.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/AnimationSetBindingRecord.h"
#include "Runtime/Math/AnimationBinding.h"

class AnimationClip;

namespace Kinetra
{
struct ControllerConstant;

struct SetTransformBinding
{
    uint32_t path;
    // As GenericBinding::attribute of a Transform key: 1 position, 2 rotation, 3 scale, 4 Euler.
    uint32_t channel;
};

struct AnimationSetBindings
{
    uint64_t m_FloatCount = 0;
    GenericBinding* m_FloatBindings = nullptr;
    uint64_t m_PPtrCount = 0;
    GenericBinding* m_PPtrBindings = nullptr;
    // The transform keys at the front of the list that vary in some clip.
    uint64_t m_VaryingTransformCount = 0;
    uint64_t m_TransformCount = 0;
    SetTransformBinding* m_TransformBindings = nullptr;
    // The constant transform keys' values in list order, three or four floats a key.
    uint64_t m_ConstantValueCount = 0;
    float* m_ConstantValues = nullptr;
    AnimationSetBindingRecord* m_AnimationSet = nullptr;
};

// 4 for a rotation, 3 for a position, scale or Euler rotation, else 1.
uint32_t GetBindingCurveCount(uint32_t channel);

// Null entries and clips without a muscle clip contribute nothing; null when the allocator gives
// no memory. With a controller the set has one layer mask per controller layer and the map from
// its parameters to the float values curves on the animator feed.
AnimationSetBindings* CreateAnimationSetBindings(const AnimationClip* const* clips, uint32_t clipCount, memory::Allocator& allocator,
                                                 const ControllerConstant* controller = nullptr);
// Null is ignored.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, memory::Allocator& allocator);
}

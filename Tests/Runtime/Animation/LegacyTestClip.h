// A legacy clip made in code for tests that only need a clip of a given length: one float curve
// keyed at 0 and at the length. The caller destroys it.
#pragma once

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Object.h"

inline AnimationClip& MakeLegacyTestClip(const char* name, float length)
{
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    clip->m_Legacy = true;
    FloatCurve& record = clip->m_FloatCurves.emplace_back();
    record.curve.AddKey(Keyframe(0.0f, 0.0f));
    record.curve.AddKey(Keyframe(length, 1.0f));
    record.attribute = "m_Value";
    clip->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return *clip;
}

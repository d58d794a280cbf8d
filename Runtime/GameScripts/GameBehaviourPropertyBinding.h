// Lets animation curves switch script components on and off: the "m_Enabled" value of a
// script component (1 enabled, 0 disabled) as a bool the animation system binds under its
// handler index 24. Registered with the animation module when that is present.
#pragma once

#include "Runtime/Math/AnimationBinding.h"

class GameBehaviourPropertyBinding : public FloatAnimationBinding
{
public:
    static constexpr int32_t kBindingType = 24;

    float GetFloatValue(const BoundCurve& bound) const override;
    // Enabled for values further than 0.001 from zero.
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    int32_t BindValue(Object& target, const GenericBinding& binding, BoundCurve& outBound) const override;

    // Once, when the animation module exists; Unregister frees it.
    static void Register();
    static void Unregister();
};

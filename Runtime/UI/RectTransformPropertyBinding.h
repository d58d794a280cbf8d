// The animation binding of rect transforms: the one property "m_LocalPosition.z", read from and
// written to the local position. It exists from the canvas module's start-up to its clean-up
// when the animation module is present, registered for ClassID 224 under custom binding type 28.
#pragma once

#include <cstdint>

#include "Runtime/Math/AnimationBinding.h"

class RectTransformPropertyBinding : public FloatAnimationBinding
{
public:
    enum : int32_t
    {
        kBindingType = 28,
    };

    float GetFloatValue(const BoundCurve& bound) const override;
    // A new z is stored without notification, then the rect transform re-lays out (awake mode 16).
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    // True for "m_LocalPosition.z" as a float curve (no object-reference curve).
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    // kBoundValueFloat for the property on a rect transform, else kUnboundValue.
    int32_t BindValue(Object& target, const GenericBinding& binding, BoundCurve& outBound) const override;
    core::string DescribeProperty(const GenericBinding&) const override;

    static void Register();
    static void Unregister();
};

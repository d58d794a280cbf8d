// The animation binding of lights: thirteen properties (colour channels, cookie size, halo
// switch, intensity, range, four shadow values, spot angle), each known by the CRC-32 of its
// path, read and written through the light's own setters. It exists from the light class's
// start-up to its clean-up when the animation module is present, registered for ClassID 108
// under custom binding type 25.
#pragma once

#include <cstdint>

#include "Runtime/Math/AnimationBinding.h"

class LightPropertyBinding : public FloatAnimationBinding
{
public:
    enum : int32_t
    {
        kBindingType = 25,
        kPropertyCount = 13,
    };

    LightPropertyBinding();

    float GetFloatValue(const BoundCurve& bound) const override;
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    // Stores the path's hash; true when it names one of the thirteen properties.
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    // The property's value type (kBoundValueFloat or kBoundValueBool), or kUnboundValue for an
    // object-reference binding, an unknown hash or a target that is no light.
    int32_t BindValue(Object& target, const GenericBinding& binding, BoundCurve& outBound) const override;

    // The table index of a hash, or -1.
    int32_t FindProperty(uint32_t hash) const;
    uint32_t GetPropertyHash(int32_t index) const { return m_Hashes[index]; }

    // With the animation module: makes the binding and registers it through the module.
    static void Register();
    static void Unregister();
    // Null without the module.
    static LightPropertyBinding* Get();

private:
    uint32_t m_Hashes[kPropertyCount];
};

// The animation binding of skinned meshes' blend-shape weights: an attribute "blendShape.<name>"
// is known by the CRC-32 of the channel name, binds to the renderer's mesh channel of that hash
// and reads and writes the renderer's weight of that channel. It exists from the skinned
// renderer class's start-up to its clean-up when the animation module is present, registered
// for ClassID 137 under custom binding type 20.
#pragma once

#include <cstdint>

#include "Runtime/Math/AnimationBinding.h"

class BlendShapePropertyBinding : public FloatAnimationBinding
{
public:
    enum : int32_t
    {
        kBindingType = 20,
    };

    float GetFloatValue(const BoundCurve& bound) const override;
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    // Refuses reference curves and attributes without the "blendShape." prefix.
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    // kBoundValueFloat with the channel index stored, or kUnboundValue when the target is no
    // skinned renderer or its mesh has no channel of that name.
    int32_t BindValue(Object& target, const GenericBinding& binding, BoundCurve& outBound) const override;

    // "m_BlendShapeWeights.Array.data[i]" of a skinned renderer whose mesh has channel i as
    // "blendShape.<name>"; empty otherwise.
    static core::string PathToAttribute(Object& target, const core::string& path);
    static core::string AttributeToPath(int32_t channelIndex);

    // With the animation module: makes the binding and registers it through the module.
    static void Register();
    static void Unregister();
    // Null without the module.
    static BlendShapePropertyBinding* Get();
};

// The animation binding through which reference curves swap a sprite renderer's sprite
// ("m_Sprite"). It exists from the sprite renderer class's start-up to its clean-up when the
// animation module is present, registered for ClassID 212 under custom binding type 23.
#pragma once

#include <cstdint>

#include "Runtime/Math/AnimationBinding.h"

class SpriteRendererAnimationBinding : public IAnimationBinding
{
public:
    enum : int32_t
    {
        kBindingType = 23,
    };

    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    // SpriteRenderer::SetSprite with the value.
    void SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const override;
    int32_t GetPPtrValue(const BoundCurve& bound) const override;
    // Only "m_Sprite" on a reference curve (attribute 0).
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    // The Sprite ClassID for a sprite renderer target; kUnboundValue otherwise.
    int32_t BindValue(Object& target, const GenericBinding& binding, BoundCurve& outBound) const override;
};

void RegisterSpriteRendererAnimationBinding();
void UnregisterSpriteRendererAnimationBinding();
// Null without the animation module.
SpriteRendererAnimationBinding* GetSpriteRendererAnimationBinding();

/*
 * Connects the animation module to SpriteRenderer's sprite reference through one shared binding
 * object. GenerateBinding accepts the attribute, BindValue checks the target and stores it in the
 * bound curve, and the value calls then read or write instance IDs on that target. Registration
 * creates the object and unregistration destroys it, so the module must not use it afterwards.
 */
#include "Runtime/Camera/Renderers/SpriteRendererAnimationBinding.h"

#include "Runtime/Camera/Renderers/SpriteRenderer.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/ModuleInterfaces.h"

namespace spritebinding
{
SpriteRendererAnimationBinding* s_Binding = nullptr;

// Null for a null object or one of another class, which lets the callers pass targets unchecked.
SpriteRenderer* AsSpriteRenderer(Object* object)
{
    return object != nullptr && object->IsDerivedFromClassID(SpriteRenderer::kClassID) ? static_cast<SpriteRenderer*>(object) : nullptr;
}
} // namespace spritebinding

void SpriteRendererAnimationBinding::SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const
{
    if (SpriteRenderer* renderer = spritebinding::AsSpriteRenderer(bound.targetObject))
        renderer->SetSprite(instanceID);
}

int32_t SpriteRendererAnimationBinding::GetPPtrValue(const BoundCurve& bound) const
{
    const SpriteRenderer* renderer = spritebinding::AsSpriteRenderer(bound.targetObject);
    // 0 is also the ID of an empty sprite reference, so it does not tell the two cases apart.
    return renderer != nullptr ? renderer->GetSpriteID() : 0;
}

bool SpriteRendererAnimationBinding::GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const
{
    if (!isPPtrCurve || attribute != "m_Sprite")
        return false;
    outBinding.attribute = 0;
    return true;
}

int32_t SpriteRendererAnimationBinding::BindValue(Object& target, const GenericBinding&, BoundCurve& outBound) const
{
    if (spritebinding::AsSpriteRenderer(&target) == nullptr)
        return kUnboundValue;
    outBound.targetObject = &target;
    // The returned class ID tells the caller that the curve's values refer to sprites.
    return Sprite::kClassID;
}

void RegisterSpriteRendererAnimationBinding()
{
    IAnimation* module = GetKinetraAnimationModule();
    // A second call while the binding exists changes nothing.
    if (module == nullptr || spritebinding::s_Binding != nullptr)
        return;
    spritebinding::s_Binding = VORNA_NEW(SpriteRendererAnimationBinding, kMemAnimation)();
    module->RegisterBindingHandler(SpriteRenderer::kClassID, SpriteRendererAnimationBinding::kBindingType, spritebinding::s_Binding);
}

void UnregisterSpriteRendererAnimationBinding()
{
    SpriteRendererAnimationBinding* binding = spritebinding::s_Binding;
    if (binding == nullptr)
        return;
    // The module lets go of the binding before it is deleted. If the module is already gone, the
    // object is still freed.
    if (IAnimation* module = GetKinetraAnimationModule())
        module->UnregisterBindingHandler(SpriteRendererAnimationBinding::kBindingType, binding);
    // Clearing the pointer lets a later registration create a new binding.
    spritebinding::s_Binding = nullptr;
    VORNA_DELETE(binding, kMemAnimation);
}

SpriteRendererAnimationBinding* GetSpriteRendererAnimationBinding()
{
    return spritebinding::s_Binding;
}

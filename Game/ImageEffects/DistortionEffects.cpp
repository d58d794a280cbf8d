/*
 * Two camera effects that differ here only in their default radius and their menu entry. On each
 * frame they hand their settings, with the material from the shared base, to
 * DistortionEffectBase::ApplyDistortion, which sets the shader values and draws. Neither declares
 * a Start or OnDisable of its own, so the support check and the destruction of the material are
 * those of ImageEffectBase.
 */
#include "Game/ImageEffects/DistortionEffects.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"

namespace ImageEffects
{
void TwirlEffect::Construct()
{
    // The radius is a share of the width and of the height: on an image of 1000 × 500 pixels, 0.3
    // is 300 pixels across and 150 down.
    falloffRadius = VornaEngine::Vector2{0.3f, 0.3f};
    twistDegrees = 50.0f;
    centrePoint = VornaEngine::Vector2{0.5f, 0.5f};
}

void TwirlEffect::OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination)
{
    // The angle goes on in degrees; ApplyDistortion converts it.
    DistortionEffectBase::ApplyDistortion(GetEffectMaterial(), source, destination, twistDegrees, centrePoint, falloffRadius);
}

void VortexEffect::Construct()
{
    falloffRadius = VornaEngine::Vector2{0.4f, 0.4f};
    twistDegrees = 50.0f;
    centrePoint = VornaEngine::Vector2{0.5f, 0.5f};
}

void VortexEffect::OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination)
{
    DistortionEffectBase::ApplyDistortion(GetEffectMaterial(), source, destination, twistDegrees, centrePoint, falloffRadius);
}
} // namespace ImageEffects

VORNA_CLASS_BEGIN(ImageEffects::TwirlEffect, "ImageEffects", "TwirlEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Image Effects/Displacement/Twirl");
    VORNA_FIELD(falloffRadius).Public();
    VORNA_FIELD(twistDegrees).Public();
    VORNA_FIELD(centrePoint).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ImageEffects::VortexEffect, "ImageEffects", "VortexEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Image Effects/Displacement/Vortex");
    VORNA_FIELD(falloffRadius).Public();
    VORNA_FIELD(twistDegrees).Public();
    VORNA_FIELD(centrePoint).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END

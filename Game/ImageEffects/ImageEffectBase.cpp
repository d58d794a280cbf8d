/*
 * Decides at start whether an image effect can run, keeps its one material, and holds the drawing
 * code that the twirl and vortex share. A frame asks for the material through GetEffectMaterial,
 * which builds it by MaterialOnDemand if none is alive; OnDisable destroys it, so an effect
 * switched on again gets a new one. MaterialOnDemand and DestroyIfAlive are free functions, so
 * effects outside this base can use the same scheme.
 */
#include "Game/ImageEffects/ImageEffectBase.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/SystemInfo.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"

using gamerequire::Require;

namespace ImageEffects
{
void ImageEffectBase::Start()
{
    // The shader is tested for being there before it is asked whether it is supported; without the
    // early return a null reference would be used below.
    if (!VornaEngine::SystemInfo::GetSupportsImageEffects() || !VornaEngine::Object::OperatorBool(effectShader.Get()))
    {
        SetEnabled(false);
        return;
    }
    if (!effectShader->GetIsSupported())
        SetEnabled(false);
}

// A destroyed material counts as none, so callers need not clear the field after destroying it. A
// live one is returned as it is: the shader and flags passed then have no effect, even if the
// shader differs from the one it was built with.
VornaEngine::Material* MaterialOnDemand(Managed::Ref<VornaEngine::Material>& field, VornaEngine::Shader* shader, int32_t hideFlags)
{
    if (VornaEngine::Object::OperatorBool(field.Get()))
        return field.Get();
    // The field is written last, so it never holds a material without its shader and flags.
    Managed::Ref<VornaEngine::Material> material = Managed::New<VornaEngine::Material>();
    material->ConstructWithShader(shader);
    material->SetHideFlags(hideFlags);
    field = material;
    return material.Get();
}

// Null is accepted too, so a field can be passed whether or not it was ever filled.
void DestroyIfAlive(VornaEngine::Object* object)
{
    if (VornaEngine::Object::OperatorBool(object))
        VornaEngine::Object::DestroyImmediateDefault(object);
}

VornaEngine::Material* ImageEffectBase::GetEffectMaterial()
{
    return MaterialOnDemand(cachedMaterial, effectShader.Get(), kEffectMaterialHideFlags);
}

void ImageEffectBase::OnDisable()
{
    // The field keeps the destroyed material, which reads as none: the next frame makes another.
    DestroyIfAlive(cachedMaterial.Get());
}

void DistortionEffectBase::ApplyDistortion(VornaEngine::Material* material, VornaEngine::RenderTexture* source,
                                           VornaEngine::RenderTexture* destination, float angle, const VornaEngine::Vector2& center,
                                           const VornaEngine::Vector2& radius)
{
    // A negative texel height marks the flipped case. The turn is then reversed and the centre
    // mirrored in y: angle 50 with centre y 0.3 becomes -50 with 0.7.
    const bool upsideDown = Require(source).GetTexelSize().y < 0.0f;
    const float a = upsideDown ? -angle : angle;
    const float cy = upsideDown ? 1.0f - center.y : center.y;
    // A turn about z only, with no shift and unit scale; the centre is not part of the matrix and
    // goes to the shader in its own vector.
    const VornaEngine::Matrix4x4 rotation = VornaEngine::Matrix4x4::TRS(
        VornaEngine::Vector3::GetZero(), VornaEngine::Quaternion::EulerFromVector(VornaEngine::Vector3{0.0f, 0.0f, a}), VornaEngine::Vector3::GetOne());
    VornaEngine::Material& target = Require(material);
    target.SetMatrixByName(System::String::New(GameNames::ImageEffects::kRotationMatrix).Get(), rotation);
    target.SetVectorByName(System::String::New(GameNames::ImageEffects::kCenterRadius).Get(), VornaEngine::Vector4{center.x, cy, radius.x, radius.y});
    // The factor is π / 180: the rotation above takes degrees, while this value is in radians, so
    // 50 becomes about 0.873.
    target.SetFloatByName(System::String::New(GameNames::ImageEffects::kAngle).Get(), a * 0.017453292f);
    VornaEngine::Graphics::BlitWithMaterial(source, destination, material);
}

void DistortionEffectBase::BlitCopy(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination)
{
    VornaEngine::Graphics::Blit(source, destination);
}

void DistortionEffectBase::BlitMaterial(VornaEngine::Material* material, VornaEngine::RenderTexture* source,
                                        VornaEngine::RenderTexture* destination)
{
    VornaEngine::Graphics::BlitWithMaterial(source, destination, material);
}
} // namespace ImageEffects

VORNA_CLASS_BEGIN(ImageEffects::ImageEffectBase, "ImageEffects", "ImageEffectBase", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("");
    VORNA_FIELD(effectShader).Public();
    VORNA_FIELD(cachedMaterial);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnDisable);
    VORNA_NAMED_METHOD("get_effectMaterial", GetEffectMaterial);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ImageEffects::DistortionEffectBase, "ImageEffects", "DistortionEffectBase", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("");
    VORNA_METHOD(ApplyDistortion);
    VORNA_METHOD(BlitCopy).Attribute<System::ObsoleteAttribute>(GameNames::ImageEffects::kBlitCopyObsolete);
    VORNA_METHOD(BlitMaterial).Attribute<System::ObsoleteAttribute>(GameNames::ImageEffects::kBlitMaterialObsolete);
VORNA_CLASS_END

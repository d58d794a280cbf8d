/*
 * Decides whether an effect can draw its frame and supplies the materials for it. ReadyToDraw
 * calls the effect's PrepareResources, which is expected to call VerifySupport first and
 * EnsureMaterial for its shaders after that. The outcome travels in effectSupported:
 * DisableUnsupported clears it and switches the component off, while a missing shader only
 * switches the component off and shows as an empty material. ReadyToDraw tests both signs and
 * copies the source through when either is found.
 */
#include "Game/PostEffects/PostEffectBase.h"

#include <string>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/PostEffects/PostEffectHelper.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/SystemInfo.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Vector4.h"

using VornaEngine::Material;
using VornaEngine::Shader;

namespace PostEffects
{
namespace BaseTexts = GameNames::PostEffects;

namespace posteffectbase
{
std::string Described(VornaEngine::Object* object)
{
    return System::String::ToUTF8(VornaEngine::Object::Describe(object).Get());
}

void LogInfo(const std::string& text)
{
    VornaEngine::Debug::LogMessage(System::String::New(text.c_str()).Get());
}

void LogWarning(const std::string& text)
{
    VornaEngine::Debug::LogWarningMessage(System::String::New(text.c_str()).Get());
}

// A material is kept only while it still uses the shader asked for, so giving an effect another
// shader leads to a new material. The validity test comes first, so that a material failing it is
// not asked for its shader.
bool Keeps(Shader* shader, Material* material)
{
    return VornaEngine::Object::OperatorBool(material) && material->UsesShader(shader);
}

// Whether EnsureMaterial hands the material back as it is.
bool KeptByEnsure(Shader* shader, Material* material)
{
    return VornaEngine::Object::OperatorBool(shader) && shader->GetIsSupported() && Keeps(shader, material);
}

// Makes a new material on every call. Its flags keep it from being unloaded as unused, so the
// holder has to destroy it, as ScatterDepthOfFieldEffect does in OnDisable.
Managed::Ref<Material> HiddenMaterialOf(Shader* shader)
{
    Managed::Ref<Material> material = Managed::New<Material>();
    material->ConstructWithShader(shader);
    material->SetHideFlags(kPostEffectHideFlags);
    // A material that fails the engine's validity test is turned into an empty reference, which
    // ReadyToDraw takes as not ready.
    return VornaEngine::Object::OperatorBool(material.Get()) ? material : Managed::Ref<Material>();
}
} // namespace posteffectbase

void SetMaterialFloat(Material* material, const char* name, float value)
{
    gamerequire::Require(material).SetFloatByName(System::String::New(name).Get(), value);
}

void SetMaterialVector(Material* material, const char* name, const VornaEngine::Vector4& value)
{
    gamerequire::Require(material).SetVectorByName(System::String::New(name).Get(), value);
}

void SetMaterialTexture(Material* material, const char* name, VornaEngine::Texture* texture)
{
    gamerequire::Require(material).SetTextureByName(System::String::New(name).Get(), texture);
}

void ClearToOpaqueBlack(VornaEngine::RenderTexture* texture)
{
    // The texture stays the render target after the clear; the previous target is not put back.
    VornaEngine::Graphics::SetRenderTarget(texture);
    VornaEngine::GL::Internal_Clear(false, true, VornaEngine::Color{0.0f, 0.0f, 0.0f, 1.0f});
}

void PostEffectBase::Construct()
{
    hdrTexturesSupported = true;
    computeSupported = false;
    effectSupported = true;
}

void PostEffectBase::OnEnable()
{
    effectSupported = true;
}

void PostEffectBase::Start()
{
    // The answer can be dropped, because ReadyToDraw prepares again before a frame is drawn.
    PrepareResources();
}

bool PostEffectBase::PrepareResources()
{
    // Runs for an effect that brings no preparation of its own: it warns and returns the flag as
    // it stands, without testing the device.
    posteffectbase::LogWarning(BaseTexts::kNoOwnPreparationBefore + posteffectbase::Described(this) + BaseTexts::kNoOwnPreparationAfter);
    return effectSupported;
}

bool PostEffectBase::VerifySupport()
{
    return VerifySupport(false);
}

bool PostEffectBase::VerifySupport(bool needsDepth)
{
    using VornaEngine::SystemInfo;
    // Starting from true lets an effect recover from an earlier failure, but it also means that
    // whatever may clear the flag has to run after this call.
    effectSupported = true;
    // Missing half-float or compute support is only recorded, not treated as a failure, so that an
    // effect can choose a simpler path; the overload with needsHdr makes half floats a
    // requirement.
    hdrTexturesSupported = SystemInfo::SupportsRenderTextureFormat(kHalfFloatFormat);
    computeSupported = SystemInfo::GetGraphicsShaderLevel() >= kComputeShaderLevel && SystemInfo::GetSupportsComputeShaders();
    if (!SystemInfo::GetSupportsImageEffects() || !SystemInfo::GetSupportsRenderTextures())
    {
        DisableUnsupported();
        return false;
    }
    if (!needsDepth)
        return true;
    if (!SystemInfo::SupportsRenderTextureFormat(kDepthFormat))
    {
        DisableUnsupported();
        return false;
    }
    VornaEngine::Camera& camera = gamerequire::Require(GetComponent<VornaEngine::Camera>());
    // The bit is added to the mode already set, so what other effects asked of the same camera
    // stays: a mode of 2 becomes 3.
    camera.SetDepthTextureMode(camera.GetDepthTextureMode() | kCameraDepthBit);
    return true;
}

bool PostEffectBase::VerifySupport(bool needsDepth, bool needsHdr)
{
    // This call also refreshes hdrTexturesSupported, so it has to come before the test below.
    if (!VerifySupport(needsDepth))
        return false;
    if (needsHdr && !hdrTexturesSupported)
    {
        DisableUnsupported();
        return false;
    }
    return true;
}

bool PostEffectBase::HasComputeSupport()
{
    return computeSupported;
}

Managed::Ref<Material> PostEffectBase::EnsureMaterial(Shader* shader, Material* material)
{
    if (!VornaEngine::Object::OperatorBool(shader))
    {
        posteffectbase::LogInfo(BaseTexts::kNoShader + posteffectbase::Described(this));
        // Only the component goes off; a frame that meets the null material copies through.
        SetEnabled(false);
        return {};
    }
    const bool supported = shader->GetIsSupported();
    if (supported && posteffectbase::Keeps(shader, material))
        return material;
    // Goes further than the missing shader above: effectSupported is cleared too, so a
    // PrepareResources that returns the flag answers false.
    if (!supported)
    {
        DisableUnsupported();
        posteffectbase::LogInfo(BaseTexts::kUnsupportedShaderBefore + posteffectbase::Described(shader) + BaseTexts::kUnsupportedShaderMiddle +
                                posteffectbase::Described(this) + BaseTexts::kUnsupportedShaderAfter);
        return {};
    }
    return posteffectbase::HiddenMaterialOf(shader);
}

void PostEffectBase::KeepOrEnsureMaterial(Managed::Ref<Material>& field, Shader* shader, bool baseEnsures)
{
    // KeptByEnsure repeats the conditions under which EnsureMaterial returns its argument, so the
    // two have to change together. With baseEnsures false the virtual call is always made, since
    // an override may decide differently.
    if (baseEnsures && posteffectbase::KeptByEnsure(shader, field.Get()))
        return;
    field = EnsureMaterial(shader, field.Get());
}

Managed::Ref<Material> PostEffectBase::EnsureMaterialIfSupported(Shader* shader, Material* material)
{
    if (!VornaEngine::Object::OperatorBool(shader))
    {
        posteffectbase::LogInfo(BaseTexts::kNoShader + posteffectbase::Described(this));
        return {};
    }
    const bool supported = shader->GetIsSupported();
    if (supported && posteffectbase::Keeps(shader, material))
        return material;
    // Neither logged nor recorded in effectSupported: the caller learns of it from the empty
    // reference alone and can go on without this material.
    if (!supported)
        return {};
    return posteffectbase::HiddenMaterialOf(shader);
}

void PostEffectBase::ReportDisabled()
{
    posteffectbase::LogWarning(BaseTexts::kDisabledBefore + posteffectbase::Described(this) + BaseTexts::kDisabledAfter);
}

bool PostEffectBase::LogShaderCheck(Shader* shader)
{
    posteffectbase::LogInfo(BaseTexts::kShaderCheckBefore + posteffectbase::Described(shader) + BaseTexts::kShaderCheckMiddle +
                            posteffectbase::Described(this) + BaseTexts::kShaderCheckAfter);
    if (!gamerequire::Require(shader).GetIsSupported())
        DisableUnsupported();
    return false;
}

void PostEffectBase::DisableUnsupported()
{
    // Both steps are needed: switching the component off concerns later frames, while the cleared
    // flag makes the frame under way copy its image through.
    SetEnabled(false);
    effectSupported = false;
}

void PostEffectBase::DrawEdgeBorder(VornaEngine::RenderTexture* destination, Material* material)
{
    PostEffectHelper::DrawTargetBorder(destination, material);
}

void PostEffectBase::EffectHook() {}

bool PostEffectBase::DecideHdr(VornaEngine::RenderTexture& source, int32_t hdrMode)
{
    bool hdr = hdrMode == 1;
    // The format is tested first, so the camera is looked up only for a half-float source.
    if (hdrMode == 0)
        hdr = source.GetFormat() == kHalfFloatFormat && gamerequire::Require(GetComponent<VornaEngine::Camera>()).GetHdr();
    // Even mode 1 gives false without half-float textures. VerifySupport fills the field, so the
    // decision belongs after the preparation.
    return hdr && hdrTexturesSupported;
}

bool PostEffectBase::ReadyToDraw(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination,
                                 std::initializer_list<const Managed::Ref<Material>*> drawnWith)
{
    // Comes before the loop because the preparation is what fills the material fields. The list
    // holds pointers to those fields, so the loop sees the materials as they are afterwards.
    bool ready = PrepareResources();
    for (const Managed::Ref<Material>* material : drawnWith)
        ready = ready && VornaEngine::Object::OperatorBool(material->Get());
    // The copy is done here, so a caller that gets false only has to return; without it the
    // destination would not receive the image.
    if (!ready)
        VornaEngine::Graphics::Blit(source, destination);
    return ready;
}
} // namespace PostEffects

VORNA_CLASS_BEGIN(PostEffects::PostEffectBase, "PostEffects", "PostEffectBase", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("");
    VORNA_FIELD(hdrTexturesSupported);
    VORNA_FIELD(computeSupported);
    VORNA_FIELD(effectSupported);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(EnsureMaterial).Virtual();
    VORNA_METHOD(EnsureMaterialIfSupported).Virtual();
    VORNA_METHOD(OnEnable).Virtual();
    // Three overloads share this name, so each registration picks its own by the signature.
    VORNA_METHOD_OVERLOAD(VerifySupport, bool (Self::*)()).Virtual();
    VORNA_METHOD(PrepareResources).Virtual();
    VORNA_METHOD(Start).Virtual();
    VORNA_METHOD_OVERLOAD(VerifySupport, bool (Self::*)(bool)).Virtual();
    VORNA_METHOD_OVERLOAD(VerifySupport, bool (Self::*)(bool, bool)).Virtual();
    VORNA_METHOD(HasComputeSupport).Virtual();
    VORNA_METHOD(ReportDisabled).Virtual();
    VORNA_METHOD(LogShaderCheck).Virtual();
    VORNA_METHOD(DisableUnsupported).Virtual();
    VORNA_METHOD(DrawEdgeBorder).Virtual();
    VORNA_METHOD(EffectHook).Virtual();
VORNA_CLASS_END

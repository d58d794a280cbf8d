/*
 * Each effect's OnRenderImage asks the base class whether it may draw, copies its settings into a
 * material and issues the passes that end in destination. The fog needs one pass: FogCornerRays
 * supplies a matrix of rays and DrawFogQuad names a row for each screen corner, so the two must
 * agree on the row order. The shafts need several: a mask made from depth or with the help of a
 * drawn skybox, a chain of radial blurs that swaps two reduced textures, and a final blend.
 * Material values persist between blits, so they are set ahead of the pass they are meant for.
 */
#include "Game/PostEffects/FogAndSunShaftsEffects.h"

#include <algorithm>
#include <cmath>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/PostEffects/FrameTemporaries.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Vector4.h"

using VornaEngine::GL;
using VornaEngine::Graphics;
using VornaEngine::Material;
using VornaEngine::RenderTexture;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

namespace PostEffects
{
namespace fogandshafts
{
namespace Texts = GameNames::PostEffects;

// These are positions in the pass list of shaftsShader and must follow its order. A frame uses one
// of the two masks, 2 or 3, and one of the two blends, 0 or 4.
constexpr int32_t kScreenPass = 0;
constexpr int32_t kRadialBlurPass = 1;
constexpr int32_t kDepthMaskPass = 2;
constexpr int32_t kSkyboxMaskPass = 3;
constexpr int32_t kAddPass = 4;

Vector4 Row(const Vector3& v)
{
    return Vector4{v.x, v.y, v.z, 0.0f};
}
} // namespace fogandshafts

// The axes are expected to be of unit length and perpendicular, as a transform's are. The four
// corners then lie equally far from the camera, so the length found for the top left serves them
// all. nearPlane is a divisor and must not be zero.
VornaEngine::Matrix4x4 FogCornerRays(float nearPlane, float farPlane, float fieldOfView, float aspect, const Vector3& right, const Vector3& up,
                                     const Vector3& forward, float* rayLength)
{
    // The factor 0.017453292 is pi / 180. t is half the view's height at distance one; aspect
    // turns it into half the width.
    const float t = std::tan(fieldOfView * 0.5f * 0.017453292f);
    const Vector3 toRight = right * nearPlane * t * aspect;
    const Vector3 toTop = up * nearPlane * t;
    const Vector3 ahead = forward * nearPlane;
    Vector3 topLeft = ahead - toRight + toTop;
    // By similar triangles a ray to the far plane is far / near times as long as the one to the
    // near plane. With near 0.5, far 50, 60 degrees and aspect 4:3, t is 0.577, the near corner is
    // 0.694 away and scale is 69.4, more than 50 because the corner lies off the axis.
    const float scale = topLeft.GetMagnitude() * farPlane / nearPlane;
    topLeft = Vector3::NormalizeVector(topLeft) * scale;
    VornaEngine::Matrix4x4 corners = VornaEngine::Matrix4x4::GetIdentity();
    corners.SetRow(0, fogandshafts::Row(topLeft));
    corners.SetRow(1, fogandshafts::Row(Vector3::NormalizeVector(ahead + toRight + toTop) * scale));
    corners.SetRow(2, fogandshafts::Row(Vector3::NormalizeVector(ahead + toRight - toTop) * scale));
    corners.SetRow(3, fogandshafts::Row(Vector3::NormalizeVector(ahead - toRight - toTop) * scale));
    *rayLength = scale;
    return corners;
}

// The base runs first, then the defaults. The four camera values are placeholders that
// OnRenderImage overwrites before it uses them.
void GlobalFogEffect::Construct()
{
    PostEffectBase::Construct();
    fogMode = 0;
    cameraNear = 0.5f;
    cameraFar = 50.0f;
    cameraFieldOfView = 60.0f;
    cameraAspect = 1.333333f;
    startDistance = 200.0f;
    globalDensity = 1.0f;
    heightScale = 100.0f;
    height = 0.0f;
    fogColor = VornaEngine::Color{0.5f, 0.5f, 0.5f, 1.0f};
}

bool GlobalFogEffect::PrepareResources()
{
    VerifySupport(true);
    fogMaterial = EnsureMaterial(fogShader.Get(), fogMaterial.Get());
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

// The rays are rebuilt from the camera on every call, so a moved camera or a changed field of view
// takes effect in the same frame. fogMode goes unchecked to DrawFogQuad as the pass number and
// must therefore name a pass of fogShader.
void GlobalFogEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {&fogMaterial}))
        return;
    using namespace fogandshafts;
    VornaEngine::Camera& camera = gamerequire::Require(GetComponent<VornaEngine::Camera>());
    cameraNear = camera.GetNearClipPlane();
    cameraFar = camera.GetFarClipPlane();
    cameraFieldOfView = camera.GetFieldOfView();
    cameraAspect = camera.GetAspect();
    VornaEngine::Transform& view = gamerequire::Require(camera.GetTransform());
    float scale = 0.0f;
    const VornaEngine::Matrix4x4 corners =
        FogCornerRays(cameraNear, cameraFar, cameraFieldOfView, cameraAspect, view.GetRightAxis(), view.GetUpAxis(), view.GetForwardAxis(), &scale);
    Material* material = fogMaterial.Get();
    material->SetMatrixByName(System::String::New(Texts::kFrustumCorners).Get(), corners);
    SetMaterialVector(material, Texts::kCameraPosition, Row(view.GetPosition()));
    // The shader gets reciprocals in place of divisors, so startDistance and heightScale must not
    // be zero. The second component is measured from the corner ray's length, not from the far
    // distance.
    SetMaterialVector(material, Texts::kStartDistance, Vector4{1.0f / startDistance, scale - startDistance, 0.0f, 0.0f});
    SetMaterialVector(material, Texts::kFogHeight, Vector4{height, 1.0f / heightScale, 0.0f, 0.0f});
    // Scales the setting down to hundredths: a globalDensity of 1 reaches the shader as 0.01.
    SetMaterialFloat(material, Texts::kGlobalDensity, globalDensity * 0.01f);
    SetMaterialVector(material, Texts::kFogColor, VornaEngine::Color::ToVector4(fogColor));
    DrawFogQuad(source, destination, material, fogMode);
}

void GlobalFogEffect::DrawFogQuad(RenderTexture* source, RenderTexture* dest, Material* material, int32_t pass)
{
    // The quad goes to whichever target is active, so dest is made active before a vertex is sent.
    RenderTexture::SetActive(dest);
    Material& target = gamerequire::Require(material);
    target.SetTextureByName(System::String::New(GameNames::PostEffects::kMainTexture).Get(), source);
    // LoadOrtho maps the corners 0 to 1 onto the whole target; the push and pop keep that matrix
    // from leaking into later drawing.
    GL::PushMatrix();
    GL::LoadOrtho();
    // The pass is applied after the texture is set and before the vertices, since immediate
    // drawing uses the state applied at that moment.
    target.SetPass(pass);
    GL::BeginPrimitives(GL::kQuads);
    // A coordinate applies to the vertices sent after it, so it comes before its Vertex3. The
    // corners run bottom left, bottom right, top right, top left with z 3, 2, 1, 0; a changed row
    // order in FogCornerRays has to be repeated here.
    GL::MultiTexCoord2(0, 0.0f, 0.0f);
    GL::Vertex3(0.0f, 0.0f, 3.0f);
    GL::MultiTexCoord2(0, 1.0f, 0.0f);
    GL::Vertex3(1.0f, 0.0f, 2.0f);
    GL::MultiTexCoord2(0, 1.0f, 1.0f);
    GL::Vertex3(1.0f, 1.0f, 1.0f);
    GL::MultiTexCoord2(0, 0.0f, 1.0f);
    GL::Vertex3(0.0f, 1.0f, 0.0f);
    GL::End();
    GL::PopMatrix();
}

void SunShaftsEffect::Construct()
{
    PostEffectBase::Construct();
    resolution = 1;
    blendMode = 0;
    radialBlurIterations = 2;
    sunColor = VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    blurRadius = 2.5f;
    shaftIntensity = 1.15f;
    skyboxAlphaWeight = 0.75f;
    maxRadius = 0.75f;
    useDepthTexture = true;
}

bool SunShaftsEffect::PrepareResources()
{
    // The flag is passed on instead of true, because the skybox variant of the mask works without
    // the depth texture.
    VerifySupport(useDepthTexture);
    shaftsMaterial = EnsureMaterial(shaftsShader.Get(), shaftsMaterial.Get());
    clearMaterial = EnsureMaterial(clearShader.Get(), clearMaterial.Get());
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

// The chain is mask, border, blur, blend. The reduced textures belong to temporaries, which also
// returns the last one, still bound as the colour buffer for the final blit, when the method ends.
void SunShaftsEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {&shaftsMaterial, &clearMaterial}))
        return;
    using namespace fogandshafts;
    VornaEngine::Camera& camera = gamerequire::Require(GetComponent<VornaEngine::Camera>());
    // The bit is added with an or, so that textures requested by other effects on the camera stay
    // requested.
    if (useDepthTexture)
        camera.SetDepthTextureMode(camera.GetDepthTextureMode() | kCameraDepthBit);
    const int32_t divider = resolution == 2 ? 1 : (resolution == 1 ? 2 : 4);
    // Without a sun object the shafts start from the middle of the screen; z 0 passes the
    // behind-the-camera test below.
    Vector3 sun{0.5f, 0.5f, 0.0f};
    if (VornaEngine::Object::OperatorBool(sunTransform.Get()))
        sun = camera.WorldToViewportPoint(sunTransform->GetPosition());
    RenderTexture& image = gamerequire::Require(source);
    // Integer division drops the remainder: with resolution 1 an image of 1281 by 720 gives 640 by
    // 360.
    const int32_t w = image.GetWidth() / divider;
    const int32_t h = image.GetHeight() / divider;
    Material* material = shaftsMaterial.Get();
    FrameTemporaries temporaries;
    RenderTexture* b = temporaries.Take(w, h, kDefaultFrameFormat);
    SetMaterialVector(material, Texts::kBlurRadius4, Vector4{1.0f, 1.0f, 0.0f, 0.0f} * blurRadius);
    SetMaterialVector(material, Texts::kSunPosition, Vector4{sun.x, sun.y, sun.z, maxRadius});
    SetMaterialFloat(material, Texts::kNoSkyboxMask, 1.0f - skyboxAlphaWeight);
    if (!useDepthTexture)
    {
        // The skybox is drawn at full size from the same camera, so that it lines up with source
        // pixel by pixel in the mask pass.
        RenderTexture* sky = temporaries.Take(image.GetWidth(), image.GetHeight(), kDefaultFrameFormat);
        RenderTexture::SetActive(sky);
        GL::ClearWithSkybox(false, &camera);
        SetMaterialTexture(material, Texts::kSkybox, sky);
        Graphics::BlitWithMaterialPass(source, b, material, kSkyboxMaskPass);
        temporaries.Release(sky);
    }
    else
        Graphics::BlitWithMaterialPass(source, b, material, kDepthMaskPass);
    // The border has to be on the mask before the first blur, as the blurs spread whatever the
    // mask holds.
    DrawEdgeBorder(b, clearMaterial.Get());

    // The clamp is written back to the public field, so a setting outside 1 to 4 is itself
    // corrected. At least one round always runs.
    radialBlurIterations = std::clamp(radialBlurIterations, 1, 4);
    const float ofs = blurRadius * (1.0f / 768.0f);
    // Replaces the unscaled radius the mask pass was given with the small step for the first blur.
    SetMaterialVector(material, Texts::kBlurRadius4, Vector4{ofs, ofs, 0.0f, 0.0f});
    SetMaterialVector(material, Texts::kSunPosition, Vector4{sun.x, sun.y, sun.z, maxRadius});
    // Each round blurs b into a and a into a new b, with the radius for the next blur set after
    // each blit. With blurRadius 2.5 and two rounds the four radii are 0.0033, 0.0195, 0.0391 and
    // 0.0586. Giving one texture back before taking the next keeps at most two in use.
    for (int32_t i = 0; i < radialBlurIterations; ++i)
    {
        RenderTexture* a = temporaries.Take(w, h, kDefaultFrameFormat);
        Graphics::BlitWithMaterialPass(b, a, material, kRadialBlurPass);
        temporaries.Release(b);
        float r = float(2 * i + 1) * 6.0f * blurRadius / 768.0f;
        SetMaterialVector(material, Texts::kBlurRadius4, Vector4{r, r, 0.0f, 0.0f});
        b = temporaries.Take(w, h, kDefaultFrameFormat);
        Graphics::BlitWithMaterialPass(a, b, material, kRadialBlurPass);
        temporaries.Release(a);
        r = float(2 * i + 2) * 6.0f * blurRadius / 768.0f;
        SetMaterialVector(material, Texts::kBlurRadius4, Vector4{r, r, 0.0f, 0.0f});
    }
    // A sun behind the camera casts no shafts.
    const Vector4 colour = sun.z >= 0.0f ? VornaEngine::Color::ToVector4(sunColor) * shaftIntensity : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    // A black colour is used instead of an early return because the last blit is also what fills
    // destination.
    SetMaterialVector(material, Texts::kSunColor, colour);
    SetMaterialTexture(material, Texts::kColorBuffer, b);
    Graphics::BlitWithMaterialPass(source, destination, material, blendMode == 0 ? kScreenPass : kAddPass);
}
} // namespace PostEffects

// The fields without Public() are those the effect fills itself: the camera values in
// OnRenderImage and the material in PrepareResources.
VORNA_CLASS_BEGIN(PostEffects::GlobalFogEffect, "PostEffects", "GlobalFogEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kGlobalFogMenu);
    VORNA_FIELD(fogMode).Public();
    VORNA_FIELD(cameraNear);
    VORNA_FIELD(cameraFar);
    VORNA_FIELD(cameraFieldOfView);
    VORNA_FIELD(cameraAspect);
    VORNA_FIELD(startDistance).Public();
    VORNA_FIELD(globalDensity).Public();
    VORNA_FIELD(heightScale).Public();
    VORNA_FIELD(height).Public();
    VORNA_FIELD(fogColor).Public();
    VORNA_FIELD(fogShader).Public();
    VORNA_FIELD(fogMaterial);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnRenderImage);
    VORNA_METHOD(DrawFogQuad);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(PostEffects::SunShaftsEffect, "PostEffects", "SunShaftsEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kSunShaftsMenu);
    VORNA_FIELD(resolution).Public();
    VORNA_FIELD(blendMode).Public();
    VORNA_FIELD(sunTransform).Public();
    VORNA_FIELD(radialBlurIterations).Public();
    VORNA_FIELD(sunColor).Public();
    VORNA_FIELD(blurRadius).Public();
    VORNA_FIELD(shaftIntensity).Public();
    VORNA_FIELD(skyboxAlphaWeight).Public();
    VORNA_FIELD(maxRadius).Public();
    VORNA_FIELD(useDepthTexture).Public();
    VORNA_FIELD(shaftsShader).Public();
    VORNA_FIELD(shaftsMaterial);
    VORNA_FIELD(clearShader).Public();
    VORNA_FIELD(clearMaterial);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END

/*
 * Blurs the camera image by how far the view has moved since the remembered frame. OnRenderImage
 * computes the present view-projection, hands it to the material together with the remembered one,
 * fills a velocity texture, reduces that to tile maxima where the mode needs them, and draws the
 * source through the chosen filter. Mode 0 replaces the velocity pass by a single blur vector.
 * Remember copies the present matrix and axes into the previous fields, so it must run after
 * CalculateViewProjection and, within a frame, after the old values have been used.
 */
#include "Game/PostEffects/CameraMotionBlurEffect.h"

#include <algorithm>
#include <string>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/PostEffects/FrameTemporaries.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/SystemInfo.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector4.h"

using VornaEngine::Camera;
using VornaEngine::Graphics;
using VornaEngine::Material;
using VornaEngine::Matrix4x4;
using VornaEngine::RenderTexture;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

namespace PostEffects
{
namespace cameramotionblur
{
namespace Texts = GameNames::PostEffects;

constexpr int32_t kRGHalfFormat = 13;
constexpr int32_t kPointFilter = 0;
constexpr int32_t kBilinearFilter = 1;
constexpr int32_t kClampWrap = 1;
constexpr int32_t kClearNothing = 4;
constexpr int32_t kProxyHideFlags = 52;

// The values index the passes of blurMaterial's shader and must keep its order. The closing pass
// follows blurMode: 0 uses 6, 2 uses 4, 4 uses 7, and mode 1 uses 5.
enum Pass : int32_t
{
    kVelocityPass = 0,
    kShowVelocityPass = 1,
    kTileMaxPass = 2,
    kNeighbourMaxPass = 3,
    kReconstructPass = 4,
    kVelocityBlurPass = 5,
    kCameraBlurPass = 6,
    kAlternativeReconstructPass = 7,
};

// These index the passes of computeBlurMaterial's shader, a separate numbering: 0 is the tile
// maximum here but the velocity pass in the other enum, so each enum goes only with its own
// material.
enum ComputePass : int32_t
{
    kComputeTileMaxPass = 0,
    kComputeNeighbourMaxPass = 1,
    kComputeReconstructPass = 2,
};

void SetMatrix(Material& material, const char* name, const Matrix4x4& value)
{
    material.SetMatrixByName(System::String::New(name).Get(), value);
}

void SetFilter(VornaEngine::Texture* texture, int32_t mode)
{
    // The noise texture may be left unassigned, in which case there is no filter to set.
    if (VornaEngine::Object::OperatorBool(texture))
        texture->SetFilterMode(mode);
}

Matrix4x4 Zero()
{
    Matrix4x4 m;
    // All sixteen elements are written, so the result does not depend on what the matrix
    // constructor leaves behind.
    std::fill(m.Elements(), m.Elements() + 16, 0.0f);
    return m;
}
} // namespace cameramotionblur

void CameraMotionBlurEffect::Construct()
{
    PostEffectBase::Construct();
    blurMode = 2;
    preview = false;
    previewScale = Vector3{1.0f, 1.0f, 1.0f};
    movementScale = 0.0f;
    rotationScale = 1.0f;
    maxVelocity = 8.0f;
    minVelocity = 0.1f;
    velocityScale = 0.375f;
    softZDistance = 0.005f;
    velocityDownsample = 1;
    excludeLayers = 0;
    jitter = 0.05f;
    showVelocity = false;
    showVelocityScale = 1.0f;
    // The zero matrices are placeholders with no inverse. Start and OnRenderImage both call
    // CalculateViewProjection before the matrices are put to use.
    currentViewProjection = cameramotionblur::Zero();
    previousViewProjection = cameramotionblur::Zero();
    previousFrameCount = 0;
    wasActive = false;
    previousForward = Vector3{0.0f, 0.0f, 1.0f};
    previousRight = Vector3{1.0f, 0.0f, 0.0f};
    previousUp = Vector3{0.0f, 1.0f, 0.0f};
    previousPosition = Vector3{0.0f, 0.0f, 0.0f};
}

void CameraMotionBlurEffect::CalculateViewProjection()
{
    Camera& camera = gamerequire::Require(GetComponent<Camera>());
    const Matrix4x4 projection = VornaEngine::GL::GetGPUProjectionMatrix(camera.GetProjectionMatrix(), true);
    // The view matrix is applied first and the projection second, so the product takes world
    // positions to clip space.
    currentViewProjection = Matrix4x4::Multiply(projection, camera.GetWorldToCameraMatrix());
}

void CameraMotionBlurEffect::Start()
{
    PrepareResources();
    wasActive = gamerequire::Require(GetGameObject()).GetActiveInHierarchy();
    CalculateViewProjection();
    Remember();
    // Left false so that the first draw on an active object calls Remember once more. Previous and
    // present matrix are then equal, and that frame shows no movement left over from the time
    // since Start.
    wasActive = false;
}

void CameraMotionBlurEffect::OnEnable()
{
    Camera& camera = gamerequire::Require(GetComponent<Camera>());
    // The bit is added to the camera's mode, so depth textures requested by other effects stay on.
    camera.SetDepthTextureMode(camera.GetDepthTextureMode() | kCameraDepthBit);
}

void CameraMotionBlurEffect::OnDisable()
{
    // The references are cleared after the objects are destroyed, so a later enable starts without
    // them: PrepareResources sets up the materials again, and GetProxyCamera finds or creates the
    // proxy.
    for (Managed::Ref<Material>* material : {&blurMaterial, &computeBlurMaterial})
    {
        if (*material)
            VornaEngine::Object::DestroyImmediateDefault(material->Get());
        *material = nullptr;
    }
    if (proxyCamera)
        VornaEngine::Object::DestroyImmediateDefault(proxyCamera.Get());
    proxyCamera = nullptr;
}

bool CameraMotionBlurEffect::PrepareResources()
{
    VerifySupport(true, true);
    blurMaterial = EnsureMaterial(blurShader.Get(), blurMaterial.Get());
    // The second material is prepared only when mode 3 asks for it and the hardware supports it.
    // If it stays null, OnRenderImage falls back to the passes of mode 2.
    if (computeSupported && blurMode == 3)
        computeBlurMaterial = EnsureMaterial(computeBlurShader.Get(), computeBlurMaterial.Get());
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

// Takes the matrix from currentViewProjection as last calculated but reads the axes and position
// from the transform directly, so both should describe the same moment.
void CameraMotionBlurEffect::Remember()
{
    previousViewProjection = currentViewProjection;
    VornaEngine::Transform& transform = gamerequire::Require(GetTransform());
    previousForward = transform.GetForwardAxis();
    previousRight = transform.GetRightAxis();
    previousUp = transform.GetUpAxis();
    previousPosition = transform.GetPosition();
}

Managed::Ref<Camera> CameraMotionBlurEffect::GetProxyCamera()
{
    Camera& camera = gamerequire::Require(GetComponent<Camera>());
    if (!proxyCamera)
    {
        const std::string name = std::string(cameramotionblur::Texts::kProxyCameraPrefix) + System::String::ToUTF8(camera.GetName().Get()) +
                                 cameramotionblur::Texts::kProxyCameraSuffix;
        Managed::Ref<System::String> text = System::String::New(name.c_str());
        // The name contains the camera's own name, so each differently named camera gets its own
        // proxy, and an object already in the scene under that name is reused before a new one is
        // made.
        proxyCamera = VornaEngine::GameObject::Find(text.Get());
        if (!proxyCamera)
        {
            proxyCamera = Managed::New<VornaEngine::GameObject>();
            proxyCamera->ConstructNamed(text.Get());
            proxyCamera->AddComponentOfType<Camera>();
        }
    }
    VornaEngine::GameObject& proxy = *proxyCamera;
    proxy.SetHideFlags(cameramotionblur::kProxyHideFlags);
    VornaEngine::Transform& from = gamerequire::Require(GetTransform());
    VornaEngine::Transform& to = gamerequire::Require(proxy.GetTransform());
    // The pose is copied on every call, because the proxy is an object of its own and does not
    // follow the camera.
    to.SetPosition(from.GetPosition());
    to.SetRotation(from.GetRotation());
    to.SetLocalScale(from.GetLocalScale());
    Managed::Ref<Camera> proxyView = proxy.GetComponent<Camera>();
    Camera& view = gamerequire::Require(proxyView.Get());
    // The copy has to come first, since it would overwrite the settings below. The proxy stays
    // disabled so that it draws only when RenderExcludedLayers asks for it, and it clears nothing
    // because the velocity texture already holds the result of the velocity pass.
    view.CopyFrom(&camera);
    view.SetEnabled(false);
    view.SetDepthTextureMode(0);
    view.SetClearFlags(cameramotionblur::kClearNothing);
    return proxyView;
}

void CameraMotionBlurEffect::StartFrame()
{
    // Moves the remembered position three quarters of the way to the present one, so only about a
    // quarter of the travel enters the blur vector of mode 0.
    previousPosition = Vector3::Slerp(previousPosition, gamerequire::Require(GetTransform()).GetPosition(), 0.75f);
}

int32_t CameraMotionBlurEffect::DivRoundUp(int32_t x, int32_t d)
{
    // Rounds up so that a partly filled last tile is still covered: 1001 texels in tiles of 8 give
    // 1008 / 8 = 126, where plain division gives 125. d must be at least 1.
    return (x + d - 1) / d;
}

// Turns are measured as a share of the field of view and scaled by three quarters of the image
// width. x takes the turn of the up axis, y and z share the turn of the forward axis, and w takes
// the travel along the view.
Vector4 CameraMotionBlurEffect::CameraBlurVector(Camera& camera, int32_t width)
{
    const float fov = camera.GetFieldOfView();
    // Preview ignores the real movement and builds the vector from previewScale: with all three at
    // 1 and a field of view of 60, the result is (30, 30, 0, 30).
    if (preview)
        return Vector4{previewScale.y, previewScale.x, 0.0f, previewScale.z} * 0.5f * fov;
    VornaEngine::Transform& transform = gamerequire::Require(GetTransform());
    const Vector3 up = transform.GetUpAxis();
    const Vector3 forward = transform.GetForwardAxis();
    // Is 1 for a level camera, so the whole forward turn goes into y and none into z; as the
    // camera tilts, the share moves over to z. A level camera whose forward turn is a tenth of the
    // field of view gets 0.1 * 1440 = 144 in y at a width of 1920.
    const float upDotY = Vector3::Dot(up, Vector3::GetUp());
    const Vector3 d = previousPosition - transform.GetPosition();
    const float turnUp = Vector3::AngleBetween(up, previousUp) / fov;
    const float turnForward = Vector3::AngleBetween(forward, previousForward) / fov;
    const float span = float(width) * 0.75f;
    Vector4 blur{rotationScale * turnUp * span, upDotY * rotationScale * turnForward * span, (1.0f - upDotY) * rotationScale * turnForward * span, 0.0f};
    // Travel is added only when the camera has moved and movementScale is above zero, which it is
    // not by default.
    if (d.GetMagnitude() > VornaEngine::Mathf::Epsilon && movementScale > VornaEngine::Mathf::Epsilon)
    {
        const float travel = float(width) * 0.5f;
        // d points from the present position back to the remembered one, so forward travel gives a
        // negative w: one unit left in d at scale 1 and width 1920 gives -960.
        blur.w = movementScale * Vector3::Dot(forward, d) * travel;
        blur.x += movementScale * Vector3::Dot(up, d) * travel;
        blur.y += movementScale * Vector3::Dot(transform.GetRightAxis(), d) * travel;
    }
    return blur;
}

// Without a supported replacement shader the velocity texture keeps what the velocity pass wrote,
// and the excluded layers blur like the rest.
void CameraMotionBlurEffect::RenderExcludedLayers(RenderTexture* velocity)
{
    Managed::Ref<Camera> proxy = GetProxyCamera();
    if (!VornaEngine::Object::OperatorBool(proxy.Get()) || !VornaEngine::Object::OperatorBool(excludeShader.Get()) || !excludeShader->GetIsSupported())
        return;
    // Target and culling mask are set after GetProxyCamera, whose CopyFrom would otherwise replace
    // them with the main camera's.
    proxy->SetTargetTexture(velocity);
    proxy->SetCullingMask(excludeLayers);
    proxy->RenderWithShader(excludeShader.Get(), System::String::New("").Get());
}

void CameraMotionBlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    namespace Texts = cameramotionblur::Texts;
    using namespace cameramotionblur;
    if (!ReadyToDraw(source, destination, {&blurMaterial}))
        return;
    // Must come before CameraBlurVector, which reads the previousPosition that StartFrame shifts.
    if (blurMode == 0)
        StartFrame();
    RenderTexture& image = gamerequire::Require(source);
    Camera& camera = gamerequire::Require(GetComponent<Camera>());
    // Velocity has two components, so the two-channel half-float format is enough where the
    // hardware offers it.
    const int32_t format = VornaEngine::SystemInfo::SupportsRenderTextureFormat(kRGHalfFormat) ? kRGHalfFormat : kHalfFloatFormat;
    FrameTemporaries temporaries;
    RenderTexture* velocity =
        temporaries.Take(DivRoundUp(image.GetWidth(), velocityDownsample), DivRoundUp(image.GetHeight(), velocityDownsample), format);

    // The limits are written back to the public field. A value of 50 drops to 10 in mode 2 and is
    // still 10 after a switch to mode 3, which has no upper limit of its own.
    maxVelocity = std::max(2.0f, maxVelocity);
    // Mode 3 without its material falls back to the passes of mode 2.
    const bool fallback = blurMode == 3 && !computeBlurMaterial;
    if (fallback || blurMode == 4 || blurMode == 2)
        maxVelocity = std::min(maxVelocity, float(s_MaxTileRadius));
    const int32_t m = int32_t(maxVelocity);
    const int32_t tileWidth = DivRoundUp(velocity->GetWidth(), m);
    const int32_t tileHeight = DivRoundUp(velocity->GetHeight(), m);
    // The tile size that really results, which can be smaller than m after rounding up: 1001
    // texels over 126 tiles give 7, not 8. The shaders receive this value as maximum velocity and
    // radius, so that they agree with the textures.
    const int32_t ratio = velocity->GetWidth() / tileWidth;
    RenderTexture* tileMax = temporaries.Take(tileWidth, tileHeight, format);
    RenderTexture* neighbourMax = temporaries.Take(tileWidth, tileHeight, format);
    for (RenderTexture* each : {velocity, tileMax, neighbourMax})
        each->SetFilterMode(kPointFilter);
    SetFilter(noiseTexture.Get(), kPointFilter);
    for (RenderTexture* each : {source, velocity, neighbourMax, tileMax})
        each->SetWrapMode(kClampWrap);

    CalculateViewProjection();
    VornaEngine::GameObject& object = gamerequire::Require(GetGameObject());
    // Until the first draw has set wasActive, the previous fields may describe an older view.
    // Remembering the present one here makes this frame start without blur.
    if (object.GetActiveInHierarchy() && !wasActive)
        Remember();
    wasActive = object.GetActiveInHierarchy();

    Material& blur = *blurMaterial;
    const Matrix4x4 inverse = Matrix4x4::InverseOf(currentViewProjection);
    SetMatrix(blur, Texts::kInvViewProjection, inverse);
    SetMatrix(blur, Texts::kPrevViewProjection, previousViewProjection);
    // The inverse leads from present clip space back to the world and the remembered matrix on to
    // the earlier clip space, so the shader can find a pixel's old place with one product.
    SetMatrix(blur, Texts::kToPrevViewProjection, Matrix4x4::Multiply(previousViewProjection, inverse));
    SetMaterialFloat(&blur, Texts::kMaxVelocity, float(ratio));
    SetMaterialFloat(&blur, Texts::kMaxRadius, float(ratio));
    SetMaterialFloat(&blur, Texts::kMinVelocity, minVelocity);
    SetMaterialFloat(&blur, Texts::kVelocityScale, velocityScale);
    SetMaterialFloat(&blur, Texts::kJitter, jitter);
    SetMaterialTexture(&blur, Texts::kNoiseTexture, noiseTexture.Get());
    SetMaterialTexture(&blur, Texts::kVelocityTexture, velocity);
    SetMaterialTexture(&blur, Texts::kNeighbourMaxTexture, neighbourMax);
    SetMaterialTexture(&blur, Texts::kTileMaxTexture, tileMax);
    if (preview)
    {
        const Matrix4x4 view = camera.GetWorldToCameraMatrix();
        // Preview pretends that the view was shifted by a third of previewScale. The offset stands
        // between projection and view, so it acts along the camera's axes, and the matrices
        // uploaded above are replaced.
        const Matrix4x4 offset = Matrix4x4::TRS(previewScale * 0.3333f, VornaEngine::Quaternion::GetIdentity(), Vector3{1.0f, 1.0f, 1.0f});
        const Matrix4x4 projection = VornaEngine::GL::GetGPUProjectionMatrix(camera.GetProjectionMatrix(), true);
        previousViewProjection = Matrix4x4::Multiply(Matrix4x4::Multiply(projection, offset), view);
        SetMatrix(blur, Texts::kPrevViewProjection, previousViewProjection);
        SetMatrix(blur, Texts::kToPrevViewProjection, Matrix4x4::Multiply(previousViewProjection, inverse));
    }

    if (blurMode != 0)
    {
        Graphics::BlitWithMaterialPass(source, velocity, &blur, kVelocityPass);
        // Must follow the velocity pass, since the proxy draws over its result without clearing.
        if (excludeLayers != 0)
            RenderExcludedLayers(velocity);
    }
    else
    {
        SetMaterialVector(&blur, Texts::kCameraBlurVector, CameraBlurVector(camera, image.GetWidth()));
    }

    // The remembered frame is the one just drawn, once per engine frame.
    if (!preview && VornaEngine::Time::GetFrameCount() != previousFrameCount)
    {
        previousFrameCount = VornaEngine::Time::GetFrameCount();
        // Runs only after the previous matrix and axes have gone into the material; earlier,
        // present and previous would be equal and the blur would vanish. A second draw within the
        // same engine frame keeps comparing with the same remembered view.
        Remember();
    }
    image.SetFilterMode(kBilinearFilter);

    // Keeps the distance given to the shaders above zero: the default 0.005 passes unchanged,
    // while 0 becomes 0.00025.
    const float softZ = std::max(0.00025f, softZDistance);
    if (showVelocity)
    {
        // This display takes precedence over every filter, so the blurred image is not drawn while
        // it is on.
        SetMaterialFloat(&blur, Texts::kVelocityDisplayScale, showVelocityScale);
        Graphics::BlitWithMaterialPass(velocity, destination, &blur, kShowVelocityPass);
    }
    else if (blurMode == 3 && !fallback)
    {
        // The values set on the other material do not reach this one, so everything its passes
        // read is uploaded again.
        Material& compute = *computeBlurMaterial;
        SetMaterialFloat(&compute, Texts::kMinVelocity, minVelocity);
        SetMaterialFloat(&compute, Texts::kVelocityScale, velocityScale);
        SetMaterialFloat(&compute, Texts::kJitter, jitter);
        SetMaterialTexture(&compute, Texts::kNoiseTexture, noiseTexture.Get());
        SetMaterialTexture(&compute, Texts::kVelocityTexture, velocity);
        SetMaterialTexture(&compute, Texts::kNeighbourMaxTexture, neighbourMax);
        SetMaterialFloat(&compute, Texts::kSoftZDistance, softZ);
        SetMaterialFloat(&compute, Texts::kMaxRadius, float(ratio));
        Graphics::BlitWithMaterialPass(velocity, tileMax, &compute, kComputeTileMaxPass);
        Graphics::BlitWithMaterialPass(tileMax, neighbourMax, &compute, kComputeNeighbourMaxPass);
        Graphics::BlitWithMaterialPass(source, destination, &compute, kComputeReconstructPass);
    }
    else if (blurMode == 2 || blurMode == 4 || fallback)
    {
        SetMaterialFloat(&blur, Texts::kSoftZDistance, softZ);
        // The order is fixed: the tile maxima come from the velocity, the neighbourhood maxima
        // from the tiles, and the last pass samples the finished textures through the material.
        Graphics::BlitWithMaterialPass(velocity, tileMax, &blur, kTileMaxPass);
        Graphics::BlitWithMaterialPass(tileMax, neighbourMax, &blur, kNeighbourMaxPass);
        Graphics::BlitWithMaterialPass(source, destination, &blur, blurMode == 4 ? kAlternativeReconstructPass : kReconstructPass);
    }
    else if (blurMode == 0)
    {
        Graphics::BlitWithMaterialPass(source, destination, &blur, kCameraBlurPass);
    }
    else
    {
        Graphics::BlitWithMaterialPass(source, destination, &blur, kVelocityBlurPass);
    }
    // The material refers to these textures until the last blit is done, so they are given back
    // only here.
    temporaries.Release(velocity);
    temporaries.Release(tileMax);
    temporaries.Release(neighbourMax);
}
} // namespace PostEffects

VORNA_CLASS_BEGIN(PostEffects::CameraMotionBlurEffect, "PostEffects", "CameraMotionBlurEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kCameraMotionBlurMenu);
    VORNA_FIELD(blurMode).Public();
    VORNA_FIELD(preview).Public();
    VORNA_FIELD(previewScale).Public();
    VORNA_FIELD(movementScale).Public();
    VORNA_FIELD(rotationScale).Public();
    VORNA_FIELD(maxVelocity).Public();
    VORNA_FIELD(minVelocity).Public();
    VORNA_FIELD(velocityScale).Public();
    VORNA_FIELD(softZDistance).Public();
    VORNA_FIELD(velocityDownsample).Public();
    VORNA_FIELD(excludeLayers).Public();
    // Not public, like the two materials and the remembered state below: the class creates and
    // maintains these itself.
    VORNA_FIELD(proxyCamera);
    VORNA_FIELD(blurShader).Public();
    VORNA_FIELD(computeBlurShader).Public();
    VORNA_FIELD(excludeShader).Public();
    VORNA_FIELD(blurMaterial);
    VORNA_FIELD(computeBlurMaterial);
    VORNA_FIELD(noiseTexture).Public();
    VORNA_FIELD(jitter).Public();
    VORNA_FIELD(showVelocity).Public();
    VORNA_FIELD(showVelocityScale).Public();
    VORNA_FIELD(currentViewProjection);
    VORNA_FIELD(previousViewProjection);
    VORNA_FIELD(previousFrameCount);
    VORNA_FIELD(wasActive);
    VORNA_FIELD(previousForward);
    VORNA_FIELD(previousRight);
    VORNA_FIELD(previousUp);
    VORNA_FIELD(previousPosition);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(CalculateViewProjection);
    VORNA_METHOD(Start).Override();
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnRenderImage);
    VORNA_METHOD(Remember);
    VORNA_METHOD(GetProxyCamera);
    VORNA_METHOD(StartFrame);
    VORNA_METHOD(DivRoundUp);
VORNA_CLASS_END

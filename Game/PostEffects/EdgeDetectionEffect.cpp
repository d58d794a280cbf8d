/*
 * Finds edges with a single material pass chosen by mode, which also decides which depth texture
 * the camera has to provide. OnEnable requests that texture, and PrepareResources requests it
 * again when mode no longer equals lastMode, so a change made while running takes effect.
 * OnRenderImage then copies the settings into the material and draws.
 */
#include "Game/PostEffects/EdgeDetectionEffect.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"

using VornaEngine::RenderTexture;

namespace PostEffects
{
namespace edgedetection
{
namespace Texts = GameNames::PostEffects;

// A bit to be combined with the camera's other depth bits: a mode of 1 joined with it becomes 3.
constexpr int32_t kDepthNormalsBit = 2;

// Modes 0 and 1 read the depth-and-normals texture, 2 and 3 the depth; the colour mode none.
int32_t CameraTextureBitOf(int32_t mode)
{
    if (mode == 0 || mode == 1)
        return kDepthNormalsBit;
    if (mode == 2 || mode == 3)
        return kCameraDepthBit;
    // Zero adds no bit, so the camera's current mode passes through unchanged.
    return 0;
}
} // namespace edgedetection

void EdgeDetectionEffect::Construct()
{
    PostEffectBase::Construct();
    mode = 3;
    depthSensitivity = 1.0f;
    normalsSensitivity = 1.0f;
    edgeThreshold = 0.2f;
    edgeExponent = 1.0f;
    sampleDistance = 1.0f;
    edgesOnly = 0.0f;
    edgesOnlyBackground = VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    // Equal to the default mode, so a newly constructed effect does not count as changed.
    lastMode = 3;
}

bool EdgeDetectionEffect::PrepareResources()
{
    VerifySupport(true);
    edgeMaterial = EnsureMaterial(edgeShader.Get(), edgeMaterial.Get());
    // lastMode is updated right after this test, so one change of mode leads to one request, not
    // one at each call.
    if (mode != lastMode)
        ApplyCameraDepthMode();
    lastMode = mode;
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

void EdgeDetectionEffect::Start()
{
    // Takes over a mode set since construction, so the next PrepareResources does not mistake it
    // for a change.
    lastMode = mode;
}

void EdgeDetectionEffect::OnEnable()
{
    ApplyCameraDepthMode();
}

// Bits are added and not removed: after a switch from mode 3 to mode 0 the camera goes on
// rendering plain depth beside depth-and-normals. This keeps textures that other effects on the
// camera may need.
void EdgeDetectionEffect::ApplyCameraDepthMode()
{
    VornaEngine::Camera& camera = gamerequire::Require(GetComponent<VornaEngine::Camera>());
    camera.SetDepthTextureMode(camera.GetDepthTextureMode() | edgedetection::CameraTextureBitOf(mode));
}

void EdgeDetectionEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {&edgeMaterial}))
        return;
    VornaEngine::Material* material = edgeMaterial.Get();
    // The normals sensitivity fills both the second and the fourth component, while the third
    // stays fixed at 1.
    SetMaterialVector(material, edgedetection::Texts::kSensitivity, VornaEngine::Vector4{depthSensitivity, normalsSensitivity, 1.0f, normalsSensitivity});
    SetMaterialFloat(material, edgedetection::Texts::kEdgesOnly, edgesOnly);
    SetMaterialFloat(material, edgedetection::Texts::kSampleDistance, sampleDistance);
    SetMaterialVector(material, edgedetection::Texts::kBackgroundColor, VornaEngine::Color::ToVector4(edgesOnlyBackground));
    SetMaterialFloat(material, edgedetection::Texts::kExponent, edgeExponent);
    SetMaterialFloat(material, edgedetection::Texts::kThreshold, edgeThreshold);
    // The mode is used directly as the pass index, so its numbering must match both the shader's
    // pass order and CameraTextureBitOf.
    VornaEngine::Graphics::BlitWithMaterialPass(source, destination, material, mode);
}
} // namespace PostEffects

VORNA_CLASS_BEGIN(PostEffects::EdgeDetectionEffect, "PostEffects", "EdgeDetectionEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kEdgeDetectionMenu);
    VORNA_FIELD(mode).Public();
    VORNA_FIELD(depthSensitivity).Public();
    VORNA_FIELD(normalsSensitivity).Public();
    VORNA_FIELD(edgeThreshold).Public();
    VORNA_FIELD(edgeExponent).Public();
    VORNA_FIELD(sampleDistance).Public();
    VORNA_FIELD(edgesOnly).Public();
    VORNA_FIELD(edgesOnlyBackground).Public();
    VORNA_FIELD(edgeShader).Public();
    VORNA_FIELD(edgeMaterial);
    // Registered without Public, like the material: both are working state that PrepareResources
    // maintains, unlike the settings above.
    VORNA_FIELD(lastMode);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(Start).Override();
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(ApplyCameraDepthMode).Virtual();
    VORNA_METHOD(OnRenderImage).Attribute<VornaEngine::ImageEffectOpaque>();
VORNA_CLASS_END

// What a probe refresh renders: the six faces of a cube probe from its position, or a card
// probe's planar view, with the hidden capture camera set to the probe's capture settings.
#include "Runtime/Camera/Cameras/Probes/ReflectionProbes.h"

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Transform/Transform.h"

namespace reflectionprobecapture
{
constexpr uint32_t kHideFlags = 61;
constexpr uint32_t kStandaloneRenderOptions = 4;

// The quality level's shadow distance is the probe's while the capture runs.
class ScopedShadowDistance
{
public:
    // Keeps the current level's distance in m_Saved before replacing it. Without quality settings
    // m_Quality stays null, and neither constructor nor destructor changes anything.
    explicit ScopedShadowDistance(float distance)
    {
        m_Quality = GetQualitySettingsUnchecked();
        if (m_Quality == nullptr)
            return;
        m_Saved = m_Quality->GetCurrent().shadowDistance;
        m_Quality->SetShadowDistance(distance);
    }
    ~ScopedShadowDistance()
    {
        if (m_Quality != nullptr)
            m_Quality->SetShadowDistance(m_Saved);
    }

private:
    QualitySettings* m_Quality = nullptr;
    float m_Saved = 0.0f;
};

struct ScopedCaptureDepth
{
    // A counter rather than a flag, so the depth stays above zero until the outermost of nested
    // captures ends.
    ScopedCaptureDepth() { ++g_ReflectionProbeCaptureDepth; }
    ~ScopedCaptureDepth() { --g_ReflectionProbeCaptureDepth; }
};

// Near and far clip, clear flags, an opaque background and the culling mask.
void ApplyCaptureSettings(Camera& camera, const ReflectionProbe& probe)
{
    camera.SetNearClipPlane(probe.m_NearClip);
    camera.SetFarClipPlane(probe.m_FarClip);
    camera.SetClearFlags(uint32_t(probe.m_ClearFlags));
    // The default background has alpha 0, so the colour goes through its 8-bit form, where alpha
    // is forced to 255. The other channels keep only 8 bits of precision on the way.
    ColorRGBA32 background = ColorToRGBA32(probe.m_BackgroundColor);
    background.a = 255;
    camera.SetBackgroundColor(RGBA32ToColor(background));
    camera.SetCullingMask(probe.m_CullingMask);
}

void CaptureReflectionCubemap(ReflectionProbes& manager, ReflectionProbe& probe, RenderTexture& cube, uint32_t faceMask,
                              bool occlusionCulling)
{
    // The first argument is true only when all six faces are about to be redrawn. A refresh split
    // into single faces still needs the ones drawn in earlier frames.
    cube.DiscardContents(faceMask == kProbeAllFaces, true);
    Camera* camera = manager.GetCamera();
    if (camera == nullptr)
        return;
    Transform& cameraTransform = *camera->GetGameObject().QueryComponent<Transform>();
    // Card captures share this camera and leave it rotated and orthographic, so both settings are
    // reset before a cube is rendered.
    cameraTransform.SetRotation(Quaternionf::identity);
    camera->SetOrthographic(false);
    ScopedCaptureDepth depth;
    cameraTransform.SetPosition(probe.GetTransform().GetPosition());
    ScopedShadowDistance shadows(probe.m_ShadowDistance);
    ApplyCaptureSettings(*camera, probe);
    camera->SetAspect(1.0f);
    camera->SetOcclusionCulling(occlusionCulling);
    if (auto renderToCubemap = GetReflectionProbeCubeOperations().renderToCubemap)
        renderToCubemap(*camera, cube, faceMask);
}

void CaptureReflectionCard(ReflectionProbes& manager, ReflectionProbe& probe, RenderTexture& texture, bool occlusionCulling)
{
    const Transform& probeTransform = probe.GetTransform();
    const Matrix4x4f frame = probeTransform.GetLocalToWorldMatrixNoScale();
    const Vector3f scale = probeTransform.GetLossyScale();
    // The floor of 0.01 keeps the aspect division below defined and gives a flat or mirrored card
    // a positive size.
    const float sx = std::max(scale.x, 0.01f);
    const float sy = std::max(scale.y, 0.01f);
    Camera* camera = manager.GetCamera();
    if (camera == nullptr)
        return;
    Transform& cameraTransform = *camera->GetGameObject().QueryComponent<Transform>();
    // The camera stands one near-clip distance in front of the card on its Z axis and looks back
    // along that axis, which puts the near plane exactly on the card: with a near clip of 0.3,
    // position + 0.3 Z - 0.3 Z.
    cameraTransform.SetPosition(frame.GetPosition() + frame.GetAxisZ() * probe.m_NearClip);
    Quaternionf rotation;
    if (LookRotationToQuaternion(-frame.GetAxisZ(), -frame.GetAxisY(), &rotation))
        cameraTransform.SetRotation(rotation);
    ScopedShadowDistance shadows(probe.m_ShadowDistance);
    ApplyCaptureSettings(*camera, probe);
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    camera->SetOrthographic(true);
    // The orthographic size is half the view's height, so a card scaled (4, 2) is seen from -2 to
    // 2 vertically and, with aspect 2, from -4 to 4 horizontally.
    camera->SetOrthographicSize(sy);
    camera->SetAspect(sx / sy);
    camera->SetOcclusionCulling(occlusionCulling);
    camera->SetTargetTexture(texture.GetInstanceID());
    camera->StandaloneRender(kStandaloneRenderOptions, nullptr, 0);
}
} // namespace reflectionprobecapture

Camera* ReflectionProbes::GetCamera()
{
    using namespace reflectionprobecapture;
    // The camera is resolved from its instance ID on each call, so one that was destroyed in the
    // meantime is created again below.
    if (Camera* camera = PPtr<Camera>(m_Camera).Get())
        return camera;
    const char* const components[] = {"Camera", nullptr};
    GameObject* gameObject = CreateGameObjectWithHideFlags("Reflection Probes Camera", true, kHideFlags, components);
    Camera* camera = gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
    if (camera == nullptr)
        return nullptr;
    m_Camera = camera->GetInstanceID();
    // It renders only when a capture asks.
    camera->SetEnabled(false);
    return camera;
}

// Renders into the pair's capture texture; the convolution texture is left for the later stages.
// The face mask matters to cube probes alone, while a card draws its whole view whatever the mask
// says. Without a manager or a live texture nothing is rendered.
void ProbeTexturePair::Capture(ReflectionProbe& probe, uint32_t faceMask, bool occlusionCulling)
{
    using namespace reflectionprobecapture;
    ReflectionProbes* manager = GetReflectionProbes();
    RenderTexture* texture = captureTexture.Get();
    if (manager == nullptr || texture == nullptr)
        return;
    if (probe.m_Type == kReflectionProbeCard)
        CaptureReflectionCard(*manager, probe, *texture, occlusionCulling);
    else if (probe.m_Type == kReflectionProbeCube)
        CaptureReflectionCubemap(*manager, probe, *texture, faceMask, occlusionCulling);
}

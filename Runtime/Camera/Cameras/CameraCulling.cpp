// The camera's side of culling: the entry flags, the pass with its messages, the culling
// parameters from the camera's matrices and settings, and the finish that waits for the scene
// jobs and reports what the camera sees.
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RendererScene/IntermediateRendererList.h"

#include <cmath>

#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/Culling/CullingGroup.h"
#include "Runtime/Camera/Cameras/Culling/LODGroupManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

void Camera::Cull(CameraCullingResult& result)
{
    CullWithParameters(uint8_t(kCullShadowCasters | (m_OcclusionCulling ? kCullWithOcclusion : 0)), nullptr, -1, result);
}

void Camera::CustomCull(Shader* replacementShader, int32_t replacementTag, CameraCullingResult& result)
{
    // A tag means something only together with a shader, so without one it is forced to -1, the
    // value Reset also uses.
    CullWithParameters(uint8_t(kCullEvenIfDisabled | kCullShadowCasters | (m_OcclusionCulling ? kCullWithOcclusion : 0)), replacementShader,
                       replacementShader != nullptr ? replacementTag : -1, result);
}

// The result is created on first use and then reused by later calls. A pass that stops early after
// its reset leaves cullingDone false, and that is what the caller gets.
bool Camera::Cull()
{
    if (m_CullingResult == nullptr)
        m_CullingResult = VORNA_NEW(CameraCullingResult, kMemCulling)();
    Cull(*m_CullingResult);
    return m_CullingResult->cullingDone;
}

// Runs one whole pass: scripts first, then parameters, lights, scene parts, visible lists and LOD,
// and last the jobs in FinishCulling. Each stage reads what the earlier ones stored in the result,
// so the order matters.
void Camera::CullWithParameters(uint8_t flags, Shader* replacementShader, int32_t replacementTag, CameraCullingResult& result)
{
    if (m_IsCulling)
    {
        // The outer pass may be filling this very result: leave it alone.
        ErrorStringObject("Recursive culling with the same camera is not possible.", GetInstanceID());
        return;
    }
    // Resetting before the checks means a pass that stops early leaves an empty result, not the
    // previous pass's lists.
    result.Reset();
    if (!IsValidToRender())
        return;
    MessageData data;
    SendMessage(kOnPreCull, data);
    InvokeManagedCallback(kManagedCameraFireOnPreCull);
    // Tested after the pre-cull message and callback, so a script that enables or disables the
    // camera there affects this very pass.
    if (!((IsActive() && GetEnabled()) || (flags & kCullEvenIfDisabled) != 0))
        return;
    // No return may be added between here and the end without clearing the flag, or the camera
    // would refuse every later pass as recursive.
    m_IsCulling = true;

    RendererScene* scene = TryGetRendererScene();
    // There is no occlusion data to bind, so a request for it changes nothing.
    result.usesOcclusion = false;
    CalculateCullingParameters(result.parameters);
    result.parameters.occlusionData = nullptr;
    result.parameters.renderingPath = GetRenderingPath();
    result.parameters.cullShadowCasters = (flags & kCullShadowCasters) != 0;
    result.parameters.cullingEnabled = true;
    // The lights are culled once the parameters are filled, before the renderers.
    LightCullingInputs lightInputs;
    MakeLightCullingInputs(*this, result.parameters, lightInputs);
    if (result.parameters.cullShadowCasters)
    {
        PrepareShadowCullData(*this, replacementShader, replacementTag, result.parameters, result.shadowCullData);
        const ShadowCullData& shadow = result.shadowCullData;
        // One sphere from the shadow data serves both the light culling and the shadow range;
        // without shadow casters the inputs keep what MakeLightCullingInputs gave them.
        lightInputs.useCullSphere = lightInputs.shadowRangeUsesSphere = shadow.useCullSphere;
        lightInputs.cullSphereCenter = lightInputs.shadowRangeSphereCenter = shadow.cullSphereCenter;
        lightInputs.cullSphereRadius = lightInputs.shadowRangeSphereRadius = shadow.cullSphereRadius;
    }
    CullLights(lightInputs, result.activeLights);
    if (scene != nullptr)
    {
        // Both calls come before the node pointers and the count are read, so the part describes
        // the scene as it is after them.
        RendererScene::ForEachDirty(true);
        scene->PrepareForCulling();
        ScenePartList& dynamicPart = result.parameters.parts[kScenePartDynamic];
        dynamicPart.nodes = scene->GetFirstDynamicNode();
        dynamicPart.bounds = scene->GetFirstDynamicBounds();
        dynamicPart.count = uint32_t(scene->GetDynamicRendererCount());
    }
    // The frame's immediate draws: those for every camera, then this camera's own.
    const IntermediateRendererList& sceneDraws = GetSceneIntermediateRenderers();
    // The parts borrow the lists' arrays without copying them, so these lists must not change
    // until the culling jobs have finished.
    ScenePartList& secondary = result.parameters.parts[kScenePartSecondary];
    secondary.nodes = sceneDraws.GetNodes();
    secondary.bounds = sceneDraws.GetBounds();
    secondary.count = uint32_t(sceneDraws.GetCount());
    // Without a list of its own the camera's part keeps the default that Reset gave it.
    if (m_IntermediateRenderers != nullptr)
    {
        ScenePartList& own = result.parameters.parts[kScenePartCameraIntermediate];
        own.nodes = m_IntermediateRenderers->GetNodes();
        own.bounds = m_IntermediateRenderers->GetBounds();
        own.count = uint32_t(m_IntermediateRenderers->GetCount());
    }
    // Needs the final count of every part, since it sizes the index arrays from them; a part
    // filled in later would have no room for its results.
    result.PrepareVisibleLists();
    PrepareLODCulling(result);
    result.replacementShader = replacementShader;
    result.replacementTag = replacementTag;
    FinishCulling(result);
    result.cullingDone = true;
    m_IsCulling = false;
}

// Stores one selection per manager at the manager's own position in the list. A null manager keeps
// a default selection, so the positions after it do not shift.
void Camera::PrepareLODCulling(CameraCullingResult& result)
{
    dynamic_array<LODGroupManager*> managers(kMemTempAlloc);
    GetLODManagersForCamera(managers);
    const SceneCullingParameters& p = result.parameters;
    LODCameraParameters camera;
    camera.orthographic = p.lodOrthographic;
    camera.position = p.position;
    camera.fieldOfView = p.lodFieldOfView;
    camera.orthographicSize = p.lodOrthoSize;
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
    // Without a time manager the step is zero.
    const float timeStep = time != nullptr ? time->GetDeltaTime() : 0.0f;
    result.lodData.resize(managers.size(), LODSelection());
    for (size_t i = 0; i < managers.size(); ++i)
        if (managers[i] != nullptr)
            result.lodData[i] = managers[i]->UpdateCamera(camera, this, timeStep, GetPlatformSeconds());
    // This is a raw pointer into lodData, so the array must not be resized while the parameters
    // are in use.
    result.parameters.lodSelections = result.lodData.data();
    result.parameters.lodManagerCount = uint32_t(result.lodData.size());
}

// Starts the jobs, waits for each group just before its output is read, and then calls scripts and
// callbacks on this thread.
void Camera::FinishCulling(CameraCullingResult& result)
{
    ScheduleSceneCullingJobs(result.sceneCullingFence, result.output, result.parameters);
    // Scripts hear of their culling groups' changes while the scene jobs run.
    GetCullingGroupManager().CullAndSendEvents(result.parameters, GetInstanceID(), result.sceneCullingFence.GetFence());
    // Has to follow the scheduling above, because the partition jobs depend on the scene culling
    // fence.
    result.SchedulePartition();
    CullShadowCastersForCamera(result);
    // The visible counts copied on the next line are complete only once these jobs are done.
    JobFenceList::Sync(result.sceneCullingFence);
    CullingOutput sceneOutput = result.GetRendererSceneOutput();
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    registry.afterCameraCulling.Invoke(&sceneOutput, &result.parameters);
    // The partition's combine step fills willRenderRenderers and visibleByType, which the loops
    // below read.
    JobFence::Sync(result.partitionFence);

    RendererScene* scene = TryGetRendererScene();
    // The scene is locked for the whole message loop and unlocked straight after, so a return
    // added inside the loop would leave it locked.
    if (scene != nullptr)
        scene->LockForRendering(true);
    for (BaseRenderer* renderer : result.willRenderRenderers)
    {
        // Looks the object up by its ID; renderers with no live object, or whose object is not a
        // component, get no message.
        Object* object = Object::IDToPointer(renderer->GetRendererInstanceID());
        if (object != nullptr && object->IsDerivedFromClassID(Vorna::Component::kClassID))
        {
            MessageData data;
            static_cast<Vorna::Component*>(object)->SendMessage(kOnWillRenderObject, data);
        }
    }
    if (scene != nullptr)
        scene->LockForRendering(false);

    // The partition collects only types that had callbacks when it was scheduled, so the other
    // arrays are empty and are skipped.
    for (int32_t type = 0; type < kRendererTypeVisibleArrayCount; ++type)
    {
        dynamic_array<BaseRenderer*>& renderers = result.visibleByType[type];
        if (!renderers.empty())
            registry.rendererTypeVisible[type].Invoke(renderers.data(), int32_t(renderers.size()), this, GetWorldToCameraMatrix());
    }
}

// Planes face inwards: a point is inside where dot(normal, point) + distance is not negative.
// farPlaneBase is the offset which, added to a distance from the camera, gives the distance term
// of a far plane.
void Camera::CalculateFrustumPlanes(const Matrix4x4f& cullingMatrix, Plane planes[6], float& farPlaneBase, bool ignoreCustomView,
                                    float farDistance) const
{
    ExtractFrustumPlanes(cullingMatrix, planes);
    if (!m_ImplicitWorldToCamera && !ignoreCustomView)
    {
        // With a custom view the extracted planes stay, and the base is worked back from the far
        // one: 1010 with farDistance 1000 gives 10.
        farPlaneBase = planes[kFrustumPlaneFar].distance - farDistance;
        return;
    }
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    Vector3f forward(-cameraToWorld.Get(0, 2), -cameraToWorld.Get(1, 2), -cameraToWorld.Get(2, 2));
    const float length = Magnitude(forward);
    // The matrix may carry scale, so the axis is normalised; one too short to normalise becomes
    // zero instead of dividing by almost nothing.
    forward = length > 1e-5f ? forward / length : Vector3f::zero;
    const Vector3f position = GetPosition();
    const float along = Dot(position, forward);
    planes[kFrustumPlaneNear].normal = forward;
    // With the camera 10 along forward and a near clip of 0.3 this is -10.3, so the plane sits at
    // 10.3. A far distance of 1000 gives 1010 on the reversed normal.
    planes[kFrustumPlaneNear].distance = -along - m_NearClip;
    planes[kFrustumPlaneFar].normal = -forward;
    planes[kFrustumPlaneFar].distance = along + farDistance;
    farPlaneBase = along;
}

void Camera::CalculateCullingParameters(SceneCullingParameters& parameters) const
{
    parameters.cullingMatrix = GetCullingMatrix();
    parameters.position = GetPosition();
    float farPlaneBase = 0.0f;
    CalculateFrustumPlanes(parameters.cullingMatrix, parameters.cullingPlanes, farPlaneBase, false, m_FarClip);
    parameters.lodFieldOfView = m_FieldOfView;
    parameters.lodOrthoSize = m_OrthographicSize;
    parameters.lodCameraPixelHeight = int32_t(GetCurrentTargetPixelRect().height);
    parameters.lodOrthographic = m_Orthographic;
    parameters.cullingMask = m_CullingMask.m_Bits;
    parameters.cullingPlaneCount = kFrustumPlaneCount;
    parameters.layerFarPlaneNormal = parameters.cullingPlanes[kFrustumPlaneFar].normal;
    // Spherical mode passes the raw distances, so a zero stays zero here and is not replaced by
    // the far clip.
    if (m_LayerCullSpherical)
    {
        for (int32_t i = 0; i < kLayerCount; ++i)
            parameters.layerCullDistances[i] = m_LayerCullDistances[i];
        parameters.layerCullMode = kLayerCullSpherical;
        return;
    }
    // Planar mode stores plane distance terms that go with layerFarPlaneNormal. With base 10 and
    // far clip 1000, a layer distance of 50 becomes 60, and 0, meaning the far clip, becomes 1010.
    for (int32_t i = 0; i < kLayerCount; ++i)
        parameters.layerCullDistances[i] = farPlaneBase + (m_LayerCullDistances[i] != 0.0f ? m_LayerCullDistances[i] : m_FarClip);
    parameters.layerCullMode = kLayerCullPlanar;
}

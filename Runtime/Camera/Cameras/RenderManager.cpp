/*
 * Keeps cameras as instance IDs in two depth-sorted lists and takes the cameras of a list through
 * culling, velocity update and rendering. The player-loop steps reach the one manager through a
 * global pointer and leave it alone while that pointer is null. While a camera loop runs,
 * m_InsideRendering makes AddCamera and RemoveCamera queue their changes, and the outermost loop
 * applies the queues once it has finished. IDs are resolved again at each use, so a camera
 * destroyed in the meantime is skipped instead of being reached through a dangling pointer.
 */
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RendererScene/IntermediateRendererList.h"
#include "Runtime/Camera/Cameras/Culling/LODGroupManager.h"
#include "Runtime/Camera/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
RenderManager* s_RenderManager = nullptr;

Camera* ResolveListedCamera(int32_t instanceID)
{
    // The exact class check guards the cast: an ID that resolves to some other kind of object
    // counts as no camera.
    Object* object = Object::IDToPointer(instanceID);
    return object != nullptr && object->GetClassID() == Camera::kClassID ? static_cast<Camera*>(object) : nullptr;
}

void RemoveFromCameraList(RenderManager::CameraList& list, int32_t instanceID)
{
    // Takes out every occurrence and does nothing for an absent ID, so callers need not check for
    // membership first.
    list.erase(std::remove(list.begin(), list.end(), instanceID), list.end());
}

// After every listed camera of lower or equal depth: equal depths keep their order of addition.
void InsertByDepth(RenderManager::CameraList& list, Camera& camera)
{
    // An ID that no longer resolves never stops the search. With listed depths 0, 1, 1, 3, a new
    // camera of depth 1 stops at the 3 and goes in before it; when nothing is deeper, it goes to
    // the end.
    auto at = std::find_if(list.begin(), list.end(), [&camera](int32_t id) {
        const Camera* listed = ResolveListedCamera(id);
        return listed != nullptr && listed->GetDepth() > camera.GetDepth();
    });
    list.insert(at, camera.GetInstanceID());
}

// Walks the list in place, so the function must not add to or erase from the list it is called on.
// ApplyPendingCameraChanges passes a local list for this reason.
template<class Function>
void ForEachListedCamera(const RenderManager::CameraList& list, Function function)
{
    for (int32_t id : list)
    {
        if (Camera* camera = ResolveListedCamera(id))
            function(*camera);
    }
}

void StorePreviousMatricesStep()
{
    // Renderer and camera matrices are stored under the same condition, so motion vectors compare
    // object and camera positions of the same moment.
    if (s_RenderManager == nullptr || !s_RenderManager->AnyCameraNeedsMotionVectors())
        return;
    if (RendererScene* scene = TryGetRendererScene())
        scene->StorePreviousRendererMatrices();
    s_RenderManager->StorePreviousCameraMatrices();
}

// The displays' cameras start from the back buffer, whatever the last texture camera bound.
void RenderOffScreenCamerasStep()
{
    if (s_RenderManager != nullptr)
        s_RenderManager->RenderOffScreenCameras();
    // Runs even without a manager.
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
}

void RenderCamerasStep(int displayIndex)
{
    if (s_RenderManager != nullptr)
        s_RenderManager->RenderCameras(displayIndex);
}

// The frame's immediate draws for every camera end with the frame; so do the LOD states of
// cameras that stopped rendering.
void EndFrameStep()
{
    GetSceneIntermediateRenderers().Clear();
    if (LODGroupManager* lod = GetLODGroupManager())
        lod->RemoveStaleCameraStates(GetPlatformSeconds());
}
}

RenderManager::RenderManager()
    : m_Cameras(kMemRenderer), m_OffScreenCameras(kMemRenderer), m_CamerasToAdd(kMemRenderer), m_CamerasToRemove(kMemRenderer),
      m_Projectors(kMemRenderer)
{
}

// Also re-files a camera that is already listed: outside a loop it is taken out of both lists and
// inserted again by its present depth and target texture. During a loop it keeps its old place
// until the queue is applied.
void RenderManager::AddCamera(Camera& camera)
{
    const int32_t id = camera.GetInstanceID();
    // The latest request wins. AddCamera and RemoveCamera each clear the other's queue, so an ID
    // waits in at most one of them.
    RemoveFromCameraList(m_CamerasToRemove, id);
    if (m_InsideRendering)
    {
        if (std::find(m_CamerasToAdd.begin(), m_CamerasToAdd.end(), id) == m_CamerasToAdd.end())
            m_CamerasToAdd.push_back(id);
        return;
    }
    RemoveFromCameraList(m_CamerasToAdd, id);
    RemoveFromCameraList(m_Cameras, id);
    RemoveFromCameraList(m_OffScreenCameras, id);
    InsertByDepth(camera.HasTargetTexture() ? m_OffScreenCameras : m_Cameras, camera);
}

void RenderManager::RemoveCamera(Camera& camera)
{
    const int32_t id = camera.GetInstanceID();
    RemoveFromCameraList(m_CamerasToAdd, id);
    RemoveFromCameraList(m_CamerasToRemove, id);
    if (m_InsideRendering)
        m_CamerasToRemove.push_back(id);
    else
    {
        RemoveFromCameraList(m_Cameras, id);
        RemoveFromCameraList(m_OffScreenCameras, id);
    }
    // During a loop the removed camera is still listed, so the first entry may be the very camera
    // that is leaving; then the current camera becomes none (0) instead. With on-screen list 7, 9
    // and current camera 9, removing 9 makes 7 current; with 7 current, removing 7 during a loop
    // gives 0.
    if (m_CurrentCamera == id)
        m_CurrentCamera = m_Cameras.empty() || m_Cameras[0] == id ? 0 : m_Cameras[0];
}

void RenderManager::ApplyPendingCameraChanges()
{
    // The queue is swapped into a local first because RemoveCamera erases from m_CamerasToRemove,
    // which would disturb a walk over the member itself.
    CameraList toRemove(kMemTempAlloc);
    toRemove.swap(m_CamerasToRemove);
    for (int32_t id : toRemove)
    {
        // A destroyed camera leaves the lists by its ID.
        if (Camera* camera = ResolveListedCamera(id))
            RemoveCamera(*camera);
        else
        {
            RemoveFromCameraList(m_Cameras, id);
            RemoveFromCameraList(m_OffScreenCameras, id);
        }
    }
    CameraList toAdd(kMemTempAlloc);
    // IDs of cameras destroyed since they were queued are dropped here, as ForEachListedCamera
    // skips them.
    toAdd.swap(m_CamerasToAdd);
    ForEachListedCamera(toAdd, [this](Camera& camera) { AddCamera(camera); });
}

void RenderManager::RenderCameraList(const CameraList& list, int32_t displayIndex, bool testDisplay, PerCameraCallback callback)
{
    // A loop started from inside a camera's render leaves the lists to the outer loop.
    const bool nested = m_InsideRendering;
    m_InsideRendering = true;
    // List changes wait while the flag is set, so the list holds still under the loop.
    for (size_t i = 0; i < list.size(); ++i)
    {
        // A camera destroyed earlier in this loop still has its ID in the list and resolves to
        // null here.
        Camera* camera = ResolveListedCamera(list[i]);
        if (camera == nullptr || (testDisplay && camera->GetTargetDisplay() != displayIndex))
            continue;
        // Set for disabled cameras too, since they still get the clearing and the callback below.
        // It is not reset after the loop, so the last camera visited stays current.
        m_CurrentCamera = list[i];
        if (camera->GetEnabled())
        {
            camera->Cull();
            // Scripts may disable the camera while it culls.
            if (camera->GetEnabled())
            {
                camera->UpdateVelocity();
                camera->Render();
            }
        }
        // The draws queued for this camera were for this turn only.
        camera->ClearIntermediateRenderers();
        if (callback != nullptr)
            callback(*camera);
    }
    // The flag has to be restored before the queues are applied, or AddCamera and RemoveCamera
    // would only queue the same changes again. A nested loop restores it to true and leaves the
    // queues to the outer loop.
    m_InsideRendering = nested;
    if (!nested)
        ApplyPendingCameraChanges();
}

void RenderManager::RenderOffScreenCameras()
{
    // The display index is ignored here because testDisplay is false.
    RenderCameraList(m_OffScreenCameras, 0, false, nullptr);
    // Probe captures see this frame's off-screen targets; the on-screen cameras see the captures.
    if (ReflectionProbes* probes = GetReflectionProbes())
        probes->Update();
}

void RenderManager::RenderCameras(int32_t displayIndex, PerCameraCallback callback)
{
    RenderCameraList(m_Cameras, displayIndex, true, callback);
}

Camera* RenderManager::GetCurrentCamera() const
{
    return m_CurrentCamera != 0 ? ResolveListedCamera(m_CurrentCamera) : nullptr;
}

void RenderManager::SetCurrentCamera(Camera* camera)
{
    // Only the ID is kept, so GetCurrentCamera returns null once the camera is destroyed.
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
}

void RenderManager::StorePreviousCameraMatrices()
{
    ForEachListedCamera(m_Cameras, [](Camera& camera) { camera.StorePreviousViewProjection(); });
    ForEachListedCamera(m_OffScreenCameras, [](Camera& camera) { camera.StorePreviousViewProjection(); });
}

void RenderManager::OnRenderTextureDestroyed(int32_t renderTextureInstanceID)
{
    ForEachListedCamera(m_OffScreenCameras,
                        [renderTextureInstanceID](Camera& camera) { camera.OnTargetTextureReleased(renderTextureInstanceID); });
}

bool RenderManager::AnyCameraNeedsMotionVectors() const
{
    // Disabled cameras don't count, and the search ends at the first match.
    for (const CameraList* list : {&m_Cameras, &m_OffScreenCameras})
    {
        for (int32_t id : *list)
        {
            const Camera* camera = ResolveListedCamera(id);
            if (camera != nullptr && camera->GetEnabled() && (camera->GetDepthTextureMode() & Camera::kDepthTextureMotionVectors) != 0)
                return true;
        }
    }
    return false;
}

void RenderManager::UpdateCameraAspects()
{
    // Only cameras that draw to a display are updated, and those with an explicitly set aspect
    // keep it.
    ForEachListedCamera(m_Cameras, [](Camera& camera) {
        if (camera.IsAspectImplicit())
            camera.ResetAspect();
    });
}

void RenderManager::AddProjector(Projector* projector, int32_t renderQueue)
{
    // Stops at the first higher queue: with queues 2501, 2501, 3000, a new 2501 goes in before
    // 3000. The raw pointer is stored, so a projector must be removed before it is destroyed.
    // Adding it twice makes two entries.
    auto at = std::find_if(m_Projectors.begin(), m_Projectors.end(),
                           [renderQueue](const ProjectorEntry& entry) { return entry.renderQueue > renderQueue; });
    m_Projectors.insert(at, ProjectorEntry{renderQueue, projector});
}

void RenderManager::RemoveProjector(Projector* projector)
{
    m_Projectors.erase(std::remove_if(m_Projectors.begin(), m_Projectors.end(),
                                      [projector](const ProjectorEntry& entry) { return entry.projector == projector; }),
                       m_Projectors.end());
}

int32_t RenderManager::GetProjectorRenderQueue(bool hasMaterial, int32_t materialRenderQueue)
{
    // With a material, queue 2000 gives 2501 while 2450 stays 2450. Without one, the passed queue
    // is ignored.
    return !hasMaterial || materialRenderQueue == 2000 ? 2501 : materialRenderQueue;
}

void RenderManager::InvokeOnRenderObject()
{
    GetEngineCallbackRegistry().renderObject.Invoke();
}

void CreateRenderManager()
{
    // A second call keeps the existing manager and its lists.
    if (s_RenderManager == nullptr)
        s_RenderManager = VORNA_NEW(RenderManager, kMemRenderer)();
}

void DestroyRenderManager()
{
    VORNA_DELETE(s_RenderManager, kMemRenderer);
    // Clearing the pointer lets the installed steps and TryGetRenderManager see that the manager
    // is gone.
    s_RenderManager = nullptr;
}

RenderManager& GetRenderManager()
{
    // Valid only between CreateRenderManager and DestroyRenderManager; code that may run outside
    // that span uses TryGetRenderManager and tests for null.
    return *s_RenderManager;
}

RenderManager* TryGetRenderManager()
{
    return s_RenderManager;
}

void InstallCameraRenderSteps()
{
    // The steps test the manager pointer when they run, so they can be installed before the
    // manager exists.
    PlayerLoopRenderSteps& steps = GetPlayerLoopRenderSteps();
    steps.StorePreviousMatrices = &StorePreviousMatricesStep;
    steps.RenderOffScreenCameras = &RenderOffScreenCamerasStep;
    steps.RenderCameras = &RenderCamerasStep;
    steps.ResetPendingNodes = &EndFrameStep;
    InstallRendererSceneSteps();
}

void RemoveCameraRenderSteps()
{
    PlayerLoopRenderSteps& steps = GetPlayerLoopRenderSteps();
    steps.StorePreviousMatrices = nullptr;
    steps.RenderOffScreenCameras = nullptr;
    steps.RenderCameras = nullptr;
    steps.ResetPendingNodes = nullptr;
    RemoveRendererSceneSteps();
}

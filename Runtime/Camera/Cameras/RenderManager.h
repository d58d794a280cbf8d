// The registry of cameras and the driver of the per-frame camera loop. Enabled, active cameras
// sit in one of two lists in ascending depth: those with a target texture (off-screen) and those
// that draw to a display. Changes asked for while a camera loop runs wait for its end.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Projector;

class RenderManager
{
public:
    using CameraList = dynamic_array<int32_t>;
    using PerCameraCallback = void (*)(Camera& camera);

    RenderManager();

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void ApplyPendingCameraChanges();

    void RenderOffScreenCameras();
    void RenderCameras(int32_t displayIndex, PerCameraCallback callback = nullptr);

    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera);
    bool IsRendering() const { return m_InsideRendering; }
    const CameraList& GetOnscreenCameras() const { return m_Cameras; }
    const CameraList& GetOffscreenCameras() const { return m_OffScreenCameras; }

    void StorePreviousCameraMatrices();
    // A render texture is destroyed: every off-screen camera that renders into it drops it as its
    // target (reporting the release).
    void OnRenderTextureDestroyed(int32_t renderTextureInstanceID);
    bool AnyCameraNeedsMotionVectors() const;
    void UpdateCameraAspects();

    // Inserted after the projectors of an equal queue; removal takes every entry of the projector.
    void AddProjector(Projector* projector, int32_t renderQueue);
    void RemoveProjector(Projector* projector);
    // The queue a projector enters with: its material's render queue, or 2501 without a material
    // or for queue 2000.
    static int32_t GetProjectorRenderQueue(bool hasMaterial, int32_t materialRenderQueue);
    struct ProjectorEntry
    {
        int32_t renderQueue;
        Projector* projector;
    };
    const dynamic_array<ProjectorEntry>& GetProjectors() const { return m_Projectors; }

    // "OnRenderObject" of every script behaviour that implements it (the engine's render-object
    // callbacks, which the script module fills).
    void InvokeOnRenderObject();

private:
    void RenderCameraList(const CameraList& list, int32_t displayIndex, bool testDisplay, PerCameraCallback callback);

    int32_t m_CurrentCamera = 0;
    CameraList m_Cameras;
    CameraList m_OffScreenCameras;
    CameraList m_CamerasToAdd;
    CameraList m_CamerasToRemove;
    bool m_InsideRendering = false;
    dynamic_array<ProjectorEntry> m_Projectors;
};

// Made and destroyed with the graphics-settings class.
void CreateRenderManager();
void DestroyRenderManager();
RenderManager& GetRenderManager();
RenderManager* TryGetRenderManager();

// The camera module's steps of the player loop.
void InstallCameraRenderSteps();
void RemoveCameraRenderSteps();

// VornaEngine.Camera: the eye of the scene as scripts see it. Every member forwards to the
// engine camera; the struct properties and the conversions copy through a local record.
// Clear flags: 1 skybox, 2 solid colour, 3 depth only, 4 nothing.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace System
{
class Array;
class String;
}

namespace VornaEngine
{
class GameObject;
class Shader;

class Camera : public Behaviour
{
    VORNA_CLASS(Camera, Behaviour)
public:
    // VornaEngine.Camera/CameraEventDelegate (Camera): a listener of one stage of a camera's frame.
    class CameraEventDelegate : public System::MulticastDelegate
    {
        VORNA_CLASS(CameraEventDelegate, System::MulticastDelegate)
    };

    float GetFieldOfView();
    void SetFieldOfView(float degrees);
    float GetNearClipPlane();
    void SetNearClipPlane(float distance);
    float GetFarClipPlane();
    void SetFarClipPlane(float distance);
    float GetOrthographicSize();
    void SetOrthographicSize(float size);
    bool GetOrthographic();
    void SetOrthographic(bool orthographic);
    float GetDepth();
    void SetDepth(float depth);
    float GetAspect();
    void SetAspect(float aspect);
    int32_t GetCullingMask();
    void SetCullingMask(int32_t mask);
    int32_t GetEventMask();
    void SetEventMask(int32_t mask);
    int32_t GetClearFlags();
    void SetClearFlags(int32_t flags);
    int32_t GetPixelHeight();
    // Whether the camera renders in HDR now: its flag, the device's HDR target and the path agree.
    bool GetHdr();
    int32_t GetTransparencySortMode();
    void SetTransparencySortMode(int32_t mode);
    // Bit 0 depth, bit 2 motion vectors (which bring bit 0 with them).
    int32_t GetDepthTextureMode();
    void SetDepthTextureMode(int32_t mode);

    Color GetBackgroundColor();
    void SetBackgroundColor(const Color& color);
    // The normalised viewport rectangle.
    Rect GetRect();
    void SetRect(const Rect& rect);
    // The viewport in pixels of the target, not rounded.
    Rect GetPixelRect();
    void SetPixelRect(const Rect& rect);
    Matrix4x4 GetWorldToCameraMatrix();
    Matrix4x4 GetProjectionMatrix();

    // The render texture the camera draws into, or null for the back buffer.
    Managed::Ref<Object> GetTargetTexture();
    void SetTargetTexture(Object* texture);

    // Screen points in pixels of the pixel rectangle; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& position);
    Vector3 WorldToViewportPoint(const Vector3& position);
    Vector3 ViewportToWorldPoint(const Vector3& position);
    Vector3 ScreenToWorldPoint(const Vector3& position);
    Vector3 ScreenToViewportPoint(const Vector3& position);
    Ray ScreenPointToRay(const Vector3& position);

    // Renders the camera now, outside the camera loop; with a shader, the scene's shaders are
    // replaced by it (by the sub-shaders whose tag value matches, for a non-empty tag).
    void Render();
    void RenderWithShader(Shader* shader, System::String* replacementTag);
    // This camera takes the other's transform, layer and settings; null logs an error.
    void CopyFrom(Camera* other);

    // The game object the camera's pick meets along the ray, through 3D or 2D physics; the camera's
    // culling and event masks choose the layers (the layer mask is not used), triggers follow
    // the physics settings.
    Managed::Ref<GameObject> RaycastTry(const Ray& ray, float distance, int32_t layerMask);
    Managed::Ref<GameObject> RaycastTry2D(const Ray& ray, float distance, int32_t layerMask);
    // The same without a count taken for the caller: the hit's wrapper is held by its engine
    // object's handle while that lives, which is at least until a script runs.
    GameObject* RaycastTryHeld(const Ray& ray, float distance, int32_t layerMask);
    GameObject* RaycastTry2DHeld(const Ray& ray, float distance, int32_t layerMask);

    // The enabled camera of the first active object tagged "MainCamera", or null.
    static Managed::Ref<Camera> GetMain();
    // The camera being rendered; after the camera loop null.
    static Managed::Ref<Camera> GetCurrent();
    static int32_t GetAllCamerasCount();
    // Fills the array (nulls after the cameras) and returns the count; a null array raises
    // NullReferenceException, one too short ArgumentException.
    static int32_t GetAllCameras(System::Array* cameras);
    static Managed::Ref<System::Array> GetAllCamerasArray();

    // The engine announces each camera's cull, render and post-render through these; each calls
    // its slot's listeners in combination order and does nothing without one.
    static void FireOnPreCull(Camera* camera);
    static void FireOnPreRender(Camera* camera);
    static void FireOnPostRender(Camera* camera);

    static inline Managed::Ref<CameraEventDelegate> s_PreCullDelegate;
    static inline Managed::Ref<CameraEventDelegate> s_PreRenderDelegate;
    static inline Managed::Ref<CameraEventDelegate> s_PostRenderDelegate;

private:
    static void Fire(CameraEventDelegate* listeners, Camera* camera);
};
}

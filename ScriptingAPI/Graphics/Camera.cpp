#include "ScriptingAPI/Graphics/Camera.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/RecordCalls.h"
#include "ScriptingAPI/Graphics/Shader.h"

namespace VornaEngine
{
// Scalars straight through; records zero-filled out or the caller's value copied and passed by
// reference; conversions take the camera, the point by reference and the result out.
#define CAMERA_VALUE_GETTER(Type, Member, Name)                                                                      \
    Type Camera::Member()                                                                                            \
    {                                                                                                                \
        static Managed::InternalCall<Type(Camera*)> s_Call("VornaEngine.Camera::" Name "()");                         \
        return s_Call(this);                                                                                         \
    }
#define CAMERA_VALUE_SETTER(Type, Member, Name, ManagedType)                                                         \
    void Camera::Member(Type value)                                                                                  \
    {                                                                                                                \
        static Managed::InternalCall<void(Camera*, Type)> s_Call("VornaEngine.Camera::" Name "(" ManagedType ")");    \
        s_Call(this, value);                                                                                         \
    }
#define CAMERA_RECORD_GETTER(Record, Member, Name)                                                                   \
    Record Camera::Member()                                                                                          \
    {                                                                                                                \
        static Managed::InternalCall<void(Camera*, Record*)> s_Call("VornaEngine.Camera::" Name "(VornaEngine." #Record "&)"); \
        return CallForRecord<Record>(s_Call, this);                                                                  \
    }
#define CAMERA_RECORD_SETTER(Record, Member, Name)                                                                   \
    void Camera::Member(const Record& value)                                                                         \
    {                                                                                                                \
        static Managed::InternalCall<void(Camera*, Record*)> s_Call("VornaEngine.Camera::" Name "(VornaEngine." #Record "&)"); \
        Record copy = value;                                                                                         \
        s_Call(this, &copy);                                                                                         \
    }
#define CAMERA_CONVERSION(Result, Member, Name)                                                                      \
    Result Camera::Member(const Vector3& position)                                                                   \
    {                                                                                                                \
        static Managed::InternalCall<void(Camera*, Vector3*, Result*)> s_Call(                                        \
            "VornaEngine.Camera::" Name "(VornaEngine.Camera,VornaEngine.Vector3&,VornaEngine." #Result "&)");        \
        return CallForRecord<Result>(s_Call, this, position);                                                        \
    }

CAMERA_VALUE_GETTER(float, GetFieldOfView, "get_fieldOfView")
CAMERA_VALUE_SETTER(float, SetFieldOfView, "set_fieldOfView", "System.Single")
CAMERA_VALUE_GETTER(float, GetNearClipPlane, "get_nearClipPlane")
CAMERA_VALUE_SETTER(float, SetNearClipPlane, "set_nearClipPlane", "System.Single")
CAMERA_VALUE_GETTER(float, GetFarClipPlane, "get_farClipPlane")
CAMERA_VALUE_SETTER(float, SetFarClipPlane, "set_farClipPlane", "System.Single")
CAMERA_VALUE_GETTER(float, GetOrthographicSize, "get_orthographicSize")
CAMERA_VALUE_SETTER(float, SetOrthographicSize, "set_orthographicSize", "System.Single")
CAMERA_VALUE_GETTER(bool, GetOrthographic, "get_orthographic")
CAMERA_VALUE_SETTER(bool, SetOrthographic, "set_orthographic", "System.Boolean")
CAMERA_VALUE_GETTER(float, GetDepth, "get_depth")
CAMERA_VALUE_SETTER(float, SetDepth, "set_depth", "System.Single")
CAMERA_VALUE_GETTER(float, GetAspect, "get_aspect")
CAMERA_VALUE_SETTER(float, SetAspect, "set_aspect", "System.Single")
CAMERA_VALUE_GETTER(int32_t, GetCullingMask, "get_cullingMask")
CAMERA_VALUE_SETTER(int32_t, SetCullingMask, "set_cullingMask", "System.Int32")
CAMERA_VALUE_GETTER(int32_t, GetEventMask, "get_eventMask")
CAMERA_VALUE_SETTER(int32_t, SetEventMask, "set_eventMask", "System.Int32")
CAMERA_VALUE_GETTER(int32_t, GetClearFlags, "get_clearFlags")
CAMERA_VALUE_SETTER(int32_t, SetClearFlags, "set_clearFlags", "VornaEngine.CameraClearFlags")
CAMERA_VALUE_GETTER(int32_t, GetPixelHeight, "get_pixelHeight")
CAMERA_VALUE_GETTER(bool, GetHdr, "get_hdr")
CAMERA_VALUE_GETTER(int32_t, GetTransparencySortMode, "get_transparencySortMode")
CAMERA_VALUE_SETTER(int32_t, SetTransparencySortMode, "set_transparencySortMode", "VornaEngine.TransparencySortMode")
CAMERA_VALUE_GETTER(int32_t, GetDepthTextureMode, "get_depthTextureMode")
CAMERA_VALUE_SETTER(int32_t, SetDepthTextureMode, "set_depthTextureMode", "VornaEngine.DepthTextureMode")
CAMERA_RECORD_GETTER(Color, GetBackgroundColor, "INTERNAL_get_backgroundColor")
CAMERA_RECORD_SETTER(Color, SetBackgroundColor, "INTERNAL_set_backgroundColor")
CAMERA_RECORD_GETTER(Rect, GetRect, "INTERNAL_get_rect")
CAMERA_RECORD_SETTER(Rect, SetRect, "INTERNAL_set_rect")
CAMERA_RECORD_GETTER(Rect, GetPixelRect, "INTERNAL_get_pixelRect")
CAMERA_RECORD_SETTER(Rect, SetPixelRect, "INTERNAL_set_pixelRect")
CAMERA_RECORD_GETTER(Matrix4x4, GetWorldToCameraMatrix, "INTERNAL_get_worldToCameraMatrix")
CAMERA_RECORD_GETTER(Matrix4x4, GetProjectionMatrix, "INTERNAL_get_projectionMatrix")
CAMERA_CONVERSION(Vector3, WorldToScreenPoint, "INTERNAL_CALL_WorldToScreenPoint")
CAMERA_CONVERSION(Vector3, WorldToViewportPoint, "INTERNAL_CALL_WorldToViewportPoint")
CAMERA_CONVERSION(Vector3, ViewportToWorldPoint, "INTERNAL_CALL_ViewportToWorldPoint")
CAMERA_CONVERSION(Vector3, ScreenToWorldPoint, "INTERNAL_CALL_ScreenToWorldPoint")
CAMERA_CONVERSION(Vector3, ScreenToViewportPoint, "INTERNAL_CALL_ScreenToViewportPoint")
CAMERA_CONVERSION(Ray, ScreenPointToRay, "INTERNAL_CALL_ScreenPointToRay")
#undef CAMERA_VALUE_GETTER
#undef CAMERA_VALUE_SETTER
#undef CAMERA_RECORD_GETTER
#undef CAMERA_RECORD_SETTER
#undef CAMERA_CONVERSION

Managed::Ref<Object> Camera::GetTargetTexture()
{
    static Managed::InternalCall<Object*(Camera*)> s_Call("VornaEngine.Camera::get_targetTexture()");
    return s_Call(this);
}

void Camera::SetTargetTexture(Object* texture)
{
    static Managed::InternalCall<void(Camera*, Object*)> s_Call("VornaEngine.Camera::set_targetTexture(VornaEngine.RenderTexture)");
    s_Call(this, texture);
}

Managed::Ref<Camera> Camera::GetMain()
{
    static Managed::InternalCall<Camera*()> s_Call("VornaEngine.Camera::get_main()");
    return s_Call();
}

Managed::Ref<Camera> Camera::GetCurrent()
{
    static Managed::InternalCall<Camera*()> s_Call("VornaEngine.Camera::get_current()");
    return s_Call();
}

int32_t Camera::GetAllCamerasCount()
{
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.Camera::get_allCamerasCount()");
    return s_Call();
}

int32_t Camera::GetAllCameras(System::Array* cameras)
{
    static Managed::InternalCall<int32_t(System::Array*)> s_Call("VornaEngine.Camera::GetAllCameras(VornaEngine.Camera[])");
    return s_Call(cameras);
}

void Camera::Render()
{
    static Managed::InternalCall<void(Camera*)> s_Call("VornaEngine.Camera::Render()");
    s_Call(this);
}

void Camera::RenderWithShader(Shader* shader, System::String* replacementTag)
{
    static Managed::InternalCall<void(Camera*, Shader*, System::String*)> s_Call(
        "VornaEngine.Camera::RenderWithShader(VornaEngine.Shader,System.String)");
    s_Call(this, shader, replacementTag);
}

void Camera::CopyFrom(Camera* other)
{
    static Managed::InternalCall<void(Camera*, Camera*)> s_Call("VornaEngine.Camera::CopyFrom(VornaEngine.Camera)");
    s_Call(this, other);
}

Managed::Ref<GameObject> Camera::RaycastTry(const Ray& ray, float distance, int32_t layerMask)
{
    return RaycastTryHeld(ray, distance, layerMask);
}

Managed::Ref<GameObject> Camera::RaycastTry2D(const Ray& ray, float distance, int32_t layerMask)
{
    return RaycastTry2DHeld(ray, distance, layerMask);
}

// Trigger-interaction mode 0 always: the physics settings decide.
GameObject* Camera::RaycastTryHeld(const Ray& ray, float distance, int32_t layerMask)
{
    static Managed::InternalCall<GameObject*(Camera*, Ray*, float, int32_t, int32_t)> s_Call(
        "VornaEngine.Camera::INTERNAL_CALL_RaycastTry(VornaEngine.Camera,VornaEngine.Ray&,System.Single,System.Int32,"
        "VornaEngine.QueryTriggerInteraction)");
    Ray copy = ray;
    return s_Call(this, &copy, distance, layerMask, 0);
}

GameObject* Camera::RaycastTry2DHeld(const Ray& ray, float distance, int32_t layerMask)
{
    static Managed::InternalCall<GameObject*(Camera*, Ray*, float, int32_t)> s_Call(
        "VornaEngine.Camera::INTERNAL_CALL_RaycastTry2D(VornaEngine.Camera,VornaEngine.Ray&,System.Single,System.Int32)");
    Ray copy = ray;
    return s_Call(this, &copy, distance, layerMask);
}

void Camera::Fire(CameraEventDelegate* listeners, Camera* camera)
{
    if (listeners == nullptr)
        return;
    void* arguments[] = {camera};
    listeners->Invoke(arguments);
}

void Camera::FireOnPreCull(Camera* camera)
{
    Fire(s_PreCullDelegate.Get(), camera);
}

void Camera::FireOnPreRender(Camera* camera)
{
    Fire(s_PreRenderDelegate.Get(), camera);
}

void Camera::FireOnPostRender(Camera* camera)
{
    Fire(s_PostRenderDelegate.Get(), camera);
}

Managed::Ref<System::Array> Camera::GetAllCamerasArray()
{
    Managed::Ref<System::Array> cameras = System::Array::NewOf<Camera>(GetAllCamerasCount());
    GetAllCameras(cameras.Get());
    return cameras;
}
}

VORNA_CLASS_BEGIN(VornaEngine::Camera::CameraEventDelegate, "VornaEngine", "CameraEventDelegate", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(VornaEngine::Camera);
    c.AbstractMethod<void(VornaEngine::Camera*)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::Camera, "VornaEngine", "Camera", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_fieldOfView", GetFieldOfView);
    VORNA_NAMED_METHOD("set_fieldOfView", SetFieldOfView);
    VORNA_NAMED_METHOD("get_nearClipPlane", GetNearClipPlane);
    VORNA_NAMED_METHOD("set_nearClipPlane", SetNearClipPlane);
    VORNA_NAMED_METHOD("get_farClipPlane", GetFarClipPlane);
    VORNA_NAMED_METHOD("set_farClipPlane", SetFarClipPlane);
    VORNA_NAMED_METHOD("get_orthographicSize", GetOrthographicSize);
    VORNA_NAMED_METHOD("set_orthographicSize", SetOrthographicSize);
    VORNA_NAMED_METHOD("get_orthographic", GetOrthographic);
    VORNA_NAMED_METHOD("set_orthographic", SetOrthographic);
    VORNA_NAMED_METHOD("get_depth", GetDepth);
    VORNA_NAMED_METHOD("set_depth", SetDepth);
    VORNA_NAMED_METHOD("get_aspect", GetAspect);
    VORNA_NAMED_METHOD("set_aspect", SetAspect);
    VORNA_NAMED_METHOD("get_cullingMask", GetCullingMask);
    VORNA_NAMED_METHOD("set_cullingMask", SetCullingMask);
    VORNA_NAMED_METHOD("get_eventMask", GetEventMask);
    VORNA_NAMED_METHOD("set_eventMask", SetEventMask);
    VORNA_NAMED_METHOD("get_clearFlags", GetClearFlags);
    VORNA_NAMED_METHOD("set_clearFlags", SetClearFlags);
    VORNA_NAMED_METHOD("get_pixelHeight", GetPixelHeight);
    VORNA_NAMED_METHOD("get_backgroundColor", GetBackgroundColor);
    VORNA_NAMED_METHOD("set_backgroundColor", SetBackgroundColor);
    VORNA_NAMED_METHOD("get_rect", GetRect);
    VORNA_NAMED_METHOD("set_rect", SetRect);
    VORNA_NAMED_METHOD("get_pixelRect", GetPixelRect);
    VORNA_NAMED_METHOD("set_pixelRect", SetPixelRect);
    VORNA_NAMED_METHOD("get_worldToCameraMatrix", GetWorldToCameraMatrix);
    VORNA_NAMED_METHOD("get_projectionMatrix", GetProjectionMatrix);
    VORNA_NAMED_METHOD("get_targetTexture", GetTargetTexture);
    VORNA_NAMED_METHOD("set_targetTexture", SetTargetTexture);
    VORNA_METHOD(WorldToScreenPoint);
    VORNA_METHOD(WorldToViewportPoint);
    VORNA_METHOD(ViewportToWorldPoint);
    VORNA_METHOD(ScreenToWorldPoint);
    VORNA_METHOD(ScreenToViewportPoint);
    VORNA_METHOD(ScreenPointToRay);
    VORNA_NAMED_METHOD("get_main", GetMain);
    VORNA_NAMED_METHOD("get_current", GetCurrent);
    VORNA_NAMED_METHOD("get_allCamerasCount", GetAllCamerasCount);
    VORNA_METHOD(GetAllCameras);
    VORNA_NAMED_METHOD("get_allCameras", GetAllCamerasArray);
    VORNA_NAMED_METHOD("get_hdr", GetHdr);
    VORNA_NAMED_METHOD("get_transparencySortMode", GetTransparencySortMode);
    VORNA_NAMED_METHOD("set_transparencySortMode", SetTransparencySortMode);
    VORNA_NAMED_METHOD("get_depthTextureMode", GetDepthTextureMode);
    VORNA_NAMED_METHOD("set_depthTextureMode", SetDepthTextureMode);
    VORNA_METHOD(Render);
    VORNA_METHOD(RenderWithShader);
    VORNA_METHOD(CopyFrom);
    VORNA_METHOD(RaycastTry);
    VORNA_METHOD(RaycastTry2D);
    VORNA_METHOD(FireOnPreCull);
    VORNA_METHOD(FireOnPreRender);
    VORNA_METHOD(FireOnPostRender);
    c.Static("preCullDelegate", &Self::s_PreCullDelegate);
    c.Static("preRenderDelegate", &Self::s_PreRenderDelegate);
    c.Static("postRenderDelegate", &Self::s_PostRenderDelegate);
VORNA_CLASS_END

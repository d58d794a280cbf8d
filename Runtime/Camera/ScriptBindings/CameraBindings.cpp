// Engine side of VornaEngine.Camera's internal calls: each instance call resolves the managed
// camera to the engine camera (a null or destroyed one raises a null-reference exception with an
// empty text) and runs one operation of it; the static ones read the render manager's lists. The
// camera's frame stages reach the managed class's Fire methods through the camera services.
#include "Runtime/Camera/ScriptBindings/CameraBindings.h"
#include "Runtime/Camera/ScriptBindings/ScriptImageEffects.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/GameObjectUtility/GameObjectLookup.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/RaycastHit.h"
#include "Runtime/Physics2D/PhysicsQuery2D.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Runtime/Utilities/Logging.h"

namespace CameraBindings
{
Camera& Self(ScriptingObjectPtr self)
{
    // The accessors below use the result without a null check, relying on the lookup not to return
    // for a null or destroyed camera.
    return *GetNativeObjectOrThrow<Camera>(self);
}

// Null for none, a destroyed one and anything that is no camera.
Camera* ListedCamera(int32_t instanceID)
{
    return PPtr<Camera>(instanceID).Get();
}

int32_t CameraCount()
{
    const RenderManager* manager = TryGetRenderManager();
    // Counts the listed instance IDs without resolving them, so an ID whose camera is gone still
    // counts. GetAllCameras walks the same two lists, which keeps its result in step with this
    // number. Before a render manager exists the count is 0.
    return manager != nullptr ? int32_t(manager->GetOnscreenCameras().size() + manager->GetOffscreenCameras().size()) : 0;
}

// These accessors neither check nor clamp a value; it reaches the camera's setter as the script
// gave it, so a range limit belongs in Camera.
float get_fieldOfView(ScriptingObjectPtr self) { return Self(self).GetFieldOfView(); }
void set_fieldOfView(ScriptingObjectPtr self, float value) { Self(self).SetFieldOfView(value); }
float get_nearClipPlane(ScriptingObjectPtr self) { return Self(self).GetNearClipPlane(); }
void set_nearClipPlane(ScriptingObjectPtr self, float value) { Self(self).SetNearClipPlane(value); }
float get_farClipPlane(ScriptingObjectPtr self) { return Self(self).GetFarClipPlane(); }
void set_farClipPlane(ScriptingObjectPtr self, float value) { Self(self).SetFarClipPlane(value); }
float get_orthographicSize(ScriptingObjectPtr self) { return Self(self).GetOrthographicSize(); }
void set_orthographicSize(ScriptingObjectPtr self, float value) { Self(self).SetOrthographicSize(value); }
bool get_orthographic(ScriptingObjectPtr self) { return Self(self).GetOrthographic(); }
void set_orthographic(ScriptingObjectPtr self, bool value) { Self(self).SetOrthographic(value); }
float get_depth(ScriptingObjectPtr self) { return Self(self).GetDepth(); }
void set_depth(ScriptingObjectPtr self, float value) { Self(self).SetDepth(value); }
float get_aspect(ScriptingObjectPtr self) { return Self(self).GetAspect(); }
void set_aspect(ScriptingObjectPtr self, float value) { Self(self).SetAspect(value); }
// Masks cross to managed code as signed integers with the same 32 bits: a script's -1 becomes
// 0xFFFFFFFF, all layers, and reads back as -1.
int32_t get_cullingMask(ScriptingObjectPtr self) { return int32_t(Self(self).GetCullingMask()); }
void set_cullingMask(ScriptingObjectPtr self, int32_t value) { Self(self).SetCullingMask(uint32_t(value)); }
int32_t get_eventMask(ScriptingObjectPtr self) { return int32_t(Self(self).GetEventMask()); }
void set_eventMask(ScriptingObjectPtr self, int32_t value) { Self(self).SetEventMask(uint32_t(value)); }
int32_t get_clearFlags(ScriptingObjectPtr self) { return int32_t(Self(self).GetClearFlags()); }
void set_clearFlags(ScriptingObjectPtr self, int32_t value) { Self(self).SetClearFlags(uint32_t(value)); }
int32_t get_pixelHeight(ScriptingObjectPtr self) { return Self(self).GetTargetPixelRectInt().height; }
bool get_hdr(ScriptingObjectPtr self) { return Self(self).CalculateUsingHDR(); }
int32_t get_transparencySortMode(ScriptingObjectPtr self) { return Self(self).GetTransparencySortMode(); }
void set_transparencySortMode(ScriptingObjectPtr self, int32_t value) { Self(self).SetTransparencySortMode(value); }
int32_t get_depthTextureMode(ScriptingObjectPtr self) { return int32_t(Self(self).GetDepthTextureMode()); }
void set_depthTextureMode(ScriptingObjectPtr self, int32_t value) { Self(self).SetDepthTextureMode(uint32_t(value)); }

// Structures pass by pointer both ways. The pointers are dereferenced unchecked, so the caller
// must supply valid storage; when the camera lookup raises, nothing has been written to out.
void INTERNAL_get_backgroundColor(ScriptingObjectPtr self, ColorRGBAf* out) { *out = Self(self).GetBackgroundColor(); }
void INTERNAL_set_backgroundColor(ScriptingObjectPtr self, const ColorRGBAf* value) { Self(self).SetBackgroundColor(*value); }
void INTERNAL_get_rect(ScriptingObjectPtr self, Rectf* out) { *out = Self(self).GetNormalizedViewportRect(); }
void INTERNAL_set_rect(ScriptingObjectPtr self, const Rectf* value) { Self(self).SetNormalizedViewportRect(*value); }
void INTERNAL_get_pixelRect(ScriptingObjectPtr self, Rectf* out) { *out = Self(self).GetTargetPixelRect(); }
void INTERNAL_set_pixelRect(ScriptingObjectPtr self, const Rectf* value) { Self(self).SetPixelRect(*value); }
void INTERNAL_get_worldToCameraMatrix(ScriptingObjectPtr self, Matrix4x4f* out) { *out = Self(self).GetWorldToCameraMatrix(); }
void INTERNAL_get_projectionMatrix(ScriptingObjectPtr self, Matrix4x4f* out) { *out = Self(self).GetProjectionMatrix(); }

ScriptingObjectPtr get_targetTexture(ScriptingObjectPtr self)
{
    const int32_t texture = Self(self).GetTargetTextureInstanceID();
    // Instance ID 0 stands for no target and gives a null reference without a pointer lookup or a
    // wrapper.
    return texture != 0 ? GetOrCreateScriptingWrapper(Object::IDToPointer(texture)) : nullptr;
}

// A null or destroyed texture sends the camera back to the back buffer.
void set_targetTexture(ScriptingObjectPtr self, ScriptingObjectPtr texture)
{
    // The camera is resolved first, so a bad camera raises before the texture is looked at.
    Camera& camera = Self(self);
    const void* native = GetCachedPtrFromScriptingObject(texture);
    // The camera is given the texture's instance ID, not its pointer, matching the ID that
    // get_targetTexture turns back into an object.
    camera.SetTargetTexture(native != nullptr ? static_cast<const Object*>(native)->GetInstanceID() : 0);
}

void INTERNAL_CALL_WorldToScreenPoint(ScriptingObjectPtr self, const Vector3f* point, Vector3f* out)
{
    *out = Self(self).WorldToScreenPoint(*point);
}
void INTERNAL_CALL_WorldToViewportPoint(ScriptingObjectPtr self, const Vector3f* point, Vector3f* out)
{
    *out = Self(self).WorldToViewportPoint(*point);
}
void INTERNAL_CALL_ViewportToWorldPoint(ScriptingObjectPtr self, const Vector3f* point, Vector3f* out)
{
    *out = Self(self).ViewportToWorldPoint(*point);
}
void INTERNAL_CALL_ScreenToWorldPoint(ScriptingObjectPtr self, const Vector3f* point, Vector3f* out)
{
    *out = Self(self).ScreenToWorldPoint(*point);
}
void INTERNAL_CALL_ScreenToViewportPoint(ScriptingObjectPtr self, const Vector3f* point, Vector3f* out)
{
    *out = Self(self).ScreenToViewportPoint(*point);
}
void INTERNAL_CALL_ScreenPointToRay(ScriptingObjectPtr self, const Vector3f* point, Ray* out)
{
    *out = Self(self).ScreenPointToRay(*point);
}

// Scripted renders carry switch 4; an empty tag is no tag.
constexpr uint32_t kScriptedRenderSwitches = 4;

void Render(ScriptingObjectPtr self)
{
    // The null shader and tag -1 are what RenderWithShader passes for a null shader and an empty
    // tag, so both calls then do the same render.
    Self(self).StandaloneRender(kScriptedRenderSwitches, nullptr, -1);
}

void RenderWithShader(ScriptingObjectPtr self, ScriptingObjectPtr shader, ScriptingStringPtr tag)
{
    Camera& camera = Self(self);
    // A null managed string becomes an empty one here rather than going through the conversion.
    // The text stays in a local so that c_str() is valid during the tag lookup.
    const core::string text = ICallString::IsNull(tag) ? core::string() : ICallString::ToUTF8(tag);
    // The cast does not check the type, so the managed declaration has to admit nothing but a
    // shader. An empty tag skips GetTagId and passes -1.
    camera.StandaloneRender(kScriptedRenderSwitches, static_cast<Shader*>(GetCachedPtrFromScriptingObject(shader)),
                            text.empty() ? -1 : ShaderTagMap::GetTagId(text.c_str()));
}

void CopyFrom(ScriptingObjectPtr self, ScriptingObjectPtr other)
{
    Camera& camera = Self(self);
    const Camera* source = static_cast<const Camera*>(GetCachedPtrFromScriptingObject(other));
    // A missing source is logged and the camera left unchanged, with no exception raised; a
    // missing target, by contrast, has already raised in Self.
    if (source == nullptr)
    {
        ErrorString("Camera to copy from must not be null");
        return;
    }
    camera.CopyFrom(*source);
}

// The ray a pick casts: null (false) for a distance below the float epsilon, a direction of
// length 1e-5 or less, or any NaN in them, which the physics query must never see.
bool PickRay(const Ray& ray, float distance, Ray& outRay)
{
    // Written as a negated >= because each comparison with NaN is false: a NaN distance is turned
    // down here, while a plain < test would let it pass. Zero and negative distances go the same
    // way.
    if (!(distance >= std::numeric_limits<float>::epsilon()))
        return false;
    const float length = Magnitude(ray.direction);
    // The negated test also stops a NaN length, which any NaN in the direction produces. Summing
    // the origin checks its three components at once, as one NaN or infinity makes the sum
    // non-finite.
    if (!(length > 1e-5f) || !std::isfinite(ray.origin.x + ray.origin.y + ray.origin.z))
        return false;
    // The direction is brought to unit length but the distance is not scaled: a direction of (0,
    // 0, 4) with distance 10 casts along (0, 0, 1) for 10 units. On the false returns outRay is
    // left untouched, so callers must test the result before reading it.
    outRay = Ray(ray.origin, ray.direction / length);
    return true;
}

// The camera's culling and event masks together, never layer 2; the caller's mask is not used.
uint32_t PickMask(const Camera& camera)
{
    // With every culling bit set and an event mask of 0x25 (layers 0, 2 and 5) the result is 0x21,
    // layers 0 and 5. A camera whose event mask is 0 therefore picks nothing.
    return camera.GetCullingMask() & camera.GetEventMask() & ~(1u << 2);
}

// The unnamed parameter is the caller's mask; it has to stay in the signature, because the managed
// call passes its arguments by position.
ScriptingObjectPtr INTERNAL_CALL_RaycastTry(ScriptingObjectPtr self, const Ray* ray, float distance, int32_t, int32_t triggerMode)
{
    IRaycast* physics = GetRaycastInterface();
    Ray pick;
    // Without a physics module, or with a ray PickRay turns down, the answer is null before the
    // camera is resolved, so a null camera raises only when a cast would really be made.
    if (physics == nullptr || !PickRay(*ray, distance, pick))
        return nullptr;
    const Camera& camera = Self(self);
    RaycastHit hit;
    // The hit is read only after a true result. The mask's cast to a signed integer keeps its
    // bits.
    if (!physics->Raycast(pick.origin, pick.direction, distance, int32_t(PickMask(camera)), triggerMode, hit))
        return nullptr;
    return GetOrCreateScriptingWrapper(physics->GetHitGameObject(hit));
}

ScriptingObjectPtr INTERNAL_CALL_RaycastTry2D(ScriptingObjectPtr self, const Ray* ray, float distance, int32_t)
{
    IPhysics2D* physics = GetPhysics2DManager();
    Ray pick;
    // The same gate as the 3D pick, and it must come before the query for the same reason: pick is
    // filled only when PickRay returns true.
    if (physics == nullptr || !PickRay(*ray, distance, pick))
        return nullptr;
    const Camera& camera = Self(self);
    RaycastHit2D hit;
    // Here the mask comes before the distance, the reverse of the 3D call, and there is no trigger
    // mode to pass on.
    if (!physics->GetRayIntersection(pick, hit, PickMask(camera), distance))
        return nullptr;
    return GetOrCreateScriptingWrapper(physics->GetHitGameObject(hit));
}

// The camera's frame stage to the managed class's Fire method with the camera.
void InvokeManagedCameraCallback(Camera& camera, int32_t callback)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    // Whatever is neither pre-cull nor pre-render ends in the post-render method, so a new stage
    // needs its own case here or it would fire OnPostRender.
    ScriptingMethodPtr method = callback == kManagedCameraFireOnPreCull    ? common.cameraFireOnPreCull
                                : callback == kManagedCameraFireOnPreRender ? common.cameraFireOnPreRender
                                                                            : common.cameraFireOnPostRender;
    // A class without the method skips the stage, before a wrapper is made for the camera.
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddObject(GetOrCreateScriptingWrapper(&camera));
    invocation.SetObjectInstanceID(camera.GetInstanceID());
    // An exception from the managed method is received in this local and not handed on to the
    // caller of the stage.
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

ScriptingObjectPtr get_main()
{
    // The main camera is looked up anew on each call, and no result is kept here.
    return GetOrCreateScriptingWrapper(FindMainCamera());
}

ScriptingObjectPtr get_current()
{
    const RenderManager* manager = TryGetRenderManager();
    return manager != nullptr ? GetOrCreateScriptingWrapper(manager->GetCurrentCamera()) : nullptr;
}

int32_t get_allCamerasCount()
{
    // Uses the same count as GetAllCameras, so an array sized by this call is large enough as long
    // as no camera is added to the lists in between.
    return CameraCount();
}

// The on-screen cameras in list order, then the off-screen ones; nulls after them.
int32_t GetAllCameras(ScriptingArrayPtr cameras)
{
    if (cameras == nullptr)
        RaiseNullException("(null)");
    const int32_t count = CameraCount();
    // A longer array is accepted. A shorter one raises before any element is written, so the
    // script's array is never left half filled.
    if (ScriptingArrayLength(cameras) < count)
        RaiseArgumentException("Passed in array to fill with cameras is to small to hold the number of cameras. Use "
                               "Camera.allCamerasCount to get the needed size.");
    // The index runs on across both lists. With 2 on-screen cameras, 1 off-screen and an array of
    // 5, slots 0 and 1 take the on-screen ones, slot 2 the off-screen one, slots 3 and 4 become
    // null, and 3 is returned.
    int32_t index = 0;
    if (const RenderManager* manager = TryGetRenderManager())
    {
        for (const RenderManager::CameraList* list : {&manager->GetOnscreenCameras(), &manager->GetOffscreenCameras()})
            for (int32_t instanceID : *list)
                ScriptingArraySetRef(cameras, index++, GetOrCreateScriptingWrapper(ListedCamera(instanceID)));
    }
    // Clearing the tail removes references left from an earlier fill, which would otherwise look
    // like current cameras and keep their managed objects reachable. With no render manager the
    // whole array is cleared.
    for (int32_t rest = index; rest < ScriptingArrayLength(cameras); ++rest)
        ScriptingArraySetRef(cameras, rest, nullptr);
    return count;
}
}

// Binds the functions above to the managed class by name, then installs the callbacks for the
// opposite direction. A function missing from this list cannot be reached from scripts, even
// though it compiles.
void RegisterCameraBindings()
{
    using namespace CameraBindings;
// The function's own name is made into the managed name, so get_depth registers as
// "VornaEngine.Camera::get_depth" and renaming a function, prefix included, changes what it binds
// to. The cast to a plain pointer drops the signature, so the compiler cannot check parameters
// against the managed declaration; both sides must be changed together.
#define CAMERA_BINDING(name) RegisterInternalCall("VornaEngine.Camera::" #name, reinterpret_cast<const void*>(&name))
    CAMERA_BINDING(get_fieldOfView);
    CAMERA_BINDING(set_fieldOfView);
    CAMERA_BINDING(get_nearClipPlane);
    CAMERA_BINDING(set_nearClipPlane);
    CAMERA_BINDING(get_farClipPlane);
    CAMERA_BINDING(set_farClipPlane);
    CAMERA_BINDING(get_orthographicSize);
    CAMERA_BINDING(set_orthographicSize);
    CAMERA_BINDING(get_orthographic);
    CAMERA_BINDING(set_orthographic);
    CAMERA_BINDING(get_depth);
    CAMERA_BINDING(set_depth);
    CAMERA_BINDING(get_aspect);
    CAMERA_BINDING(set_aspect);
    CAMERA_BINDING(get_cullingMask);
    CAMERA_BINDING(set_cullingMask);
    CAMERA_BINDING(get_eventMask);
    CAMERA_BINDING(set_eventMask);
    CAMERA_BINDING(get_clearFlags);
    CAMERA_BINDING(set_clearFlags);
    CAMERA_BINDING(get_pixelHeight);
    CAMERA_BINDING(INTERNAL_get_backgroundColor);
    CAMERA_BINDING(INTERNAL_set_backgroundColor);
    CAMERA_BINDING(INTERNAL_get_rect);
    CAMERA_BINDING(INTERNAL_set_rect);
    CAMERA_BINDING(INTERNAL_get_pixelRect);
    CAMERA_BINDING(INTERNAL_set_pixelRect);
    CAMERA_BINDING(INTERNAL_get_worldToCameraMatrix);
    CAMERA_BINDING(INTERNAL_get_projectionMatrix);
    CAMERA_BINDING(get_targetTexture);
    CAMERA_BINDING(set_targetTexture);
    CAMERA_BINDING(INTERNAL_CALL_WorldToScreenPoint);
    CAMERA_BINDING(INTERNAL_CALL_WorldToViewportPoint);
    CAMERA_BINDING(INTERNAL_CALL_ViewportToWorldPoint);
    CAMERA_BINDING(INTERNAL_CALL_ScreenToWorldPoint);
    CAMERA_BINDING(INTERNAL_CALL_ScreenToViewportPoint);
    CAMERA_BINDING(INTERNAL_CALL_ScreenPointToRay);
    CAMERA_BINDING(get_main);
    CAMERA_BINDING(get_current);
    CAMERA_BINDING(get_allCamerasCount);
    CAMERA_BINDING(GetAllCameras);
    CAMERA_BINDING(get_hdr);
    CAMERA_BINDING(get_transparencySortMode);
    CAMERA_BINDING(set_transparencySortMode);
    CAMERA_BINDING(get_depthTextureMode);
    CAMERA_BINDING(set_depthTextureMode);
    CAMERA_BINDING(Render);
    CAMERA_BINDING(RenderWithShader);
    CAMERA_BINDING(CopyFrom);
    CAMERA_BINDING(INTERNAL_CALL_RaycastTry);
    CAMERA_BINDING(INTERNAL_CALL_RaycastTry2D);
#undef CAMERA_BINDING
    // The calls and the frame stages the class answers come up together, before any managed code runs.
    InstallManagedCameraCallbacks();
}

void InstallManagedCameraCallbacks()
{
    // The camera code reaches managed scripts through this one function pointer. Assigning it
    // again stores the same address, so a repeated call does not add a second callback.
    GetCameraServices().invokeManagedCameraCallback = &CameraBindings::InvokeManagedCameraCallback;
    InstallScriptImageEffects();
}

// The managed ray (origin, then direction) is written as this engine record.
static_assert(sizeof(Ray) == 6 * sizeof(float) && offsetof(Ray, direction) == 3 * sizeof(float), "Ray has the managed layout");

/*
 * Casts the pointer's ray into the 3D physics scene and appends the hits, nearest first, to the
 * caller's result list. Everything starts from ViewCamera: it gives the depth rank, the layer mask
 * and, through PointerRay, the ray and its length. PointerRay is also the gate for a cast, since
 * without a live camera it returns null and the list stays untouched.
 */
#include "ScriptingAPI/UI/Events/PhysicsRaycaster.h"

#include <algorithm>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/RaycastHit.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

namespace VornaEngine::UI
{
void PhysicsRaycaster::Construct()
{
    // All bits are set, so until a filter is assigned only the camera's culling mask limits the
    // layers.
    m_LayerFilter = LayerMask{-1};
}

Managed::Ref<Camera> PhysicsRaycaster::ViewCamera()
{
    // The object's own camera is looked up once and kept. While none is found the lookup repeats
    // on each call, so a camera added later is picked up; the main camera is returned without
    // being cached.
    if (VornaEngine::Object::OperatorEquals(m_CachedCamera.Get(), nullptr))
        m_CachedCamera = GetComponent<Camera>();
    return VornaEngine::Object::OperatorBool(m_CachedCamera.Get()) ? m_CachedCamera : Camera::GetMain();
}

int32_t PhysicsRaycaster::CameraDepthRank()
{
    Managed::Ref<Camera> camera = ViewCamera();
    // Depths that differ only in the fraction share a rank: 1.2 and 1.9 both give 1.
    return VornaEngine::Object::OperatorBool(camera.Get()) ? int32_t(camera->GetDepth()) : kNoCameraDepthRank;
}

int32_t PhysicsRaycaster::EffectiveLayerMask()
{
    Managed::Ref<Camera> camera = ViewCamera();
    // A layer must be set in both masks: culling mask 0111 and filter 0101 leave 0101 in binary.
    // Without a camera the mask is -1, which is every layer.
    return VornaEngine::Object::OperatorBool(camera.Get()) ? camera->GetCullingMask() & m_LayerFilter.m_Mask : -1;
}

Managed::Ref<Camera> PhysicsRaycaster::PointerRay(PointerEventRecord* pointer, RaycastResultList* results, Ray& ray, float& length)
{
    Managed::Ref<Camera> camera = ViewCamera();
    // This test precedes the null check, so without a camera even null arguments end quietly.
    if (!VornaEngine::Object::OperatorBool(camera.Get()))
        return nullptr;
    if (pointer == nullptr || results == nullptr)
        Managed::ThrowNullReference();
    const Vector2 screen = pointer->GetScreenPosition();
    // A near plane at 0.5 and a far plane at 100 give a length of 99.5.
    length = camera->GetFarClipPlane() - camera->GetNearClipPlane();
    ray = camera->ScreenPointToRay(Vector3{screen.x, screen.y, 0.0f});
    return camera;
}

void PhysicsRaycaster::Cast(PointerEventRecord* pointer, RaycastResultList* results)
{
    Ray ray{};
    float length = 0.0f;
    Managed::Ref<Camera> camera = PointerRay(pointer, results, ray, length);
    if (!camera)
        return;
    Managed::Ref<System::Array> hits = Physics::RaycastAll(ray, length, EffectiveLayerMask());
    const int32_t count = hits->GetLength();
    // An empty array has no element 0 to point at, so the pointer stays null and the loop below
    // does not run.
    RaycastHit* first = count > 0 ? &hits->At<RaycastHit>(0) : nullptr;
    // std::sort is not stable, so hits at equal distances may come out in either order.
    if (count > 1)
        std::sort(first, first + count, [](const RaycastHit& a, const RaycastHit& b) { return a.m_Distance < b.m_Distance; });
    for (int32_t i = 0; i < count; ++i)
    {
        const RaycastHit& hit = first[i];
        if (!VornaEngine::Object::OperatorBool(hit.m_Collider.Get()))
            continue;
        RaycastResult result;
        result.m_GameObject = hit.m_Collider->GetGameObject();
        result.m_Raycaster = this;
        result.m_Distance = hit.m_Distance;
        result.m_HitPoint = hit.m_Point;
        result.m_HitNormal = hit.m_Normal;
        result.m_ScreenPoint = pointer->GetScreenPosition();
        // Taken after sorting and from the result count, so the order follows the distance and
        // skipped hits leave no gap.
        result.m_HitOrder = float(results->GetCount());
        results->Add(result);
    }
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(PhysicsRaycaster, "VornaEngine.UI", "PhysicsRaycaster", GetUIAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kPhysicsRaycasterMenu);
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.Camera");
    VORNA_FIELD(m_CachedCamera);
    VORNA_FIELD(m_LayerFilter).Attribute<VornaEngine::SerializeField>();
    VORNA_CONSTRUCTOR(Construct);
    // The get_ and set_ names follow the .NET convention for property accessors.
    VORNA_NAMED_METHOD("get_ViewCamera", ViewCamera).Override();
    VORNA_NAMED_METHOD("get_CameraDepthRank", CameraDepthRank);
    VORNA_NAMED_METHOD("get_EffectiveLayerMask", EffectiveLayerMask);
    VORNA_NAMED_METHOD("get_LayerFilter", GetLayerFilter);
    VORNA_NAMED_METHOD("set_LayerFilter", SetLayerFilter);
    VORNA_METHOD(Cast).Override();
VORNA_CLASS_END

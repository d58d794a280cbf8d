/*
 * Turns a pointer position into event results for objects with 2D colliders. The base class
 * supplies the camera, ray and length through PointerRay and the layers through
 * EffectiveLayerMask, so the camera choice and filtering are the same as for 3D colliders. The
 * hits are not sorted here; each result carries its list position and the renderer's sorting
 * values.
 */
#include "ScriptingAPI/UI/Events/Physics2DRaycaster.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "ScriptingAPI/Physics/Physics2D.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

namespace VornaEngine::UI
{
void Physics2DRaycaster::Cast(PointerEventRecord* pointer, RaycastResultList* results)
{
    Ray ray{};
    float length = 0.0f;
    Managed::Ref<Camera> camera = PointerRay(pointer, results, ray, length);
    if (!camera)
        return;
    Managed::Ref<System::Array> hits = Physics2D::GetRayIntersectionAll(ray, length, EffectiveLayerMask());
    const Vector3 eye = camera->GetTransform()->GetPosition();
    for (int32_t i = 0; i < hits->GetLength(); ++i)
    {
        const RaycastHit2D& hit = hits->At<RaycastHit2D>(i);
        // A hit whose collider is null or no longer live yields no result.
        if (!VornaEngine::Object::OperatorBool(hit.m_Collider.Get()))
            continue;
        Managed::Ref<GameObject> object = hit.m_Collider->GetGameObject();
        Managed::Ref<Renderer> renderer = object->GetComponent<Renderer>();
        const bool sorted = VornaEngine::Object::OperatorBool(renderer.Get());
        Managed::Ref<Transform> transform = hit.GetTransform();
        // The distance runs from the camera to the transform's position, not to the hit point.
        // With the camera at (0, 0, -10) and the transform at (0, 0, 0) it is 10 wherever the
        // collider was hit.
        const Vector3 at = (VornaEngine::Object::OperatorBool(transform.Get()) ? transform : object->GetTransform())->GetPosition();
        RaycastResult result;
        result.m_GameObject = object;
        result.m_Raycaster = this;
        result.m_Distance = Vector3::DistanceBetween(eye, at);
        result.m_HitPoint = Vector3{hit.m_Point.x, hit.m_Point.y, 0.0f};
        result.m_HitNormal = Vector3{hit.m_Normal.x, hit.m_Normal.y, 0.0f};
        result.m_ScreenPoint = pointer->GetScreenPosition();
        // The count is read before the add and includes results already in the list: after three
        // earlier ones the first hit here gets 3.
        result.m_HitOrder = float(results->GetCount());
        result.m_SortingLayerId = sorted ? renderer->GetSortingLayerID() : 0;
        result.m_SortingRank = sorted ? renderer->GetSortingOrder() : 0;
        results->Add(result);
    }
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(Physics2DRaycaster, "VornaEngine.UI", "Physics2DRaycaster", GetUIAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kPhysics2DRaycasterMenu);
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.Camera");
    VORNA_METHOD(Cast).Override();
VORNA_CLASS_END

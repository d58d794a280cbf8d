// Which object a pointer is over: each event camera in list order casts its ray through the
// screen point and the first one that finds an acceptable object wins. The widget modes take the
// visible widget of highest raycast depth among all hits that no enclosing panel clips away.
#include <cmath>
#include <utility>
#include <vector>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/Physics2D.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "ScriptingAPI/Physics/Rigidbody2D.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::GameObject;
using VornaEngine::Vector3;

Managed::Ref<UICamera::HitList> UICamera::s_HitList;

namespace
{
constexpr int32_t kNoRaycastDepth = 2147483647;
constexpr float kVisibleAlpha = 0.001f;

VornaEngine::RaycastHit& HitAt(System::Array& hits, int32_t index)
{
    return *static_cast<VornaEngine::RaycastHit*>(hits.GetElementAddress(index, sizeof(VornaEngine::RaycastHit)));
}

// The widget of a hit list entry's object, listed while no script has run since (no hit test,
// no panel made): the pick then reads that widget's kept panel instead of searching the
// object's ancestors again. Unheld: until a script runs nothing can destroy either.
struct ListedWidget
{
    GameObject* object;
    UIWidget* widget;
};

std::vector<ListedWidget>& ListedWidgets()
{
    static std::vector<ListedWidget> s_Listed;
    return s_Listed;
}

bool ShownThroughPanels(const Vector3& worldPoint, UIPanel* nearest)
{
    for (UIPanel* panel = nearest; UICamera::IsLive(panel); panel = panel->enclosingPanel.Get())
        if (!panel->ShowsPoint(worldPoint))
            return false;
    return true;
}

Managed::Ref<GameObject> ObjectOf(VornaEngine::Component* component)
{
    return UICamera::IsLive(component) ? component->GetGameObject() : nullptr;
}

// The nearest T on the transform or above, stopping (null) at a panel.
template<class T>
Managed::Ref<T> RootBodyBelowPanel(VornaEngine::Transform* transform)
{
    for (Managed::Ref<VornaEngine::Transform> t = transform; UICamera::IsLive(t.Get()); t = t->GetParent())
    {
        if (UICamera::IsLive(t->GetComponent<UIPanel>().Get()))
            return nullptr;
        if (Managed::Ref<T> body = t->GetComponent<T>(); UICamera::IsLive(body.Get()))
            return body;
    }
    return nullptr;
}
}

UICamera::HitList& UICamera::GetHitList()
{
    if (!s_HitList)
        s_HitList = Managed::New<HitList>();
    return *s_HitList;
}

int32_t UICamera::CompareHitDepth(DepthEntry& a, DepthEntry& b)
{
    return b.depth > a.depth ? 1 : (b.depth < a.depth ? -1 : 0);
}

Managed::Ref<VornaEngine::Rigidbody> UICamera::RootRigidbodyOf(VornaEngine::Transform* transform)
{
    return RootBodyBelowPanel<VornaEngine::Rigidbody>(transform);
}

Managed::Ref<VornaEngine::Rigidbody2D> UICamera::RootRigidbody2DOf(VornaEngine::Transform* transform)
{
    return RootBodyBelowPanel<VornaEngine::Rigidbody2D>(transform);
}

bool UICamera::IsPointVisible(const Vector3& worldPoint, GameObject* gameObject)
{
    // A panel's point test runs no script: the found panel holds the chain above it.
    Managed::Ref<UIPanel> nearest = XeloTools::FindComponentUpward<UIPanel>(gameObject);
    return ShownThroughPanels(worldPoint, nearest.Get());
}

bool UICamera::IsHitVisible(const DepthEntry& entry)
{
    return IsPointVisible(entry.point, entry.hitObject.Get());
}

bool UICamera::IsListedHitVisible(const DepthEntry& entry)
{
    for (const ListedWidget& listed : ListedWidgets())
        if (listed.object == entry.hitObject.Get())
            return ShownThroughPanels(entry.point, listed.widget->UpwardPanel());
    return IsHitVisible(entry);
}

bool UICamera::AcceptsWidgetHit(GameObject* gameObject, const Vector3& worldPoint, Managed::Ref<UIWidget>* plainWidget)
{
    Managed::Ref<UIWidget> widget = gameObject->GetComponent<UIWidget>();
    if (UICamera::IsLive(widget.Get()))
    {
        if (!widget->alphaVisible || !widget->panelVisible || !(widget->chainAlpha > kVisibleAlpha) || !widget->GetActiveAndEnabled())
            return false;
        if (!widget->hitTest)
        {
            if (plainWidget != nullptr)
                *plainWidget = std::move(widget);
            return true;
        }
        Vector3 point = worldPoint;
        void* arguments[] = {&point};
        return Managed::UnboxAs<bool>(widget->hitTest->Invoke(arguments));
    }
    Managed::Ref<UIAnchoredRect> rect = XeloTools::FindComponentUpward<UIAnchoredRect>(gameObject);
    return !UICamera::IsLive(rect.Get()) || !(rect->chainAlpha < kVisibleAlpha);
}

bool UICamera::AcceptsSingleHit(GameObject* gameObject, const Vector3& worldPoint)
{
    return UICamera::IsLive(gameObject) && AcceptsWidgetHit(gameObject, worldPoint) && IsPointVisible(worldPoint, gameObject);
}

void UICamera::AddHitEntry(Managed::Ref<GameObject> gameObject, VornaEngine::RaycastHit* hit, const Vector3& worldPoint)
{
    if (!UICamera::IsLive(gameObject.Get()))
        return;
    Managed::Ref<UIWidget> widget;
    const bool accepted = AcceptsWidgetHit(gameObject.Get(), worldPoint, &widget);
    // Only a widget its flags accepted, whose panel is known, comes through here without a
    // script running; after any other entry the widgets listed before are forgotten.
    const bool listable = widget && widget->panel;
    // The object's own widget gives the depth the object's lookup would (it finds that widget).
    const int32_t depth = !accepted ? kNoRaycastDepth : widget ? widget->GetHitDepth() : XeloTools::RaycastDepthOf(gameObject.Get());
    std::vector<ListedWidget>& listed = ListedWidgets();
    if (!listable)
        listed.clear();
    if (depth == kNoRaycastDepth)
        return;
    if (listable)
        listed.push_back({gameObject.Get(), widget.Get()});
    // Filled in its slot, every part of it.
    DepthEntry& entry = GetHitList().AddSlot();
    entry.depth = depth;
    // The point first: it may be the taken hit's own.
    entry.point = worldPoint;
    // The physics results are dropped after the cast: the entry takes the hit's collider and
    // the caller's object without counting either up again.
    entry.hit = hit != nullptr ? std::move(*hit) : VornaEngine::RaycastHit{};
    entry.hitObject = std::move(gameObject);
}

bool UICamera::PickDeepestVisible(bool keepsHit)
{
    HitList& hits = GetHitList();
    // Through a lambda, so that the comparison is inlined in the sort's loop.
    hits.SortWith([](DepthEntry& a, DepthEntry& b) { return CompareHitDepth(a, b); });
    bool found = false;
    for (int32_t i = 0; i < hits.size && !found; ++i)
    {
        DepthEntry& entry = hits[i];
        if (!IsListedHitVisible(entry))
            continue;
        if (keepsHit)
            lastRaycastHit = entry.hit;
        lastHitObject = entry.hitObject;
        lastHitWorldPosition = entry.point;
        found = true;
    }
    // The entries let go of their objects; the array stays for the next cast.
    for (int32_t i = 0; i < hits.size; ++i)
        hits[i] = DepthEntry{};
    hits.Clear();
    ListedWidgets().clear();
    return found;
}

bool UICamera::RaycastWith(const Vector3& screenPoint)
{
    if (!XeloTools::GetActiveAndEnabled(this))
        return false;
    currentCamera = GetCachedCamera();
    // An event camera without an engine camera is a configuration error: the handle raises
    // NullReferenceException.
    Managed::Ref<VornaEngine::Camera> camera = currentCamera;
    const Vector3 viewport = camera->ScreenToViewportPoint(screenPoint);
    if (std::isnan(viewport.x) || std::isnan(viewport.y) || viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f)
        return false;
    const VornaEngine::Ray ray = camera->ScreenPointToRay(screenPoint);
    const int32_t mask = camera->GetCullingMask() & eventLayerMask;
    const float length = raycastRange > 0.0f ? raycastRange : camera->GetFarClipPlane() - camera->GetNearClipPlane();
    switch (raycastMode)
    {
        case World3D:
        {
            if (!VornaEngine::Physics::RaycastRayWithHitMask(ray, lastRaycastHit, length, mask))
                return false;
            lastHitWorldPosition = lastRaycastHit.m_Point;
            lastHitObject = ObjectOf(lastRaycastHit.m_Collider.Get());
            // The first listed camera decides, as it does for every camera's hits.
            Managed::Ref<UICamera> first = GetFirstEventCamera();
            if (!first->deliverToColliders)
                if (Managed::Ref<VornaEngine::Rigidbody> body = RootRigidbodyOf(lastHitObject->GetTransform().Get()))
                    lastHitObject = body->GetGameObject();
            return true;
        }
        case Widgets3D:
        {
            Managed::Ref<System::Array> found = VornaEngine::Physics::RaycastAll(ray, length, mask);
            const int32_t count = found ? found->GetLength() : 0;
            if (count == 0)
                return false;
            if (count == 1)
            {
                const VornaEngine::RaycastHit& hit = HitAt(*found, 0);
                Managed::Ref<GameObject> go = ObjectOf(hit.m_Collider.Get());
                if (!AcceptsSingleHit(go.Get(), hit.m_Point))
                    return false;
                lastRaycastHit = hit;
                lastHitWorldPosition = hit.m_Point;
                lastHitObject = go;
                return true;
            }
            // Nothing listed by a cast a script's exception cut short.
            ListedWidgets().clear();
            for (int32_t i = 0; i < count; ++i)
            {
                VornaEngine::RaycastHit& hit = HitAt(*found, i);
                AddHitEntry(ObjectOf(hit.m_Collider.Get()), &hit, hit.m_Point);
            }
            return PickDeepestVisible(true);
        }
        case World2D:
        {
            float enter = 0.0f;
            if (!s_Plane2D.RaycastRay(ray, enter))
                return false;
            lastHitWorldPosition = ray.GetPointAtDistance(enter);
            Managed::Ref<VornaEngine::Collider2D> collider =
                VornaEngine::Physics2D::OverlapPoint(VornaEngine::Vector2{lastHitWorldPosition.x, lastHitWorldPosition.y}, mask);
            if (!UICamera::IsLive(collider.Get()))
                return false;
            lastHitObject = collider->GetGameObject();
            if (!deliverToColliders)
                if (Managed::Ref<VornaEngine::Rigidbody2D> body = RootRigidbody2DOf(lastHitObject->GetTransform().Get()))
                    lastHitObject = body->GetGameObject();
            return true;
        }
        case Widgets2D:
        {
            float enter = 0.0f;
            if (!s_Plane2D.RaycastRay(ray, enter))
                return false;
            const Vector3 point = ray.GetPointAtDistance(enter);
            lastHitWorldPosition = point;
            Managed::Ref<System::Array> found = VornaEngine::Physics2D::OverlapPointAll(VornaEngine::Vector2{point.x, point.y}, mask);
            const int32_t count = found ? found->GetLength() : 0;
            if (count == 0)
                return false;
            if (count == 1)
            {
                Managed::Ref<GameObject> go = ObjectOf(static_cast<VornaEngine::Collider2D*>(found->GetRef(0)));
                if (!AcceptsSingleHit(go.Get(), point))
                    return false;
                lastHitObject = go;
                return true;
            }
            ListedWidgets().clear();
            for (int32_t i = 0; i < count; ++i)
                AddHitEntry(ObjectOf(static_cast<VornaEngine::Collider2D*>(found->GetRef(i))), nullptr, point);
            return PickDeepestVisible(false);
        }
        default:
            return false;
    }
}

bool UICamera::Raycast(const Vector3& screenPoint)
{
    List& cameras = GetEventCameras();
    for (int32_t i = 0; i < cameras.size; ++i)
        if (Managed::Ref<UICamera> camera = cameras[i]; camera->RaycastWith(screenPoint))
            return true;
    return false;
}

void UICamera::RaycastTouch(TouchRecord* touch)
{
    if (!Raycast(Vector3{touch->position.x, touch->position.y, 0.0f}))
        lastHitObject = fallbackReceiver;
    if (!UICamera::IsLive(lastHitObject.Get()))
        lastHitObject = s_MessageObserver;
    touch->lastObject = touch->currentObject;
    touch->currentObject = lastHitObject;
    s_LastPointerPosition = touch->position;
}

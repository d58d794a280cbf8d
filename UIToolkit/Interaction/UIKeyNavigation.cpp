/*
 * Each enabled component is in one shared list, and FindInDirection scans that list for the best
 * neighbour. Arrow keys arrive in OnNavigate and tab in OnKey; both first claim the frame's single
 * step through TakeFrameStep, then ask the Find methods for a target. Those go through FindAlong,
 * which prefers the explicit target and searches only if searchLimit allows the direction. The
 * result is handed to the event camera as the hovered object, so no component stores the current
 * highlight. The object, widget and collider of each candidate are cached to keep repeated
 * searches cheap.
 */
#include "UIToolkit/Interaction/UIKeyNavigation.h"

#include <cfloat>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "UIToolkit/Interaction/UIPopupList.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIWidget.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Object;
using VornaEngine::Vector3;

Ref<UIKeyNavigation::List> UIKeyNavigation::s_EnabledList;

namespace
{
constexpr int32_t kTabKey = 9;
constexpr int32_t kUpArrow = 273;
constexpr int32_t kDownArrow = 274;
constexpr int32_t kRightArrow = 275;
constexpr int32_t kLeftArrow = 276;
constexpr int32_t kRightShift = 303;
constexpr int32_t kLeftShift = 304;

// The enabled flag of the object's 2D collider; false without one.
bool KeyNavigationCollider2DEnabled(GameObject& gameObject)
{
    Ref<VornaEngine::Collider2D> collider2D = gameObject.GetComponent<VornaEngine::Collider2D>();
    return Object::OperatorBool(collider2D.Get()) && collider2D->GetEnabled();
}

// The enabled flag of the object's 3D collider, else of its 2D collider; false without one.
bool KeyNavigationColliderEnabled(GameObject& gameObject)
{
    // A 3D collider decides alone: if it is disabled the answer is false, even with an enabled 2D
    // one beside it.
    if (Ref<VornaEngine::Collider> collider = gameObject.GetComponent<VornaEngine::Collider>(); Object::OperatorBool(collider.Get()))
        return collider->GetEnabled();
    return KeyNavigationCollider2DEnabled(gameObject);
}

// The list is built in full before the call, so all four searches have run by the time the first
// result that is not null is picked. Their order sets only the preference.
Ref<GameObject> KeyNavigationFirstOf(std::initializer_list<Ref<GameObject>> found)
{
    for (const Ref<GameObject>& object : found)
        if (object)
            return object;
    return nullptr;
}
}

UIKeyNavigation::List& UIKeyNavigation::GetEnabledList()
{
    if (!s_EnabledList)
        s_EnabledList = Managed::New<List>();
    return *s_EnabledList;
}

Ref<UIKeyNavigation> UIKeyNavigation::GetCurrent()
{
    Ref<GameObject> hovered = UICamera::GetHoveredObject();
    return Object::OperatorBool(hovered.Get()) ? hovered->GetComponent<UIKeyNavigation>() : nullptr;
}

bool UIKeyNavigation::GetIsSelectable()
{
    return XeloTools::GetActiveAndEnabled(this) && KeyNavigationColliderEnabled(*GetGameObject());
}

// Needs no UIKeyNavigation on the object, so an explicit target can be any active object with an
// enabled collider. The activity test comes first because FindAlong also passes targets that were
// left unset.
bool UIKeyNavigation::IsNavigable(GameObject* gameObject)
{
    return XeloTools::GetActive(gameObject) && KeyNavigationColliderEnabled(*gameObject);
}

// The explicit target is tested before the limit, so it works even in a forbidden direction: under
// LeftRightOnly a navigable upTarget is still returned, but without one the result is null.
Ref<GameObject> UIKeyNavigation::FindAlong(GameObject* target, bool horizontal, const Vector3& direction)
{
    if (IsNavigable(target))
        return target;
    const int32_t forbidden = horizontal ? UpDownOnly : LeftRightOnly;
    if (searchLimit == forbidden || searchLimit == TargetsOnly)
        return nullptr;
    // Sideways searches count vertical offsets twice, up and down searches horizontal ones.
    return horizontal ? FindInDirection(direction, 1.0f, 2.0f) : FindInDirection(direction, 2.0f, 1.0f);
}

Ref<GameObject> UIKeyNavigation::FindLeft()
{
    return FindAlong(leftTarget.Get(), true, Vector3{-1.0f, 0.0f, 0.0f});
}

Ref<GameObject> UIKeyNavigation::FindRight()
{
    return FindAlong(rightTarget.Get(), true, Vector3{1.0f, 0.0f, 0.0f});
}

Ref<GameObject> UIKeyNavigation::FindUp()
{
    return FindAlong(upTarget.Get(), false, Vector3{0.0f, 1.0f, 0.0f});
}

Ref<GameObject> UIKeyNavigation::FindDown()
{
    return FindAlong(downTarget.Get(), false, Vector3{0.0f, -1.0f, 0.0f});
}

namespace
{
// NavigationCenter with the object's widget (or null) and its layer's event camera (or null)
// already looked up.
Vector3 NavigationCenterWith(GameObject* gameObject, UIWidget* widget, UICamera* eventCamera)
{
    const Vector3 centre = Object::OperatorBool(widget) ? widget->GetWorldCornersMidpoint() : gameObject->GetTransform()->GetPosition();
    if (eventCamera == nullptr)
        return centre;
    Vector3 screen = eventCamera->GetCachedCamera()->WorldToScreenPoint(centre);
    // Dropping the depth makes angles and distances depend only on where things appear on the
    // screen.
    screen.z = 0.0f;
    return screen;
}
}

Vector3 UIKeyNavigation::NavigationCenter(GameObject* gameObject)
{
    return NavigationCenterWith(gameObject, gameObject->GetComponent<UIWidget>().Get(), UICamera::EventCameraForLayer(gameObject->GetLayer()).Get());
}

// Rejects candidates outside the cone around the direction, then keeps the smallest weighted
// squared distance. The direction is local, so a rotated object searches along its own axes.
// Searching right from an unrotated object, an offset of (100, 40) scores 100² + 80² = 16400 and
// (120, 0) scores 14400, so the one straight ahead wins although it is further away. Returns null
// when nothing qualifies.
Ref<GameObject> UIKeyNavigation::FindInDirection(const Vector3& direction, float xWeight, float yWeight)
{
    Ref<VornaEngine::Transform> transform = GetTransform();
    const Vector3 worldDirection = transform->TransformDirection(direction);
    const Vector3 own = NavigationCenter(GetGameObject().Get());
    Ref<GameObject> best;
    float bestDistance = FLT_MAX;
    List& candidates = GetEnabledList();
    // No layer has this number, so the first candidate that gets that far looks up its camera.
    int32_t cameraLayer = -1;
    Ref<UICamera> eventCamera;
    for (int32_t i = 0; i < candidates.size; ++i)
    {
        UIKeyNavigation* candidate = candidates[i].Get();
        // GetIsSelectable with the candidate's game object read once.
        if (candidate == this || candidate->searchLimit == TargetsOnly || !Object::OperatorBool(candidate) || !candidate->GetEnabled())
            continue;
        // The candidate's caches hold its object and widget through the search.
        GameObject& object = candidate->OwnObject();
        if (!object.GetActiveInHierarchy() || !candidate->ColliderEnabled(object))
            continue;
        UIWidget* widget = candidate->FirstWidget(object);
        // A fully transparent widget cannot be seen, so it is passed over even though its collider
        // is enabled.
        if (Object::OperatorBool(widget) && widget->GetAlpha() == 0.0f)
            continue;
        // No script runs during the search: a layer's event camera stays the one last looked up.
        const int32_t layer = object.GetLayer();
        if (layer != cameraLayer)
        {
            cameraLayer = layer;
            eventCamera = UICamera::EventCameraForLayer(layer);
        }
        Vector3 offset = NavigationCenterWith(&object, widget, eventCamera.Get()) - own;
        // 0.707 is about the cosine of 45°. Searching right, an offset of (100, 90) gives 0.74 and
        // stays, while (100, 110) gives 0.67 and is dropped. This uses the unweighted offset, so
        // the weights change the ranking but not the cone.
        if (Vector3::Dot(worldDirection, offset.GetNormalized()) < 0.707f)
            continue;
        // Turned back into the object's own axes, since the weights are meant for its sideways and
        // upward directions. Scaling before this would skew the result for a rotated object.
        offset = transform->InverseTransformDirection(offset);
        offset.x *= xWeight;
        offset.y *= yWeight;
        // Squared distances rank the same as real ones, so no root is needed.
        const float distance = offset.GetSquaredMagnitude();
        if (distance > bestDistance)
            continue;
        best = &object;
        bestDistance = distance;
    }
    return best;
}

GameObject& UIKeyNavigation::OwnObject()
{
    if (!Object::OperatorBool(gameObjectCache.Get()))
        gameObjectCache = GetGameObject();
    return *gameObjectCache;
}

// Returns null for an object without a widget. The cache then stays empty and the lookup repeats
// at the next search, so a widget added later is found.
UIWidget* UIKeyNavigation::FirstWidget(GameObject& object)
{
    if (!Object::OperatorBool(widgetCache.Get()))
        widgetCache = object.GetComponent<UIWidget>();
    return widgetCache.Get();
}

// Only the 3D collider is cached. An object with just a 2D one has both looked up on each call.
bool UIKeyNavigation::ColliderEnabled(GameObject& object)
{
    if (!Object::OperatorBool(colliderCache.Get()))
        colliderCache = object.GetComponent<VornaEngine::Collider>();
    if (Object::OperatorBool(colliderCache.Get()))
        return colliderCache->GetEnabled();
    return KeyNavigationCollider2DEnabled(object);
}

// Asking takes the step, so call it once per event and only when ready to act on it. The frame
// number is shared by all components: if the highlight moves and the newly hovered one gets the
// same key in that frame, it does not move on again. An open popup returns before the frame is
// recorded and so uses up nothing.
bool UIKeyNavigation::TakeFrameStep()
{
    if (UIPopupList::GetIsOpen())
        return false;
    const int32_t frame = VornaEngine::Time::GetFrameCount();
    if (lastNavigationFrame == frame)
        return false;
    lastNavigationFrame = frame;
    return true;
}

// The step is spent even when the key is no arrow or no target is found; the highlight then stays
// where it is.
void UIKeyNavigation::OnNavigate(int32_t key)
{
    if (!TakeFrameStep())
        return;
    Ref<GameObject> target;
    switch (key)
    {
    case kUpArrow: target = FindUp(); break;
    case kDownArrow: target = FindDown(); break;
    case kRightArrow: target = FindRight(); break;
    case kLeftArrow: target = FindLeft(); break;
    default: return;
    }
    if (target)
        UICamera::SetHoveredObject(target.Get());
}

// The step is claimed before the key is compared, so other keys use it up too. The tab target is
// taken as set, without the IsNavigable test that explicit arrow targets go through.
void UIKeyNavigation::OnKey(int32_t key)
{
    if (!TakeFrameStep() || key != kTabKey)
        return;
    Ref<GameObject> target = tabTarget;
    if (!target)
    {
        const bool shift = UICamera::KeyHeld(kLeftShift) || UICamera::KeyHeld(kRightShift);
        target = shift ? KeyNavigationFirstOf({FindLeft(), FindUp(), FindDown(), FindRight()})
                       : KeyNavigationFirstOf({FindRight(), FindDown(), FindUp(), FindLeft()});
    }
    if (!target)
        return;
    // Set before the highlight moves, so code that reacts to the new hovered object already sees
    // the controller scheme.
    UICamera::SetCurrentScheme(UICamera::Controller);
    UICamera::SetHoveredObject(target.Get());
}

// Needs only an active target: it neither tests the collider nor takes the frame's step.
void UIKeyNavigation::OnClick()
{
    if (XeloTools::GetActive(clickTarget.Get()))
        UICamera::SetHoveredObject(clickTarget.Get());
}

// On the first enabling hasStarted is still false, so this leaves Start to the engine. Later ones
// call it here, which makes selectAtStart take the highlight at each enabling, not just the first.
void UIKeyNavigation::OnEnable()
{
    GetEnabledList().Add(this);
    if (hasStarted)
        Start();
}

// hasStarted is raised even when nothing gets selected, since OnEnable relies on it to tell later
// enablings from the first.
void UIKeyNavigation::Start()
{
    hasStarted = true;
    if (selectAtStart && GetIsSelectable())
        UICamera::SetHoveredObject(GetGameObject().Get());
}

// Searches do not remove entries themselves, so a disabled component has to leave the list here.
void UIKeyNavigation::OnDisable()
{
    GetEnabledList().Remove(this);
}

VORNA_CLASS_BEGIN(UIKeyNavigation, "", "UIKeyNavigation", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Key Navigation");
    VORNA_FIELD(searchLimit).Public();
    VORNA_FIELD(upTarget).Public();
    VORNA_FIELD(downTarget).Public();
    VORNA_FIELD(leftTarget).Public();
    VORNA_FIELD(rightTarget).Public();
    VORNA_FIELD(clickTarget).Public();
    VORNA_FIELD(tabTarget).Public();
    VORNA_FIELD(selectAtStart).Public();
    // This flag and the caches below are runtime state, kept out of the saved data; each component
    // fills its caches again when a search first reaches it.
    VORNA_FIELD(hasStarted).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(gameObjectCache).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(widgetCache).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(colliderCache).Flags(Managed::kFieldNotSerialized);
    c.Static("enabledList", &s_EnabledList);
    c.Static("lastNavigationFrame", &lastNavigationFrame);
    VORNA_NAMED_METHOD("get_current", GetCurrent);
    VORNA_NAMED_METHOD("get_isSelectable", GetIsSelectable);
    VORNA_METHOD(IsNavigable);
    VORNA_METHOD(FindLeft);
    VORNA_METHOD(FindRight);
    VORNA_METHOD(FindUp);
    VORNA_METHOD(FindDown);
    VORNA_METHOD(FindInDirection);
    VORNA_METHOD(NavigationCenter);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnNavigate);
    VORNA_METHOD(OnKey);
    VORNA_METHOD(OnClick);
VORNA_CLASS_END

/*
 * Finds the graphics of one canvas that lie under a pointer and appends a result for each to the
 * caller's list. Cast maps the pointer to the canvas's display, gives up if it is outside the
 * view, and asks BlockingDistance how far away the nearest accepted collider hit is.
 * CollectCanvasHits then gathers the candidates in depth order, and Cast drops those that face
 * away, lie behind the ray or are blocked. Candidates pass through a static list shared by all
 * raycasters and then through the raycaster's own list, so a hit test must not start another
 * collection.
 */
#include "ScriptingAPI/UI/Graphics/GraphicRaycaster.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/Display.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "ScriptingAPI/Physics/Physics2D.h"
#include "ScriptingAPI/Physics/RaycastHit.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Events/KeptForTheRun.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/GraphicCanvasRegistry.h"
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"

namespace VornaEngine::UI
{
namespace
{
constexpr int32_t kOverlayMode = 0;
constexpr int32_t kCameraMode = 1;

// Created on the first call and reused afterwards. CollectCanvasHits expects to find it empty and
// clears it as its last step.
GraphicRaycaster::GraphicList& SortedHits()
{
    static GraphicRaycaster::GraphicList& s_SortedHits = KeptForTheRun(Managed::New<GraphicRaycaster::GraphicList>());
    return s_SortedHits;
}
}

void GraphicRaycaster::Construct()
{
    m_SkipBackFacing = true;
    m_BlockingMode = BlockingMode::NoBlocking;
    // A mask of -1 has every bit set, so no layer is excluded once a blocking mode is chosen.
    m_BlockingLayers = LayerMask{-1};
    // Cast uses this list without a null check, so it has to exist from construction on.
    m_GraphicHits = Managed::New<GraphicList>();
}

Canvas* GraphicRaycaster::GetOwnCanvas()
{
    // The lookup is repeated whenever the cached canvas fails the engine's object test, so a
    // canvas added later is still found. The result can be null; Cast checks for that, while the
    // priority getters and ViewCamera rely on a canvas being there.
    if (!VornaEngine::Object::OperatorBool(m_CanvasCache.Get()))
        m_CanvasCache = GetComponent<Canvas>();
    return m_CanvasCache.Get();
}

int32_t GraphicRaycaster::SortOrderPriority()
{
    Canvas* canvas = GetOwnCanvas();
    return canvas->GetRenderMode() == kOverlayMode ? canvas->GetSortingOrder() : kLowestPriority;
}

int32_t GraphicRaycaster::RenderOrderPriority()
{
    Canvas* canvas = GetOwnCanvas();
    return canvas->GetRenderMode() == kOverlayMode ? canvas->GetRenderOrder() : kLowestPriority;
}

Managed::Ref<Camera> GraphicRaycaster::ViewCamera()
{
    Canvas* canvas = GetOwnCanvas();
    const int32_t mode = canvas->GetRenderMode();
    Managed::Ref<Camera> camera = canvas->GetWorldCamera();
    // A camera-mode canvas with no camera is handled like an overlay. In any other non-overlay
    // mode a missing camera leads to the main camera instead.
    if (mode == kOverlayMode || (mode == kCameraMode && !VornaEngine::Object::OperatorBool(camera.Get())))
        return nullptr;
    return VornaEngine::Object::OperatorBool(camera.Get()) ? camera : Camera::GetMain();
}

float GraphicRaycaster::BlockingDistance(Camera* camera, const Ray& ray)
{
    // The largest float stands for "nothing blocks": every ordinary distance compares below it in
    // Cast.
    float hitDistance = std::numeric_limits<float>::max();
    if (GetOwnCanvas()->GetRenderMode() == kOverlayMode || m_BlockingMode == BlockingMode::NoBlocking)
        return hitDistance;
    // The colliders are searched over the camera's clip range: near 1 and far 501 give a length of
    // 500. With no camera the length is 100.
    const float length = camera == nullptr ? 100.0f : camera->GetFarClipPlane() - camera->GetNearClipPlane();
    if (m_BlockingMode == BlockingMode::Blocking3D || m_BlockingMode == BlockingMode::BlockingAll)
    {
        RaycastHit hit{};
        if (Physics::RaycastRayWithHitMask(ray, hit, length, m_BlockingLayers.m_Mask))
            hitDistance = hit.GetDistanceField();
    }
    if (m_BlockingMode == BlockingMode::Blocking2D || m_BlockingMode == BlockingMode::BlockingAll)
    {
        // A 2D hit replaces the 3D distance even when that is nearer.
        const RaycastHit2D hit = Physics2D::Raycast(Vector2{ray.origin.x, ray.origin.y}, Vector2{ray.direction.x, ray.direction.y},
                                                    length, m_BlockingLayers.m_Mask);
        // The 2D hit reports a fraction of the cast length, so it is scaled to compare with
        // graphic distances: 0.25 of a length of 100 gives 25.
        if (VornaEngine::Object::OperatorBool(hit.m_Collider.Get()))
            hitDistance = hit.GetFraction() * length;
    }
    return hitDistance;
}

void GraphicRaycaster::Cast(PointerEventRecord* pointer, RaycastResultList* results)
{
    Canvas* canvas = GetOwnCanvas();
    if (!VornaEngine::Object::OperatorBool(canvas))
        return;
    // Checked after the canvas, so a null pointer record raises only when there is a canvas to
    // search.
    if (pointer == nullptr)
        Managed::ThrowNullReference();
    const Vector2 screen = pointer->GetScreenPosition();
    Vector3 p = Display::RelativeMouseAt(Vector3{screen.x, screen.y, 0.0f});
    const int32_t display = canvas->GetTargetDisplay();
    // The z of the mapped position is compared with the canvas's display index, so a pointer on
    // another display yields no hits.
    if (p.z != float(display))
        return;
    // Only display 0 can get here with z equal to 0; it goes back to the unmapped pointer
    // position.
    if (p.z == 0.0f)
        p = Vector3{screen.x, screen.y, 0.0f};

    Managed::Ref<Camera> camera = ViewCamera();
    Vector2 viewport;
    if (!camera)
    {
        float width = float(Screen::GetWidth()), height = float(Screen::GetHeight());
        Managed::Ref<System::Array> displays = Display::GetDisplays();
        // Display 0, or an index beyond the array, keeps the Screen size; other displays use their
        // own system size.
        if (display >= 1 && displays && display < displays->GetLength())
        {
            auto* target = static_cast<Display*>(displays->GetRef(display));
            width = float(target->GetSystemWidth());
            height = float(target->GetSystemHeight());
        }
        // Brings the position to the 0 to 1 range that the camera branch also produces: x 960 on a
        // width of 1920 becomes 0.5.
        viewport = Vector2{p.x / width, p.y / height};
    }
    else
    {
        const Vector3 v = camera->ScreenToViewportPoint(p);
        viewport = Vector2{v.x, v.y};
    }
    // The borders count as inside, since exactly 0 and exactly 1 both pass.
    if (viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f)
        return;

    // Without a camera the ray stays at its default value; flat below then keeps it out of the
    // distance calculation.
    const Ray ray = camera ? camera->ScreenPointToRay(p) : Ray{};
    const float hitDistance = BlockingDistance(camera.Get(), ray);
    // CollectCanvasHits appends, so the hits of the previous cast must go first.
    m_GraphicHits->Clear();
    CollectCanvasHits(canvas, camera.Get(), Vector2{p.x, p.y}, m_GraphicHits.Get());
    // Flat graphics keep distance 0, which skips the plane calculation and the behind-the-ray
    // test.
    const bool flat = !camera || canvas->GetRenderMode() == kOverlayMode;
    const Vector3 viewForward = camera ? Quaternion::RotateVector(camera->GetTransform()->GetRotation(), Vector3{0, 0, 1}) : Vector3{0, 0, 1};
    for (int32_t i = 0; i < m_GraphicHits->GetCount(); ++i)
    {
        GraphicElement* graphic = (*m_GraphicHits)[i].Get();
        Managed::Ref<Transform> transform = graphic->GetTransform();
        // The dot product is positive only if the graphic's forward axis points along the view. A
        // graphic turned 180 degrees about y gives -1 and is dropped, as is one seen exactly
        // edge-on, which gives 0.
        if (m_SkipBackFacing && Vector3::Dot(viewForward, Quaternion::RotateVector(transform->GetRotation(), Vector3{0, 0, 1})) <= 0.0f)
            continue;
        float distance = 0.0f;
        if (!flat)
        {
            const Vector3 forward = transform->GetForwardAxis();
            // Distance along the ray to the plane through the graphic's position, with its forward
            // axis as the normal. For an origin at 0, direction (0,0,1) and an unrotated graphic
            // at z 10 this is 10 / 1 = 10; a negative value lies behind the origin.
            distance = Vector3::Dot(forward, Vector3::Subtract(transform->GetPosition(), ray.origin)) / Vector3::Dot(forward, ray.direction);
            if (distance < 0.0f)
                continue;
        }
        // A graphic at the same distance as the collider is blocked too: with a hit at 8, graphics
        // at 8 and 10 are dropped and one at 7 stays.
        if (distance >= hitDistance)
            continue;
        RaycastResult result;
        result.m_GameObject = graphic->GetGameObject();
        result.m_Raycaster = this;
        result.m_Distance = distance;
        // Raised only once a graphic has survived the tests, so a null list goes unnoticed when
        // nothing is hit.
        if (results == nullptr)
            Managed::ThrowNullReference();
        // Taken before the result is added, so numbering continues from what the list already
        // holds: after three earlier results the next gets 3.
        result.m_HitOrder = float(results->GetCount());
        result.m_Depth = graphic->GetDrawDepth();
        result.m_SortingLayerId = canvas->GetSortingLayerID();
        result.m_SortingRank = canvas->GetSortingOrder();
        result.m_ScreenPoint = Vector2{p.x, p.y};
        results->Add(std::move(result));
    }
}

void GraphicRaycaster::CollectCanvasHits(Canvas* canvas, Camera* camera, Vector2 point, GraphicList* output)
{
    GraphicCanvasRegistry::GraphicSet& graphics = GraphicCanvasRegistry::GraphicsOf(canvas);
    GraphicList& sorted = SortedHits();
    for (int32_t i = 0; i < graphics.GetCount(); ++i)
    {
        GraphicElement* graphic = graphics.GetItem(i);
        // These simple state checks come before the rectangle test and the filter walk in HitTest.
        // Depth -1 marks a graphic the canvas has not drawn yet.
        if (graphic->GetOwnCanvasRenderer()->GetCull() || graphic->GetDrawDepth() == -1 || !graphic->GetHitTestable())
            continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(graphic->GetOwnRectTransform(), point, camera))
            continue;
        if (graphic->HitTest(point, camera))
            sorted.Add(Managed::Ref<GraphicElement>(graphic));
    }
    // Each hit's depth is asked of its renderer once, not in every comparison; the sort makes
    // the same comparisons over the same order, so it leaves the hits in the same order.
    static std::vector<std::pair<int32_t, GraphicElement*>> s_ByDepth;
    s_ByDepth.clear();
    for (int32_t i = 0; i < sorted.GetCount(); ++i)
        s_ByDepth.emplace_back(sorted[i]->GetDrawDepth(), sorted[i].Get());
    // Depths 2, 7, 4 come out as 7, 4, 2. std::sort is not stable, so the order of graphics with
    // equal depth is not guaranteed.
    std::sort(s_ByDepth.begin(), s_ByDepth.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& hit : s_ByDepth)
        output->Add(Managed::Ref<GraphicElement>(hit.second));
    // Cleared last because s_ByDepth holds bare pointers, while this list holds the references
    // until the output has taken its own.
    sorted.Clear();
}

int32_t GraphicRaycaster::CompareDepthDescending(GraphicElement* a, GraphicElement* b)
{
    const int32_t depthA = a->GetDrawDepth(), depthB = b->GetDrawDepth();
    // Negative puts a first: depths 7 and 4 give -1. Comparing instead of subtracting cannot
    // overflow.
    return depthB > depthA ? 1 : (depthB < depthA ? -1 : 0);
}
}

using namespace VornaEngine::UI;

VORNA_VALUE_TYPE_BEGIN(BlockingMode, "VornaEngine.UI", "BlockingMode", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(GraphicRaycaster, "VornaEngine.UI", "GraphicRaycaster", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::Serialization::FormerlySerializedAsAttribute;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kGraphicRaycasterMenu);
    // Asks for a Canvas on the same object, which is where GetOwnCanvas looks for it.
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.Canvas");
    // The quoted string is the field's earlier serialized name, here and on the next field. Data
    // stored under that name depends on the string staying unchanged.
    VORNA_FIELD(m_SkipBackFacing).Attribute<VornaEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("ignoreReversedGraphics");
    VORNA_FIELD(m_BlockingMode).Attribute<VornaEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("blockingObjects");
    VORNA_FIELD(m_BlockingLayers).Attribute<VornaEngine::SerializeField>();
    // This field and the next carry no SerializeField: the canvas is looked up on demand and the
    // hit list is made by Construct.
    VORNA_FIELD(m_CanvasCache);
    VORNA_FIELD(m_GraphicHits);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_skipBackFacing", GetSkipBackFacing);
    VORNA_NAMED_METHOD("set_skipBackFacing", SetSkipBackFacing);
    VORNA_NAMED_METHOD("get_blockingMode", GetBlockingMode);
    VORNA_NAMED_METHOD("set_blockingMode", SetBlockingMode);
    VORNA_NAMED_METHOD("get_ownCanvas", GetOwnCanvas);
    VORNA_METHOD(Cast).Override();
    VORNA_NAMED_METHOD("get_ViewCamera", ViewCamera).Override();
    VORNA_NAMED_METHOD("get_sortOrderPriority", SortOrderPriority).Override();
    VORNA_NAMED_METHOD("get_renderOrderPriority", RenderOrderPriority).Override();
    VORNA_METHOD(CollectCanvasHits);
    VORNA_METHOD(CompareDepthDescending);
VORNA_CLASS_END

/*
 * Keeps a set of clip targets and gives them one shared rectangle. Enabling puts the mask in the
 * clipper registry, while changes of target, parent or canvas set flags that ApplyClipping acts on
 * later. ApplyClipping recollects a dirty chain of clippers, finds their common rectangle, pushes
 * it to the targets and then lets them cull. GetClipRectInCanvas supplies a mask's own rectangle
 * in canvas space, where rectangles of different masks can be intersected.
 */
#include "ScriptingAPI/UI/Graphics/RectMask2D.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/ClipperRegistryTable.h"
#include "ScriptingAPI/UI/Graphics/GraphicInterfaces.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"
#include "ScriptingAPI/UI/Graphics/ListPoolCache.h"
#include "ScriptingAPI/UI/Graphics/MaskSearch.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"

namespace VornaEngine::UI
{
// Both arrays are scratch space that each ComputeCanvasRect call overwrites, so nothing in them
// outlasts a call.
void RectClipCorners::Construct()
{
    m_WorldPoints = System::Array::NewOf<Vector3>(4);
    m_CanvasPoints = System::Array::NewOf<Vector3>(4);
}

Rect RectClipCorners::ComputeCanvasRect(RectTransform* rect, Canvas* canvas)
{
    if (!VornaEngine::Object::OperatorBool(canvas))
        return Rect{};
    // World space is the step between the two: the corners leave the rect's space here and enter
    // the canvas's in the loop below.
    rect->GetWorldCornersInto(m_WorldPoints.Get());
    Managed::Ref<Transform> space = canvas->GetTransform();
    for (int32_t i = 0; i < 4; ++i)
        m_CanvasPoints->At<Vector3>(i) = space->InverseTransformPoint(m_WorldPoints->At<Vector3>(i));
    // Corners 0 and 2 are opposite, so they give origin and size: (-50, -20) and (50, 20) make the
    // rectangle (-50, -20, 100, 40).
    const Vector3& p0 = m_CanvasPoints->At<Vector3>(0);
    const Vector3& p2 = m_CanvasPoints->At<Vector3>(2);
    return Rect{p0.x, p0.y, p2.x - p0.x, p2.y - p0.y};
}

void RectMask2D::Construct()
{
    m_CornerHelper = Managed::New<RectClipCorners>();
    m_ClipTargets = Managed::New<TargetSet>();
    m_ClipChain = Managed::New<ClipperList>();
    m_ChainDirty = false;
    m_LastClipRect = Rect{};
    m_LastClipValid = false;
    m_ForceReapply = false;
}

RectTransform* RectMask2D::GetOwnRectTransform()
{
    if (m_RectTransformCache == nullptr)
        m_RectTransformCache = GetComponent<RectTransform>();
    return m_RectTransformCache.Get();
}

Rect RectMask2D::GetClipRectInCanvas()
{
    ScopedList<Managed::Ref<Canvas>> canvases;
    GetGameObject()->GetComponentsIntoListSearch<Canvas>(false, canvases.Get());
    // The last canvas found is taken as the outermost, so this relies on the search listing nearer
    // canvases first. An empty list gives null, and with it an all-zero rectangle.
    Canvas* outermost = canvases->GetCount() > 0 ? (*canvases)[canvases->GetCount() - 1].Get() : nullptr;
    return m_CornerHelper->ComputeCanvasRect(GetOwnRectTransform(), outermost);
}

void RectMask2D::AddClipTarget(System::Object* target)
{
    if (target == nullptr)
        return;
    m_ChainDirty = true;
    m_ClipTargets->AddIfAbsent(target);
    // Makes the next ApplyClipping push the rectangle even if it has not changed; without this a
    // new target under a still mask would not receive it.
    m_ForceReapply = true;
}

void RectMask2D::RemoveClipTarget(System::Object* target)
{
    if (target == nullptr)
        return;
    m_ChainDirty = true;
    // The target is told directly, because ApplyClipping no longer reaches it once it is off the
    // list.
    InterfaceBinding<IClipTarget>::Of(target).applyClipRect(target, Rect{}, false);
    m_ClipTargets->Remove(target);
    m_ForceReapply = true;
}

void RectMask2D::ApplyClipping()
{
    // The search waits until here, so several changes between two calls cost one collection.
    if (m_ChainDirty)
    {
        MaskSearch::CollectClipChain(this, m_ClipChain.Get());
        m_ChainDirty = false;
    }
    bool valid = false;
    const Rect clip = ClipRectMath::FindCommonClipRect(m_ClipChain.Get(), valid);
    if (clip != m_LastClipRect || m_ForceReapply)
    {
        for (int32_t i = 0; i < m_ClipTargets->GetCount(); ++i)
        {
            System::Object* target = m_ClipTargets->GetItem(i);
            InterfaceBinding<IClipTarget>::Of(target).applyClipRect(target, clip, valid);
        }
        m_LastClipRect = clip;
        m_LastClipValid = valid;
    }
    // Culling runs on every call, since a target can move while the rectangle stays the same.
    for (int32_t i = 0; i < m_ClipTargets->GetCount(); ++i)
    {
        System::Object* target = m_ClipTargets->GetItem(i);
        InterfaceBinding<IClipTarget>::Of(target).cullAgainst(target, m_LastClipRect, m_LastClipValid);
    }
}

bool RectMask2D::AcceptsRaycastAt(Vector2 screenPoint, Camera* eventCamera)
{
    // A disabled mask does not clip, so it lets every hit through.
    if (!GetIsActiveAndEnabled())
        return true;
    return RectTransformUtility::RectangleContainsScreenPoint(GetOwnRectTransform(), screenPoint, eventCamera);
}

void RectMask2D::OnEnable()
{
    UIComponentBase::OnEnable();
    m_ChainDirty = true;
    ClipperRegistryTable::AddClipper(this);
    MaskSearch::NotifyClipTargets(this);
}

// The targets are notified last, when the set is empty and the registry no longer holds this mask.
// The emptied chain is collected again after OnEnable marks it dirty.
void RectMask2D::OnDisable()
{
    UIComponentBase::OnDisable();
    m_ClipTargets->Clear();
    m_ClipChain->Clear();
    ClipperRegistryTable::RemoveClipper(this);
    MaskSearch::NotifyClipTargets(this);
}

void RectMask2D::OnTransformParentChanged()
{
    UIComponentBase::OnTransformParentChanged();
    m_ChainDirty = true;
}

void RectMask2D::OnCanvasHierarchyChanged()
{
    UIComponentBase::OnCanvasHierarchyChanged();
    m_ChainDirty = true;
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(RectClipCorners, "VornaEngine.UI", "RectClipCorners", GetUIAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_WorldPoints);
    VORNA_FIELD(m_CanvasPoints);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(ComputeCanvasRect);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(RectMask2D, "VornaEngine.UI", "RectMask2D", GetUIAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kRectMask2DMenu, 13);
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.RectTransform");
    VORNA_UI_IMPLEMENTS(IClipProvider);
    VORNA_UI_IMPLEMENTS(IRaycastHitFilter);
    VORNA_FIELD(m_CornerHelper);
    VORNA_FIELD(m_RectTransformCache);
    VORNA_FIELD(m_ClipTargets);
    VORNA_FIELD(m_ChainDirty);
    VORNA_FIELD(m_ClipChain);
    VORNA_FIELD(m_LastClipRect);
    VORNA_FIELD(m_LastClipValid);
    VORNA_FIELD(m_ForceReapply);
    VORNA_CONSTRUCTOR(Construct);
    // The get_ prefix is the .NET form for property getters, so the registered names differ from
    // the C++ ones.
    VORNA_NAMED_METHOD("get_rectTransform", GetOwnRectTransform);
    VORNA_NAMED_METHOD("get_clipRectInCanvas", GetClipRectInCanvas);
    VORNA_METHOD(AddClipTarget);
    VORNA_METHOD(RemoveClipTarget);
    VORNA_METHOD(ApplyClipping).Virtual();
    VORNA_METHOD(AcceptsRaycastAt).Virtual();
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(OnTransformParentChanged).Override();
    VORNA_METHOD(OnCanvasHierarchyChanged).Override();
VORNA_CLASS_END

/*
 * Keeps a graphic's stencil material and its place with a rect clipper in step with the hierarchy.
 * Enabling, reparenting and canvas changes flag the stencil depth as stale and mark the material
 * dirty; AdjustMaterial recounts the depth the next time it is asked for a material. The clipper
 * registration is not deferred: ResolveClipParent settles it during the event itself. The clip
 * rectangle then arrives through ApplyClipRect and CullAgainst, and changes of the renderer's cull
 * flag go through SetCulled.
 */
#include "ScriptingAPI/UI/Graphics/MaskableGraphicElement.h"

#include <algorithm>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Graphics/GraphicInterfaces.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"
#include "ScriptingAPI/UI/Graphics/Mask.h"
#include "ScriptingAPI/UI/Graphics/MaskSearch.h"
#include "ScriptingAPI/UI/Graphics/RectMask2D.h"
#include "ScriptingAPI/UI/Graphics/StencilMaterialCache.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
void MaskableGraphicElement::Construct()
{
    // The fields are filled before the base's Construct runs, so whatever that reaches on this
    // object finds them ready.
    m_StencilDirty = true;
    m_StencilVariant = nullptr;
    m_ClipParent = nullptr;
    m_MaskingEnabled = true;
    m_CullToggled = Managed::New<CullToggledEvent>();
    m_StencilDepth = 0;
    m_CornerScratch = System::Array::NewOf<Vector3>(4);
    GraphicElement::Construct();
}

void MaskableGraphicElement::SetMaskingEnabled(bool value)
{
    if (m_MaskingEnabled == value)
        return;
    m_MaskingEnabled = value;
    m_StencilDirty = true;
    MarkMaterialDirty();
}

bool MaskableGraphicElement::HasMaskOnObject()
{
    return VornaEngine::Object::OperatorBool(GetComponent<Mask>().Get());
}

Managed::Ref<Material> MaskableGraphicElement::AdjustMaterial(Material* base)
{
    // The walk up the hierarchy happens once per stale flag; with masking switched off the depth
    // is 0 and the base material passes through.
    if (m_StencilDirty)
    {
        Managed::Ref<Transform> root = MaskSearch::FindSortRootCanvas(GetTransform().Get());
        m_StencilDepth = m_MaskingEnabled ? MaskSearch::CountStencilDepth(GetTransform().Get(), root.Get()) : 0;
        m_StencilDirty = false;
    }
    // An object with its own Mask gets the base material back here, whatever its depth.
    if (m_StencilDepth <= 0 || HasMaskOnObject())
        return base;
    // Limited to the stencil buffer's width: deeper nesting gives the same (full) bits, where
    // the plain power of two would overflow from depth 31 on.
    const int32_t bits = (1 << std::min(m_StencilDepth, kStencilBits)) - 1;
    // A depth of 3 gives bits (1 << 3) - 1 = 7, one bit per mask above. The new variant is
    // acquired before the held one is released, so when both are the same material this element's
    // claim on it never lapses in between.
    Managed::Ref<Material> variant = StencilMaterialCache::Acquire(base, bits, StencilCodes::kKeep, StencilCodes::kEqual,
                                                                   StencilCodes::kAllColors, bits, 0);
    StencilMaterialCache::Release(m_StencilVariant.Get());
    m_StencilVariant = variant;
    return variant;
}

void MaskableGraphicElement::ApplyClipRect(Rect clipRect, bool valid)
{
    if (valid)
        GetOwnCanvasRenderer()->EnableRectClipping(clipRect);
    else
        GetOwnCanvasRenderer()->DisableRectClipping();
}

// Turns the world corners into the root canvas's local space and spans a rectangle from corner 0
// to the opposite corner 2: (10, 20) and (110, 70) give x 10, y 20, width 100, height 50. A
// flipped element gives a negative width or height. Without a canvas the result stays in world
// coordinates. Each call overwrites m_CornerScratch.
Rect MaskableGraphicElement::GetRectInRootCanvas()
{
    System::Array& corners = *m_CornerScratch;
    GetOwnRectTransform()->GetWorldCornersInto(&corners);
    if (Canvas* canvas = GetOwningCanvas(); VornaEngine::Object::OperatorBool(canvas))
    {
        Managed::Ref<Transform> root = canvas->GetRootCanvas()->GetTransform();
        for (int32_t i = 0; i < 4; ++i)
            corners.At<Vector3>(i) = root->InverseTransformPoint(corners.At<Vector3>(i));
    }
    const Vector3& c0 = corners.At<Vector3>(0);
    const Vector3& c2 = corners.At<Vector3>(2);
    return Rect{c0.x, c0.y, c2.x - c0.x, c2.y - c0.y};
}

void MaskableGraphicElement::CullAgainst(Rect clipRect, bool valid)
{
    // While the renderer reports no movement the cull state is left as it was, even if the clip
    // rectangle differs.
    if (!GetOwnCanvasRenderer()->GetHasMoved())
        return;
    // An invalid clip rectangle culls outright. The overlap test allows inverse rectangles because
    // the one computed here may have negative extents.
    const bool cull = !valid || !clipRect.OverlapsRectAllowingInverse(GetRectInRootCanvas(), true);
    SetCulled(cull);
}

void MaskableGraphicElement::SetCulled(bool cull)
{
    CanvasRenderer* renderer = GetOwnCanvasRenderer();
    const bool was = renderer->GetCull();
    renderer->SetCull(cull);
    // The renderer already holds the new state when the listeners run, and they hear of real
    // changes only, not of repeated calls.
    if (was == cull)
        return;
    m_CullToggled->InvokeWithArguments(cull);
    MarkGeometryDirty();
}

// Moves the registration from the old clipper to the one found now. With masking off, or once the
// element is not operating, no search is made and the parent is null, so the same call also serves
// to unregister.
void MaskableGraphicElement::ResolveClipParent()
{
    Managed::Ref<RectMask2D> parent = m_MaskingEnabled && IsOperating() ? MaskSearch::FindClipParent(this) : nullptr;
    // The order of the tests matters: the parent is dereferenced only after it proved equal to the
    // non-null m_ClipParent, so a null parent never gets that far.
    if (m_ClipParent != nullptr && (parent.Get() != m_ClipParent.Get() || !parent->IsOperating()))
    {
        m_ClipParent->RemoveClipTarget(this);
        // The clipper just left will not update this element any more, so a cull it had set is
        // undone here; otherwise the graphic could stay hidden.
        SetCulled(false);
    }
    // Also runs when the clipper is unchanged, so AddClipTarget can be handed a target it was
    // given before.
    if (parent != nullptr && parent->IsOperating())
        parent->AddClipTarget(this);
    m_ClipParent = parent;
}

void MaskableGraphicElement::RefreshStencil()
{
    m_StencilDirty = true;
    MarkMaterialDirty();
}

void MaskableGraphicElement::OnEnable()
{
    GraphicElement::OnEnable();
    m_StencilDirty = true;
    ResolveClipParent();
    MarkMaterialDirty();
    // A Mask on this object counts towards the depth of the elements below, so they have to
    // recount when this graphic comes or goes.
    if (HasMaskOnObject())
        MaskSearch::NotifyStencilTargets(this);
}

void MaskableGraphicElement::OnDisable()
{
    GraphicElement::OnDisable();
    m_StencilDirty = true;
    MarkMaterialDirty();
    // Has to follow the base's OnDisable: the clipper is let go because the element no longer
    // counts as operating.
    ResolveClipParent();
    // Clearing the field keeps the next AdjustMaterial from releasing the same variant a second
    // time.
    StencilMaterialCache::Release(m_StencilVariant.Get());
    m_StencilVariant = nullptr;
    if (HasMaskOnObject())
        MaskSearch::NotifyStencilTargets(this);
}

void MaskableGraphicElement::RefreshAfterHierarchyChange()
{
    // Nothing is lost by skipping an inactive element: OnEnable sets the same flag and resolves
    // the clipper again.
    if (!GetIsActiveAndEnabled())
        return;
    m_StencilDirty = true;
    ResolveClipParent();
    MarkMaterialDirty();
}

void MaskableGraphicElement::OnTransformParentChanged()
{
    GraphicElement::OnTransformParentChanged();
    RefreshAfterHierarchyChange();
}

void MaskableGraphicElement::OnCanvasHierarchyChanged()
{
    GraphicElement::OnCanvasHierarchyChanged();
    RefreshAfterHierarchyChange();
}
}

using namespace VornaEngine::UI;

// Scripts see this event type as nested in MaskableGraphicElement, although in C++ it stands at
// namespace scope.
VORNA_CLASS_BEGIN(CullToggledEvent, "VornaEngine.UI", "CullToggledEvent", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NESTED_IN(MaskableGraphicElement);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(MaskableGraphicElement, "VornaEngine.UI", "MaskableGraphicElement", GetUIAssembly, Managed::kClassPublic | Managed::kClassAbstract)
    VORNA_UI_IMPLEMENTS(IMaterialAdjuster);
    VORNA_UI_IMPLEMENTS(IStencilTarget);
    VORNA_UI_IMPLEMENTS(IClipTarget);
    VORNA_FIELD(m_StencilDirty);
    VORNA_FIELD(m_StencilVariant);
    VORNA_FIELD(m_ClipParent);
    VORNA_FIELD(m_MaskingEnabled);
    VORNA_FIELD(m_CullToggled);
    VORNA_FIELD(m_StencilDepth);
    VORNA_FIELD(m_CornerScratch);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_cullToggled", GetCullToggled);
    VORNA_NAMED_METHOD("set_cullToggled", SetCullToggled);
    VORNA_NAMED_METHOD("get_maskingEnabled", GetMaskingEnabled);
    VORNA_NAMED_METHOD("set_maskingEnabled", SetMaskingEnabled);
    VORNA_METHOD(AdjustMaterial).Virtual();
    VORNA_METHOD(CullAgainst).Virtual();
    VORNA_METHOD(ApplyClipRect).Virtual();
    VORNA_METHOD(SetCulled).Virtual();
    VORNA_NAMED_METHOD("get_rectInRootCanvas", GetRectInRootCanvas);
    VORNA_METHOD(ResolveClipParent).Virtual();
    VORNA_METHOD(RefreshClipping).Virtual();
    VORNA_METHOD(RefreshStencil).Virtual();
    VORNA_NAMED_METHOD("get_targetObject", GetTargetObject);
    VORNA_NAMED_METHOD("get_targetRect", GetTargetRect);
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(OnTransformParentChanged).Override();
    VORNA_METHOD(OnCanvasHierarchyChanged).Override();
VORNA_CLASS_END

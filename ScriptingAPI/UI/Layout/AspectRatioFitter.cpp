/*
 * Holds a rect at a given width-to-height ratio, by deriving one side from the other or by fitting
 * it inside or around its parent. Changed settings, enabling and size changes all lead to
 * ApplyAspect, which does nothing while the component is not operating. It first releases the
 * properties it drove before, then claims those of the current mode in the tracker and writes the
 * rect. Disabling releases them and requests a layout rebuild.
 */
#include "ScriptingAPI/UI/Layout/AspectRatioFitter.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/PropertyChangeGuard.h"
#include "ScriptingAPI/UI/Layout/LayoutInterfaces.h"
#include "ScriptingAPI/UI/Layout/LayoutRebuildTask.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
// With NoFit a new component leaves its rect alone until a mode is chosen.
void AspectRatioFitter::Construct()
{
    m_AspectFit = AspectFitMode::NoFit;
    m_WidthToHeight = 1.0f;
}

void AspectRatioFitter::SetAspectFit(AspectFitMode value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_AspectFit, value))
        MarkFitDirty();
}

void AspectRatioFitter::SetWidthToHeight(float value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_WidthToHeight, value))
        MarkFitDirty();
}

// The component is looked up on first use and again if the cached one has been destroyed.
RectTransform* AspectRatioFitter::GetOwnRectTransform()
{
    if (!VornaEngine::Object::OperatorBool(m_Rect.Get()))
        m_Rect = GetComponent<RectTransform>();
    return m_Rect.Get();
}

// Applies the fit at once instead of queuing it. While not operating, a changed setting is only
// stored, and OnEnable applies it later.
void AspectRatioFitter::MarkFitDirty()
{
    if (IsOperating())
        ApplyAspect();
}

// The cast gives null for a missing parent and for one that is not a RectTransform; both yield (0,
// 0).
Vector2 AspectRatioFitter::GetParentExtent()
{
    auto* parent = Managed::As<RectTransform>(GetOwnRectTransform()->GetParent().Get());
    if (!VornaEngine::Object::OperatorBool(parent))
        return Vector2{};
    const Rect rect = parent->GetRect();
    return Vector2{rect.width, rect.height};
}

// A rect's size is its anchor span times the parent's size plus the size delta, solved here for
// the delta. For size 300 in a parent of 400, anchors 0 to 1 give -100, while coinciding anchors
// give 300.
float AspectRatioFitter::SizeDeltaForExtent(float size, int32_t axis)
{
    RectTransform* rect = GetOwnRectTransform();
    const float span = rect->GetAnchorMax().GetByIndex(axis) - rect->GetAnchorMin().GetByIndex(axis);
    return size - GetParentExtent().GetByIndex(axis) * span;
}

void AspectRatioFitter::ApplyAspect()
{
    if (!IsOperating())
        return;
    // Clearing precedes every early exit, so a switch to NoFit or to an unusable ratio also frees
    // what the last mode drove. The negated comparison below stops NaN as well as zero and
    // negative ratios.
    m_DrivenTracker.Clear();
    // A ratio that gives no finite size is not applied.
    if (!(m_WidthToHeight > 0.0f))
        return;
    RectTransform* rect = GetOwnRectTransform();
    const float ratio = m_WidthToHeight;
    switch (m_AspectFit)
    {
        case AspectFitMode::HeightFromWidth:
            // Only the height is claimed; the width stays free as the input. Width 200 at ratio 2
            // gives height 100.
            m_DrivenTracker.Add(this, rect, LayoutDriverTracker::kSizeY);
            rect->SetAxisSizeWithAnchors(1, rect->GetRect().width / ratio);
            break;
        case AspectFitMode::WidthFromHeight:
            // The reverse case: height 100 at ratio 2 gives width 200.
            m_DrivenTracker.Add(this, rect, LayoutDriverTracker::kSizeX);
            rect->SetAxisSizeWithAnchors(0, rect->GetRect().height * ratio);
            break;
        case AspectFitMode::FitInsideParent:
        case AspectFitMode::CoverParent:
        {
            m_DrivenTracker.Add(this, rect, LayoutDriverTracker::kAnchorsPositionAndSize);
            // The anchors must be stretched before the deltas are computed, because
            // SizeDeltaForExtent reads them back; the span is then 1 on both axes.
            rect->SetAnchorMin(Vector2{0.0f, 0.0f});
            rect->SetAnchorMax(Vector2{1.0f, 1.0f});
            rect->SetAnchoredPosition(Vector2{0.0f, 0.0f});
            const Vector2 parent = GetParentExtent();
            // True when the parent is wider than the ratio asks for: 400 by 100 at ratio 2
            // compares 200 with 400.
            const bool parentWider = parent.y * ratio < parent.x;
            // The axis left at zero takes the parent's full size.
            Vector2 sizeDelta{};
            // In that 400 by 100 parent, fitting inside sets x to 200 - 400 = -200, a rect of 200
            // by 100; covering sets y to 200 - 100 = 100, a rect of 400 by 200. In a 100 by 100
            // parent the axes swap: fitting gives 100 by 50, covering 200 by 100.
            if (parentWider == (m_AspectFit == AspectFitMode::FitInsideParent))
                sizeDelta.x = SizeDeltaForExtent(parent.y * ratio, 0);
            else
                sizeDelta.y = SizeDeltaForExtent(parent.x / ratio, 1);
            rect->SetSizeDelta(sizeDelta);
            break;
        }
        default: break;
    }
}

void AspectRatioFitter::OnEnable()
{
    UIComponentBase::OnEnable();
    MarkFitDirty();
}

// Releases the driven properties and requests the rebuild before the base class handles the
// disabling.
void AspectRatioFitter::OnDisable()
{
    m_DrivenTracker.Clear();
    LayoutRebuildTask::RequestLayoutRebuild(GetOwnRectTransform());
    UIComponentBase::OnDisable();
}

// The side being derived depends on sizes that may just have changed, so it is computed again;
// ApplyAspect makes the operating check itself.
void AspectRatioFitter::OnRectTransformDimensionsChange()
{
    UIComponentBase::OnRectTransformDimensionsChange();
    ApplyAspect();
}
}

using namespace VornaEngine::UI;

VORNA_VALUE_TYPE_BEGIN(AspectFitMode, "VornaEngine.UI", "AspectFitMode", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AspectRatioFitter, "VornaEngine.UI", "AspectRatioFitter", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::SerializeField;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kAspectRatioFitterMenu, 142);
    // Guarantees the component that GetOwnRectTransform looks up.
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.RectTransform");
    VORNA_UI_SELF_DRIVER();
    // Only the mode and the ratio are serialized; the cached rect and the tracker are filled again
    // at run time.
    VORNA_FIELD(m_AspectFit).Attribute<SerializeField>();
    VORNA_FIELD(m_WidthToHeight).Attribute<SerializeField>();
    VORNA_FIELD(m_Rect);
    VORNA_FIELD(m_DrivenTracker);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_aspectFit", GetAspectFit);
    VORNA_NAMED_METHOD("set_aspectFit", SetAspectFit);
    VORNA_NAMED_METHOD("get_widthToHeight", GetWidthToHeight);
    VORNA_NAMED_METHOD("set_widthToHeight", SetWidthToHeight);
    VORNA_NAMED_METHOD("get_rectTransform", GetOwnRectTransform);
    VORNA_METHOD(MarkFitDirty);
    VORNA_METHOD(ApplyAspect);
    VORNA_METHOD(ApplyHorizontalLayout).Virtual();
    VORNA_METHOD(ApplyVerticalLayout).Virtual();
    VORNA_METHOD(GetParentExtent);
    VORNA_METHOD(SizeDeltaForExtent);
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(OnRectTransformDimensionsChange).Override();
VORNA_CLASS_END

/*
 * Resizes a rect in two layout passes, one per axis, and queues those passes itself. Property
 * changes, enabling and outside resizes go through MarkLayoutDirty, which asks LayoutRebuildTask
 * for a rebuild; the passes then reach FitAxis, which measures the content and sets the size. The
 * horizontal pass must come first, since it alone empties the tracker that both passes add to.
 */
#include "ScriptingAPI/UI/Layout/ContentSizeFitter.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/PropertyChangeGuard.h"
#include "ScriptingAPI/UI/Layout/LayoutInterfaces.h"
#include "ScriptingAPI/UI/Layout/LayoutQueries.h"
#include "ScriptingAPI/UI/Layout/LayoutRebuildTask.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
void ContentSizeFitter::SetWidthFit(SizeFitMode value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_WidthFit, value))
        MarkLayoutDirty();
}

void ContentSizeFitter::SetHeightFit(SizeFitMode value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_HeightFit, value))
        MarkLayoutDirty();
}

// Looks the component up again when the cached one is missing or gone.
RectTransform* ContentSizeFitter::GetOwnRectTransform()
{
    if (!VornaEngine::Object::OperatorBool(m_Rect.Get()))
        m_Rect = GetComponent<RectTransform>();
    return m_Rect.Get();
}

void ContentSizeFitter::MarkLayoutDirty()
{
    if (IsOperating())
        LayoutRebuildTask::RequestLayoutRebuild(GetOwnRectTransform());
}

void ContentSizeFitter::ApplyHorizontalLayout()
{
    // Drops the entries of the previous rebuild for both axes. Clearing in the vertical pass as
    // well would lose the width entry just added.
    m_DrivenTracker.Clear();
    FitAxis(0);
}

void ContentSizeFitter::FitAxis(int32_t axis)
{
    const SizeFitMode mode = axis == 0 ? m_WidthFit : m_HeightFit;
    // Leaves before the tracker is touched, so a free axis is neither resized nor marked as
    // driven.
    if (mode == SizeFitMode::Free)
        return;
    RectTransform* rect = GetOwnRectTransform();
    m_DrivenTracker.Add(this, rect, axis == 0 ? LayoutDriverTracker::kSizeX : LayoutDriverTracker::kSizeY);
    const float size = mode == SizeFitMode::MinimumSize ? LayoutQueries::GetMinimumSize(rect, axis) : LayoutQueries::GetIdealSize(rect, axis);
    // Setting the size with regard to the anchors gives the measured length even when the anchors
    // are stretched.
    rect->SetAxisSizeWithAnchors(axis, size);
}

void ContentSizeFitter::OnEnable()
{
    UIComponentBase::OnEnable();
    MarkLayoutDirty();
}

void ContentSizeFitter::OnDisable()
{
    m_DrivenTracker.Clear();
    // Asks directly rather than through MarkLayoutDirty, whose IsOperating check could drop the
    // request while the component is being switched off.
    LayoutRebuildTask::RequestLayoutRebuild(GetOwnRectTransform());
    UIComponentBase::OnDisable();
}

void ContentSizeFitter::OnRectTransformDimensionsChange()
{
    UIComponentBase::OnRectTransformDimensionsChange();
    MarkLayoutDirty();
}
}

using namespace VornaEngine::UI;

VORNA_VALUE_TYPE_BEGIN(SizeFitMode, "VornaEngine.UI", "SizeFitMode", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ContentSizeFitter, "VornaEngine.UI", "ContentSizeFitter", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::SerializeField;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kContentSizeFitterMenu, 141);
    // FitAxis uses the rect without a null check and relies on this requirement.
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.RectTransform");
    VORNA_UI_SELF_DRIVER();
    VORNA_FIELD(m_WidthFit).Attribute<SerializeField>();
    VORNA_FIELD(m_HeightFit).Attribute<SerializeField>();
    VORNA_FIELD(m_Rect);
    VORNA_FIELD(m_DrivenTracker);
    VORNA_NAMED_METHOD("get_widthFit", GetWidthFit);
    VORNA_NAMED_METHOD("set_widthFit", SetWidthFit);
    VORNA_NAMED_METHOD("get_heightFit", GetHeightFit);
    VORNA_NAMED_METHOD("set_heightFit", SetHeightFit);
    VORNA_NAMED_METHOD("get_rectTransform", GetOwnRectTransform);
    VORNA_METHOD(MarkLayoutDirty);
    VORNA_METHOD(ApplyHorizontalLayout).Virtual();
    VORNA_METHOD(ApplyVerticalLayout).Virtual();
    VORNA_METHOD(FitAxis);
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(OnRectTransformDimensionsChange).Override();
VORNA_CLASS_END

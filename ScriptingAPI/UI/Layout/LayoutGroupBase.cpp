#include "ScriptingAPI/UI/Layout/LayoutGroupBase.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Graphics/ComponentLists.h"
#include "ScriptingAPI/UI/Layout/LayoutInterfaces.h"
#include "ScriptingAPI/UI/Layout/LayoutRebuildTask.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
void LayoutGroupBase::Construct()
{
    if (m_Insets == nullptr)
        m_Insets = Managed::New<RectOffset>();
    m_LayoutChildren = Managed::New<RectList>();
}

RectTransform* LayoutGroupBase::GetOwnRectTransform()
{
    if (!VornaEngine::Object::OperatorBool(m_Rect.Get()))
        m_Rect = GetComponent<RectTransform>();
    return m_Rect.Get();
}

void LayoutGroupBase::ComputeHorizontalInputs()
{
    CollectLayoutChildren();
}

void LayoutGroupBase::CollectLayoutChildren()
{
    m_LayoutChildren->Clear();
    ScopedComponents exclusions;
    RectTransform* own = GetOwnRectTransform();
    for (int32_t i = 0; own != nullptr && i < own->GetChildCount(); ++i)
    {
        auto* child = Managed::As<RectTransform>(own->GetChild(i).Get());
        if (!VornaEngine::Object::OperatorBool(child) || !child->GetGameObject()->GetActiveInHierarchy())
            continue;
        // An exclusion's enabled state is not looked at.
        CollectImplementers<ILayoutExclusion>(child, exclusions.Get());
        bool takesPart = exclusions->GetCount() == 0;
        for (int32_t j = 0; !takesPart && j < exclusions->GetCount(); ++j)
        {
            Component* exclusion = (*exclusions)[j].Get();
            takesPart = !InterfaceBinding<ILayoutExclusion>::Of(exclusion).excludeFromLayout(exclusion);
        }
        if (takesPart)
            m_LayoutChildren->Add(Managed::Ref<RectTransform>(child));
    }
    m_DrivenTracker.Clear();
}

void LayoutGroupBase::SetAxisTotals(float minimum, float ideal, float grow, int32_t axis)
{
    m_TotalMinimum.SetByIndex(axis, minimum);
    m_TotalIdeal.SetByIndex(axis, ideal);
    m_TotalGrow.SetByIndex(axis, grow);
}

// No insets object (a script may set none) insets nothing.
float LayoutGroupBase::GetAxisInsetSum(int32_t axis)
{
    if (m_Insets == nullptr)
        return 0.0f;
    return float(axis == 0 ? m_Insets->GetHorizontal() : m_Insets->GetVertical());
}

float LayoutGroupBase::GetLeadingInset(int32_t axis)
{
    if (m_Insets == nullptr)
        return 0.0f;
    return float(axis == 0 ? m_Insets->GetLeft() : m_Insets->GetTop());
}

float LayoutGroupBase::GetOwnSize(int32_t axis)
{
    const Rect rect = GetOwnRectTransform()->GetRect();
    return axis == 0 ? rect.width : rect.height;
}

float LayoutGroupBase::GetAlignedStart(int32_t axis, float contentSize)
{
    const float surplus = GetOwnSize(axis) - (contentSize + GetAxisInsetSum(axis));
    const int32_t step = axis == 0 ? m_ContentAnchor % 3 : m_ContentAnchor / 3;
    return GetLeadingInset(axis) + surplus * (float(step) * 0.5f);
}

void LayoutGroupBase::PlaceChildOnAxis(RectTransform* child, int32_t axis, float position, float size)
{
    if (child == nullptr)
        return;
    m_DrivenTracker.Add(this, child, LayoutDriverTracker::kAnchorsPositionAndSize);
    child->PlaceAtParentEdge(axis == 0 ? RectTransform::kEdgeLeft : RectTransform::kEdgeTop, position, size);
}

void LayoutGroupBase::MarkLayoutDirty()
{
    if (IsOperating())
        LayoutRebuildTask::RequestLayoutRebuild(GetOwnRectTransform());
}

bool LayoutGroupBase::IsTopLayoutGroup()
{
    Managed::Ref<Transform> parent = GetTransform()->GetParent();
    if (!VornaEngine::Object::OperatorBool(parent.Get()))
        return true;
    ScopedComponents drivers;
    CollectImplementers<ILayoutChildDriver>(parent.Get(), drivers.Get());
    return drivers->GetCount() == 0;
}

void LayoutGroupBase::OnEnable()
{
    UIComponentBase::OnEnable();
    MarkLayoutDirty();
}

void LayoutGroupBase::OnDisable()
{
    m_DrivenTracker.Clear();
    // Unguarded: the enclosing layout is redone without the group.
    LayoutRebuildTask::RequestLayoutRebuild(GetOwnRectTransform());
    UIComponentBase::OnDisable();
}

void LayoutGroupBase::OnRectTransformDimensionsChange()
{
    UIComponentBase::OnRectTransformDimensionsChange();
    if (IsTopLayoutGroup())
        MarkLayoutDirty();
}

void LayoutGroupBase::OnDidApplyAnimationProperties()
{
    UIComponentBase::OnDidApplyAnimationProperties();
    MarkLayoutDirty();
}

void LayoutGroupBase::OnTransformChildrenChanged()
{
    MarkLayoutDirty();
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(LayoutGroupBase, "VornaEngine.UI", "LayoutGroupBase", GetUIAssembly, Managed::kClassPublic | Managed::kClassAbstract)
    using VornaEngine::SerializeField;
    using VornaEngine::Serialization::FormerlySerializedAsAttribute;
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.RectTransform");
    VORNA_UI_IMPLEMENTS(ILayoutSizeSource);
    VORNA_UI_CHILD_DRIVER();
    VORNA_FIELD(m_Insets).Attribute<SerializeField>();
    VORNA_FIELD(m_ContentAnchor).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("m_Alignment");
    VORNA_FIELD(m_Rect);
    VORNA_FIELD(m_DrivenTracker);
    VORNA_FIELD(m_TotalMinimum);
    VORNA_FIELD(m_TotalIdeal);
    VORNA_FIELD(m_TotalGrow);
    VORNA_FIELD(m_LayoutChildren);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_insets", GetInsets);
    VORNA_NAMED_METHOD("set_insets", SetInsets);
    VORNA_NAMED_METHOD("get_contentAnchor", GetContentAnchor);
    VORNA_NAMED_METHOD("set_contentAnchor", SetContentAnchor);
    VORNA_NAMED_METHOD("get_layoutChildren", GetLayoutChildren);
    VORNA_NAMED_METHOD("get_rectTransform", GetOwnRectTransform);
    VORNA_METHOD(ComputeHorizontalInputs).Virtual();
    c.AbstractMethod<void()>("ComputeVerticalInputs");
    VORNA_NAMED_METHOD("get_minimumWidth", GetMinimumWidth).Virtual();
    VORNA_NAMED_METHOD("get_idealWidth", GetIdealWidth).Virtual();
    VORNA_NAMED_METHOD("get_growWidth", GetGrowWidth).Virtual();
    VORNA_NAMED_METHOD("get_minimumHeight", GetMinimumHeight).Virtual();
    VORNA_NAMED_METHOD("get_idealHeight", GetIdealHeight).Virtual();
    VORNA_NAMED_METHOD("get_growHeight", GetGrowHeight).Virtual();
    VORNA_NAMED_METHOD("get_sizePriority", GetSizePriority).Virtual();
    c.AbstractMethod<void()>("ApplyHorizontalLayout");
    c.AbstractMethod<void()>("ApplyVerticalLayout");
    VORNA_METHOD(CollectLayoutChildren);
    VORNA_METHOD(SetAxisTotals);
    VORNA_METHOD(GetTotalMinimum);
    VORNA_METHOD(GetTotalIdeal);
    VORNA_METHOD(GetTotalGrow);
    VORNA_METHOD(GetAlignedStart);
    VORNA_METHOD(PlaceChildOnAxis);
    VORNA_METHOD(MarkLayoutDirty);
    VORNA_METHOD(IsTopLayoutGroup);
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(OnRectTransformDimensionsChange).Override();
    VORNA_METHOD(OnDidApplyAnimationProperties).Override();
    VORNA_METHOD(OnTransformChildrenChanged);
VORNA_CLASS_END

#include "ScriptingAPI/UI/Layout/LayoutElement.h"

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
void LayoutElement::Construct()
{
    m_ExcludeFromLayout = false;
    m_MinimumWidth = m_MinimumHeight = m_IdealWidth = m_IdealHeight = m_GrowWidth = m_GrowHeight = -1.0f;
}

template<class T>
void LayoutElement::Store(T& field, T value)
{
    if (PropertyChangeGuard::SetValueIfChanged(field, value))
        MarkLayoutDirty();
}

void LayoutElement::SetExcludeFromLayout(bool value) { Store(m_ExcludeFromLayout, value); }
void LayoutElement::SetMinimumWidth(float value) { Store(m_MinimumWidth, value); }
void LayoutElement::SetMinimumHeight(float value) { Store(m_MinimumHeight, value); }
void LayoutElement::SetIdealWidth(float value) { Store(m_IdealWidth, value); }
void LayoutElement::SetIdealHeight(float value) { Store(m_IdealHeight, value); }
void LayoutElement::SetGrowWidth(float value) { Store(m_GrowWidth, value); }
void LayoutElement::SetGrowHeight(float value) { Store(m_GrowHeight, value); }

void LayoutElement::MarkLayoutDirty()
{
    if (!IsOperating())
        return;
    LayoutRebuildTask::RequestLayoutRebuild(Managed::As<RectTransform>(GetTransform().Get()));
}

void LayoutElement::OnEnable()
{
    UIComponentBase::OnEnable();
    MarkLayoutDirty();
}

void LayoutElement::OnDisable()
{
    MarkLayoutDirty();
    UIComponentBase::OnDisable();
}

void LayoutElement::OnBeforeTransformParentChanged()
{
    UIComponentBase::OnBeforeTransformParentChanged();
    MarkLayoutDirty();
}

void LayoutElement::OnTransformParentChanged()
{
    UIComponentBase::OnTransformParentChanged();
    MarkLayoutDirty();
}

void LayoutElement::OnDidApplyAnimationProperties()
{
    UIComponentBase::OnDidApplyAnimationProperties();
    MarkLayoutDirty();
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(LayoutElement, "VornaEngine.UI", "LayoutElement", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::SerializeField;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kLayoutElementMenu, 140);
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.RectTransform");
    VORNA_UI_IMPLEMENTS(ILayoutSizeSource);
    VORNA_UI_IMPLEMENTS(ILayoutExclusion);
    VORNA_FIELD(m_ExcludeFromLayout).Attribute<SerializeField>();
    VORNA_FIELD(m_MinimumWidth).Attribute<SerializeField>();
    VORNA_FIELD(m_MinimumHeight).Attribute<SerializeField>();
    VORNA_FIELD(m_IdealWidth).Attribute<SerializeField>();
    VORNA_FIELD(m_IdealHeight).Attribute<SerializeField>();
    VORNA_FIELD(m_GrowWidth).Attribute<SerializeField>();
    VORNA_FIELD(m_GrowHeight).Attribute<SerializeField>();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_excludeFromLayout", GetExcludeFromLayout);
    VORNA_NAMED_METHOD("set_excludeFromLayout", SetExcludeFromLayout);
    VORNA_NAMED_METHOD("get_minimumWidth", GetMinimumWidth);
    VORNA_NAMED_METHOD("set_minimumWidth", SetMinimumWidth);
    VORNA_NAMED_METHOD("get_minimumHeight", GetMinimumHeight);
    VORNA_NAMED_METHOD("set_minimumHeight", SetMinimumHeight);
    VORNA_NAMED_METHOD("get_idealWidth", GetIdealWidth);
    VORNA_NAMED_METHOD("set_idealWidth", SetIdealWidth);
    VORNA_NAMED_METHOD("get_idealHeight", GetIdealHeight);
    VORNA_NAMED_METHOD("set_idealHeight", SetIdealHeight);
    VORNA_NAMED_METHOD("get_growWidth", GetGrowWidth);
    VORNA_NAMED_METHOD("set_growWidth", SetGrowWidth);
    VORNA_NAMED_METHOD("get_growHeight", GetGrowHeight);
    VORNA_NAMED_METHOD("set_growHeight", SetGrowHeight);
    VORNA_NAMED_METHOD("get_sizePriority", GetSizePriority);
    VORNA_METHOD(ComputeHorizontalInputs);
    VORNA_METHOD(ComputeVerticalInputs);
    VORNA_METHOD(MarkLayoutDirty).Virtual();
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(OnBeforeTransformParentChanged).Override();
    VORNA_METHOD(OnTransformParentChanged).Override();
    VORNA_METHOD(OnDidApplyAnimationProperties).Override();
VORNA_CLASS_END

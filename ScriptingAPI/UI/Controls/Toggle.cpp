#include "ScriptingAPI/UI/Controls/Toggle.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"

namespace VornaEngine::UI
{
void Toggle::Construct()
{
    Selectable::Construct();
    tickTransition = TickTransitionKind::Faded;
    tickGraphic = nullptr;
    m_OwnerGroup = nullptr;
    onStateChanged = Managed::New<ToggleStateEvent>();
    m_Ticked = false;
}

void Toggle::SetOwnerGroup(ToggleGroup* value)
{
    AttachToGroup(value, true);
    ApplyTickEffect(true);
}

void Toggle::SetTicked(bool value, bool notify)
{
    if (value == m_Ticked)
        return;
    m_Ticked = value;
    if (VornaEngine::Object::OperatorBool(m_OwnerGroup.Get()) && IsOperating())
    {
        if (m_Ticked)
            m_OwnerGroup->NotifyTicked(this);
        else if (!m_OwnerGroup->AnyTicked() && !m_OwnerGroup->GetAllowNoneTicked())
        {
            // The last member that is on cannot be turned off.
            m_Ticked = true;
            m_OwnerGroup->NotifyTicked(this);
        }
    }
    ApplyTickEffect(tickTransition == TickTransitionKind::Instant);
    if (notify)
        onStateChanged->InvokeWithArguments(m_Ticked);
}

void Toggle::ApplyTickEffect(bool instant)
{
    if (!VornaEngine::Object::OperatorBool(tickGraphic.Get()))
        return;
    tickGraphic->FadeAlphaTo(m_Ticked ? 1.0f : 0.0f, instant ? 0.0f : kTickFadeSeconds, true);
}

void Toggle::AttachToGroup(ToggleGroup* newGroup, bool storeGroup)
{
    Managed::Ref<ToggleGroup> oldGroup = m_OwnerGroup;
    if (VornaEngine::Object::OperatorBool(oldGroup.Get()))
        oldGroup->RemoveMember(this);
    if (storeGroup)
        m_OwnerGroup = newGroup;
    const bool operating = IsOperating();
    if (!VornaEngine::Object::OperatorBool(newGroup) || !operating)
        return;
    newGroup->AddMember(this);
    if (VornaEngine::Object::OperatorNotEquals(newGroup, oldGroup.Get()) && m_Ticked)
        newGroup->NotifyTicked(this);
}

void Toggle::Flip()
{
    if (IsOperating() && AcceptsInteraction())
        SetTicked(!m_Ticked, true);
}

void Toggle::HandleClick(PointerEventRecord* data)
{
    if (data->GetPointerButton() == kPointerLeft)
        Flip();
}

void Toggle::HandleSubmit(SelectionEventData*)
{
    Flip();
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    AttachToGroup(m_OwnerGroup.Get(), false);
    ApplyTickEffect(true);
}

void Toggle::OnDisable()
{
    AttachToGroup(nullptr, false);
    Selectable::OnDisable();
}

void Toggle::OnDidApplyAnimationProperties()
{
    if (VornaEngine::Object::OperatorBool(tickGraphic.Get()))
    {
        const bool shown = !Mathf::NearlyEqual(tickGraphic->GetOwnCanvasRenderer()->GetColor().a, 0.0f);
        if (m_Ticked != shown)
        {
            m_Ticked = shown;
            SetTicked(!shown, true);
        }
    }
    Selectable::OnDidApplyAnimationProperties();
}

void ToggleGroup::Construct()
{
    m_AllowNoneTicked = false;
    m_Members = Managed::New<ToggleList>();
}

void ToggleGroup::AddMember(Toggle* toggle)
{
    if (!m_Members->Contains(Managed::Ref<Toggle>(toggle)))
        m_Members->Add(toggle);
}

void ToggleGroup::RemoveMember(Toggle* toggle)
{
    m_Members->Remove(Managed::Ref<Toggle>(toggle));
}

void ToggleGroup::VerifyMember(Toggle* toggle)
{
    if (!VornaEngine::Object::OperatorEquals(toggle, nullptr) && m_Members->Contains(Managed::Ref<Toggle>(toggle)))
        return;
    const core::string toggleText = VornaEngine::Object::OperatorBool(toggle) ? System::String::ToUTF8(toggle->GetName().Get()) : core::string("null");
    const core::string groupText = System::String::ToUTF8(GetName().Get());
    Managed::RaiseFormatted(System::ArgumentException::StaticClass(), Texts::kToggleNotInGroup, toggleText.c_str(), groupText.c_str());
}

void ToggleGroup::NotifyTicked(Toggle* toggle)
{
    VerifyMember(toggle);
    // A member's change may change the list: walk a count read each step.
    for (int32_t i = 0; i < m_Members->GetCount(); ++i)
    {
        Managed::Ref<Toggle> member = (*m_Members)[i];
        if (VornaEngine::Object::OperatorEquals(member.Get(), toggle))
            continue;
        member->SetIsTicked(false);
    }
}

bool ToggleGroup::AnyTicked()
{
    for (int32_t i = 0; i < m_Members->GetCount(); ++i)
        if ((*m_Members)[i]->GetIsTicked())
            return true;
    return false;
}

Managed::Enumerator ToggleGroup::TickedMembers()
{
    for (int32_t i = 0; i < m_Members->GetCount(); ++i)
        if (Managed::Ref<Toggle> member = (*m_Members)[i]; member->GetIsTicked())
            co_yield member;
}

void ToggleGroup::UntickAll()
{
    const bool allowed = m_AllowNoneTicked;
    m_AllowNoneTicked = true;
    for (int32_t i = 0; i < m_Members->GetCount(); ++i)
        (*m_Members)[i]->SetTicked(false, true);
    m_AllowNoneTicked = allowed;
}
}

using namespace VornaEngine::UI;

VORNA_VALUE_TYPE_BEGIN(TickTransitionKind, "VornaEngine.UI", "TickTransitionKind", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ToggleStateEvent, "VornaEngine.UI", "ToggleStateEvent", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Toggle, "VornaEngine.UI", "Toggle", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::SerializeField;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kToggleMenu, 31);
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.RectTransform");
    VORNA_IMPLEMENTS(ClickReceiver);
    VORNA_IMPLEMENTS(SubmitReceiver);
    VORNA_UI_IMPLEMENTS(ICanvasRebuildTarget);
    VORNA_FIELD(tickTransition).Public();
    VORNA_FIELD(tickGraphic).Public();
    VORNA_FIELD(m_OwnerGroup).Attribute<SerializeField>();
    VORNA_FIELD(onStateChanged).Public();
    VORNA_FIELD(m_Ticked)
        .Attribute<SerializeField>()
        .Attribute<VornaEngine::Serialization::FormerlySerializedAsAttribute>("m_IsActive")
        .Attribute<VornaEngine::TooltipAttribute>(Texts::kToggleStateTooltip);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_ownerGroup", GetOwnerGroup);
    VORNA_NAMED_METHOD("set_ownerGroup", SetOwnerGroup);
    VORNA_NAMED_METHOD("get_isTicked", GetIsTicked);
    VORNA_NAMED_METHOD("set_isTicked", SetIsTicked);
    VORNA_NAMED_METHOD("SetTicked", SetTickedNotifying);
    VORNA_METHOD(SetTicked);
    VORNA_METHOD(ApplyTickEffect);
    VORNA_METHOD(AttachToGroup);
    VORNA_METHOD(Flip);
    VORNA_METHOD(HandleClick).Virtual();
    VORNA_METHOD(HandleSubmit).Virtual();
    VORNA_METHOD(RunRebuildStage);
    VORNA_METHOD(OnLayoutRebuildDone);
    VORNA_METHOD(OnGraphicRebuildDone);
    VORNA_METHOD(IsElementDestroyed);
    VORNA_NAMED_METHOD("get_elementTransform", GetElementTransform);
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(Start).Override();
    VORNA_METHOD(OnDidApplyAnimationProperties).Override();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ToggleGroup, "VornaEngine.UI", "ToggleGroup", GetUIAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kToggleGroupMenu, 32);
    c.Attribute<VornaEngine::DisallowMultipleInclusionAttribute>();
    VORNA_FIELD(m_AllowNoneTicked).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_Members);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_allowNoneTicked", GetAllowNoneTicked);
    VORNA_NAMED_METHOD("set_allowNoneTicked", SetAllowNoneTicked);
    VORNA_METHOD(AddMember);
    VORNA_METHOD(RemoveMember);
    VORNA_METHOD(NotifyTicked);
    VORNA_METHOD(VerifyMember);
    VORNA_METHOD(AnyTicked);
    VORNA_METHOD(TickedMembers);
    VORNA_METHOD(UntickAll);
VORNA_CLASS_END

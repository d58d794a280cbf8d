/*
 * Turns a left click or a submit into the button's press event. Both routes go through RaiseClick,
 * which drops the press unless the button is operating and accepts interaction. A submit has no
 * pointer press to show, so it also displays the pressed look and starts a coroutine that restores
 * the current state after the fade time.
 */
#include "ScriptingAPI/UI/Controls/Button.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

namespace VornaEngine::UI
{
void Button::Construct()
{
    Selectable::Construct();
    // Created here so that RaiseClick can invoke the event without a null test.
    m_OnClick = Managed::New<ButtonPressEvent>();
}

void Button::RaiseClick()
{
    if (!IsOperating() || !AcceptsInteraction())
        return;
    m_OnClick->Invoke();
}

void Button::HandleClick(PointerEventRecord* data)
{
    if (data->GetPointerButton() == kPointerLeft)
        RaiseClick();
}

void Button::HandleSubmit(SelectionEventData*)
{
    RaiseClick();
    // A listener may have switched the button off.
    if (!IsOperating() || !AcceptsInteraction())
        return;
    // Pressed is only displayed: m_VisualState is not assigned here, so the routine can go back to
    // it.
    ApplyVisualState(SelectionVisualState::Pressed, false);
    // The temporary Ref holds the enumerator until the start call has returned.
    StartCoroutineFromEnumerator(Managed::Ref<System::Object>(SubmitFlashRoutine()).Get());
}

Managed::Enumerator Button::SubmitFlashRoutine()
{
    // Unscaled time lets the flash end even when the time scale is 0. With a fade of 0.1 and
    // frames of 0.04, elapsed runs 0.04, 0.08, 0.12, giving three yields before the restore; a
    // fade of 0 restores without yielding.
    const float fadeTime = m_Colors.m_FadeDuration;
    float elapsed = 0.0f;
    while (elapsed < fadeTime)
    {
        elapsed += Time::GetUnscaledDeltaTime();
        co_yield nullptr;
    }
    // Reads the state now rather than at the start, so a change during the flash is respected.
    ApplyVisualState(m_VisualState, false);
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(ButtonPressEvent, "", "ButtonPressEvent", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NESTED_IN(Button);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Button, "VornaEngine.UI", "Button", GetUIAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kButtonMenu, 30);
    VORNA_IMPLEMENTS(ClickReceiver);
    VORNA_IMPLEMENTS(SubmitReceiver);
    VORNA_FIELD(m_OnClick).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::Serialization::FormerlySerializedAsAttribute>("onClick");
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_onClick", GetOnClick);
    VORNA_NAMED_METHOD("set_onClick", SetOnClick);
    VORNA_METHOD(RaiseClick);
    VORNA_METHOD(HandleClick).Virtual();
    VORNA_METHOD(HandleSubmit).Virtual();
    VORNA_METHOD(SubmitFlashRoutine);
VORNA_CLASS_END

// VornaEngine.UI.Button: a selectable that raises its click event on a left-button click or a
// submit; a submit also shows the pressed look for one fade duration of unscaled time.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Events/PersistentEventBase.h"
#include "ScriptingAPI/UI/Controls/Selectable.h"

namespace VornaEngine::UI
{
class ButtonPressEvent : public Events::PersistentEvent
{
    VORNA_CLASS(ButtonPressEvent, Events::PersistentEvent)
};

class Button : public Selectable
{
    VORNA_CLASS(Button, Selectable)
public:
    void Construct();

    ButtonPressEvent* GetOnClick() const { return m_OnClick.Get(); }
    void SetOnClick(ButtonPressEvent* value) { m_OnClick = value; }
    // Nothing unless operating and accepting interaction.
    void RaiseClick();
    void HandleClick(PointerEventRecord* data);
    void HandleSubmit(SelectionEventData* data);
    // Holds the pressed look until the fade time has passed, then shows the stored state again.
    Managed::Enumerator SubmitFlashRoutine();

    Managed::Ref<ButtonPressEvent> m_OnClick;
};
}

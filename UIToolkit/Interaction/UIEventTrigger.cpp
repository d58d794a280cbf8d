/*
 * Maps each input message to one callback list and runs it. The message methods only pick the list
 * and say whether the collider must be enabled; Run makes the checks and invokes the callbacks.
 * The static current is both the lock shared by all triggers and the way a callback can find out
 * which trigger is calling it.
 */
#include "UIToolkit/Interaction/UIEventTrigger.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloTools.h"

Managed::Ref<UIEventTrigger> UIEventTrigger::current;

void UIEventTrigger::Construct()
{
    // The loop holds the addresses of the fields, so writing through list fills the fields
    // themselves. A list added to the class belongs here too, or it stays null after construction.
    for (Managed::Ref<EventDelegate::List>* list : {&onHoverOver, &onHoverOut, &onPress, &onRelease, &onSelect, &onDeselect, &onClick,
                                                     &onDoubleClick, &onDragStart, &onDragEnd, &onDragOver, &onDragOut, &onDrag})
        *list = Managed::New<EventDelegate::List>();
}

// A message that fails a check is dropped, not queued. Drag start, drag and drag end pass gated as
// false, so a drag still reports its end when the collider is switched off midway.
void UIEventTrigger::Run(EventDelegate::List* list, bool gated)
{
    if (current)
        return;
    if (gated && !XeloTools::IsColliderEnabled(GetGameObject().Get()))
        return;
    // Must be set before the callbacks run: a message they send, even to this same trigger, then
    // stops at the first check.
    current = this;
    EventDelegate::InvokeAll(list);
    current = nullptr;
}

void UIEventTrigger::OnHover(bool isOver) { Run(isOver ? onHoverOver.Get() : onHoverOut.Get(), true); }
void UIEventTrigger::OnPress(bool pressed) { Run(pressed ? onPress.Get() : onRelease.Get(), true); }
void UIEventTrigger::OnSelect(bool selected) { Run(selected ? onSelect.Get() : onDeselect.Get(), true); }
void UIEventTrigger::OnClick() { Run(onClick.Get(), true); }
void UIEventTrigger::OnDoubleClick() { Run(onDoubleClick.Get(), true); }
void UIEventTrigger::OnDragStart() { Run(onDragStart.Get(), false); }
void UIEventTrigger::OnDragEnd() { Run(onDragEnd.Get(), false); }
void UIEventTrigger::OnDragOver() { Run(onDragOver.Get(), true); }
void UIEventTrigger::OnDragOut() { Run(onDragOut.Get(), true); }
// The movement is not passed on; callbacks learn only that a drag step happened.
void UIEventTrigger::OnDrag(VornaEngine::Vector2) { Run(onDrag.Get(), false); }

VORNA_CLASS_BEGIN(UIEventTrigger, "", "UIEventTrigger", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Event Trigger");
    VORNA_CONSTRUCTOR(Construct);
    VORNA_STATIC_FIELD(current);
    VORNA_FIELD(onHoverOver).Public();
    VORNA_FIELD(onHoverOut).Public();
    VORNA_FIELD(onPress).Public();
    VORNA_FIELD(onRelease).Public();
    VORNA_FIELD(onSelect).Public();
    VORNA_FIELD(onDeselect).Public();
    VORNA_FIELD(onClick).Public();
    VORNA_FIELD(onDoubleClick).Public();
    VORNA_FIELD(onDragStart).Public();
    VORNA_FIELD(onDragEnd).Public();
    VORNA_FIELD(onDragOver).Public();
    VORNA_FIELD(onDragOut).Public();
    VORNA_FIELD(onDrag).Public();
    VORNA_METHOD(OnHover);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnSelect);
    VORNA_METHOD(OnClick);
    VORNA_METHOD(OnDoubleClick);
    VORNA_METHOD(OnDragStart);
    VORNA_METHOD(OnDragEnd);
    VORNA_METHOD(OnDragOver);
    VORNA_METHOD(OnDragOut);
    VORNA_METHOD(OnDrag);
VORNA_CLASS_END

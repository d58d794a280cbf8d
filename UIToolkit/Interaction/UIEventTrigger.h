// UIEventTrigger: one callback list per pointer event, filled in scene data and run when the
// event camera's message arrives. Lists run only while the object's collider is on, except the
// drag start, drag and drag end lists; while one trigger's list runs (current is set) every
// trigger ignores its messages, so a callback cannot set off another trigger.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "UIToolkit/Internal/EventDelegate.h"

class UIEventTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIEventTrigger, VornaEngine::GameBehaviour)
public:
    // Every list starts empty.
    void Construct();

    void OnHover(bool isOver);
    void OnPress(bool pressed);
    void OnSelect(bool selected);
    void OnClick();
    void OnDoubleClick();
    void OnDragStart();
    void OnDragEnd();
    void OnDragOver();
    void OnDragOut();
    void OnDrag(VornaEngine::Vector2 delta);

    static Managed::Ref<UIEventTrigger> current;

    Managed::Ref<EventDelegate::List> onHoverOver;
    Managed::Ref<EventDelegate::List> onHoverOut;
    Managed::Ref<EventDelegate::List> onPress;
    Managed::Ref<EventDelegate::List> onRelease;
    Managed::Ref<EventDelegate::List> onSelect;
    Managed::Ref<EventDelegate::List> onDeselect;
    Managed::Ref<EventDelegate::List> onClick;
    Managed::Ref<EventDelegate::List> onDoubleClick;
    Managed::Ref<EventDelegate::List> onDragStart;
    Managed::Ref<EventDelegate::List> onDragEnd;
    Managed::Ref<EventDelegate::List> onDragOver;
    Managed::Ref<EventDelegate::List> onDragOut;
    Managed::Ref<EventDelegate::List> onDrag;

private:
    void Run(EventDelegate::List* list, bool gated);
};

// The receiver interfaces: a component receives a kind of event by implementing that kind's
// interface (VORNA_IMPLEMENTS and a method of the interface's name). Each has one operation
// taking the event data. ReceiverKind numbers them in one fixed order, which is also the order
// of EventDispatch's invokers and the value an event trigger stores for the kind.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine::UI
{
enum ReceiverKind : int32_t
{
    kPointerEnterKind = 0,
    kPointerExitKind,
    kPressKind,
    kReleaseKind,
    kClickKind,
    kDragPrepareKind,
    kDragStartKind,
    kDragKind,
    kDragEndKind,
    kDropKind,
    kScrollKind,
    kSelectionUpdateKind,
    kSelectKind,
    kDeselectKind,
    kMoveKind,
    kSubmitKind,
    kCancelKind,
    kReceiverKindCount,
};

// The marker every receiver interface extends.
class EventReceiver : public System::Object
{
    VORNA_CLASS(EventReceiver, System::Object)
};

#define VORNA_UI_RECEIVER(Interface, KindValue, Operation)            \
    class Interface : public EventReceiver                            \
    {                                                                 \
        VORNA_CLASS(Interface, EventReceiver)                         \
    public:                                                           \
        static constexpr ReceiverKind kKind = KindValue;              \
        static constexpr const char* kOperation = #Operation;         \
    };
VORNA_UI_RECEIVER(PointerEnterReceiver, kPointerEnterKind, HandlePointerEnter)
VORNA_UI_RECEIVER(PointerExitReceiver, kPointerExitKind, HandlePointerExit)
VORNA_UI_RECEIVER(PressReceiver, kPressKind, HandlePress)
VORNA_UI_RECEIVER(ReleaseReceiver, kReleaseKind, HandleRelease)
VORNA_UI_RECEIVER(ClickReceiver, kClickKind, HandleClick)
VORNA_UI_RECEIVER(DragPrepareReceiver, kDragPrepareKind, HandleDragPrepare)
VORNA_UI_RECEIVER(DragStartReceiver, kDragStartKind, HandleDragStart)
VORNA_UI_RECEIVER(DragReceiver, kDragKind, HandleDrag)
VORNA_UI_RECEIVER(DragEndReceiver, kDragEndKind, HandleDragEnd)
VORNA_UI_RECEIVER(DropReceiver, kDropKind, HandleDrop)
VORNA_UI_RECEIVER(ScrollReceiver, kScrollKind, HandleScroll)
VORNA_UI_RECEIVER(SelectionUpdateReceiver, kSelectionUpdateKind, HandleSelectionUpdate)
VORNA_UI_RECEIVER(SelectReceiver, kSelectKind, HandleSelect)
VORNA_UI_RECEIVER(DeselectReceiver, kDeselectKind, HandleDeselect)
VORNA_UI_RECEIVER(MoveReceiver, kMoveKind, HandleMove)
VORNA_UI_RECEIVER(SubmitReceiver, kSubmitKind, HandleSubmit)
VORNA_UI_RECEIVER(CancelReceiver, kCancelKind, HandleCancel)
#undef VORNA_UI_RECEIVER
}

/*
 * Registers the receiver interfaces with the managed runtime, so that managed classes can
 * implement them. The macro gives each interface the EventReceiver marker and one abstract method,
 * named by the header's kOperation and taking the listed data type: ScrollReceiver, for example,
 * gets HandleScroll with a PointerEventRecord. The data type here has to agree with what senders
 * pass for that kind, such as the SelectionEventData that the standalone module sends to
 * SubmitReceiver.
 */
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/UI/Events/EventData.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"

using namespace VornaEngine::UI;

namespace
{
constexpr uint32_t kReceiverInterfaceFlags = Managed::kClassPublic | Managed::kClassInterface | Managed::kClassAbstract;
}

// Registered by hand because it has no operation, and because the macro would make the marker
// implement itself.
VORNA_CLASS_BEGIN(EventReceiver, "VornaEngine.UI", "EventReceiver", GetUIAssembly, kReceiverInterfaceFlags)
VORNA_CLASS_END

#define VORNA_UI_RECEIVER_CLASS(Interface, Data)                                             \
    VORNA_CLASS_BEGIN(Interface, "VornaEngine.UI", #Interface, GetUIAssembly, kReceiverInterfaceFlags) \
        VORNA_IMPLEMENTS(EventReceiver);                                                     \
        c.AbstractMethod<void(Data*)>(Interface::kOperation);                                \
    VORNA_CLASS_END
VORNA_UI_RECEIVER_CLASS(PointerEnterReceiver, PointerEventRecord)
VORNA_UI_RECEIVER_CLASS(PointerExitReceiver, PointerEventRecord)
VORNA_UI_RECEIVER_CLASS(PressReceiver, PointerEventRecord)
VORNA_UI_RECEIVER_CLASS(ReleaseReceiver, PointerEventRecord)
VORNA_UI_RECEIVER_CLASS(ClickReceiver, PointerEventRecord)
VORNA_UI_RECEIVER_CLASS(DragPrepareReceiver, PointerEventRecord)
VORNA_UI_RECEIVER_CLASS(DragStartReceiver, PointerEventRecord)
VORNA_UI_RECEIVER_CLASS(DragReceiver, PointerEventRecord)
VORNA_UI_RECEIVER_CLASS(DragEndReceiver, PointerEventRecord)
VORNA_UI_RECEIVER_CLASS(DropReceiver, PointerEventRecord)
VORNA_UI_RECEIVER_CLASS(ScrollReceiver, PointerEventRecord)
VORNA_UI_RECEIVER_CLASS(SelectionUpdateReceiver, SelectionEventData)
VORNA_UI_RECEIVER_CLASS(SelectReceiver, SelectionEventData)
VORNA_UI_RECEIVER_CLASS(DeselectReceiver, SelectionEventData)
VORNA_UI_RECEIVER_CLASS(MoveReceiver, MoveEventData)
VORNA_UI_RECEIVER_CLASS(SubmitReceiver, SelectionEventData)
VORNA_UI_RECEIVER_CLASS(CancelReceiver, SelectionEventData)
#undef VORNA_UI_RECEIVER_CLASS

/*
 * Turns UI events into calls on responses configured in data. Each handler in the header passes
 * its own kind and the event data to Fire, which walks the entry list and invokes the responses
 * whose kind matches. The tables below register the trigger, its nested entry and response types,
 * and the receiver interfaces it answers to.
 */
#include "ScriptingAPI/UI/Events/EventTrigger.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

namespace VornaEngine::UI
{
void EventTrigger::TriggerEntry::Construct()
{
    // A newly constructed entry listens for clicks and has a response ready, so listeners can be
    // added to it at once.
    triggerKind = TriggerKind(kClickKind);
    response = Managed::New<TriggerResponse>();
}

EventTrigger::EntryList* EventTrigger::GetTriggers()
{
    // Fire also reads the list through here, so a trigger whose list was never set, or was set to
    // null, simply has no entries to run.
    if (!m_TriggerList)
        m_TriggerList = Managed::New<EntryList>();
    return m_TriggerList.Get();
}

void EventTrigger::Fire(TriggerKind kind, SelectionEventData* data)
{
    EntryList& entries = *GetTriggers();
    // Taken once, so an entry that a response appends to the list waits for the next event instead
    // of running in this one.
    const int32_t count = entries.GetCount();
    for (int32_t i = 0; i < count; ++i)
    {
        TriggerEntry* entry = entries[i].Get();
        // Empty entries and entries without a response are passed over. With kinds click, press,
        // click, a click event invokes the first and third.
        if (entry != nullptr && entry->triggerKind == kind && entry->response)
            entry->response->InvokeWithArguments(Managed::Ref<SelectionEventData>(data));
    }
}
}

using namespace VornaEngine::UI;

// No named values are registered; the handlers cast the receiver kind constants to this type.
VORNA_VALUE_TYPE_BEGIN(TriggerKind, "VornaEngine.UI", "TriggerKind", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(EventTrigger::TriggerResponse, "", "TriggerResponse", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NESTED_IN(EventTrigger);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(EventTrigger::TriggerEntry, "", "TriggerEntry", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NESTED_IN(EventTrigger);
    VORNA_FIELD(triggerKind).Public();
    VORNA_FIELD(response).Public();
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(EventTrigger, "VornaEngine.UI", "EventTrigger", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::Serialization::FormerlySerializedAsAttribute;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kEventTriggerMenu);
    // Each interface here has its Handle method registered below, and that method calls Fire with
    // the matching kind. A new kind needs all three.
    VORNA_IMPLEMENTS(PointerEnterReceiver);
    VORNA_IMPLEMENTS(PointerExitReceiver);
    VORNA_IMPLEMENTS(PressReceiver);
    VORNA_IMPLEMENTS(ReleaseReceiver);
    VORNA_IMPLEMENTS(ClickReceiver);
    VORNA_IMPLEMENTS(DragPrepareReceiver);
    VORNA_IMPLEMENTS(DragStartReceiver);
    VORNA_IMPLEMENTS(DragReceiver);
    VORNA_IMPLEMENTS(DragEndReceiver);
    VORNA_IMPLEMENTS(DropReceiver);
    VORNA_IMPLEMENTS(ScrollReceiver);
    VORNA_IMPLEMENTS(SelectionUpdateReceiver);
    VORNA_IMPLEMENTS(SelectReceiver);
    VORNA_IMPLEMENTS(DeselectReceiver);
    VORNA_IMPLEMENTS(MoveReceiver);
    VORNA_IMPLEMENTS(SubmitReceiver);
    VORNA_IMPLEMENTS(CancelReceiver);
    // Lists saved under the older name "delegates" load into this field.
    VORNA_FIELD(m_TriggerList).Attribute<VornaEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("delegates");
    VORNA_NAMED_METHOD("get_triggers", GetTriggers);
    VORNA_NAMED_METHOD("set_triggers", SetTriggers);
    // The obsolete property shares its accessors with triggers, so old and new scripts work on the
    // same list.
    VORNA_NAMED_METHOD("get_delegates", GetTriggers).Attribute<System::ObsoleteAttribute>(Texts::kDelegatesObsolete);
    VORNA_NAMED_METHOD("set_delegates", SetTriggers).Attribute<System::ObsoleteAttribute>(Texts::kDelegatesObsolete);
    VORNA_METHOD(Fire).Virtual();
    VORNA_METHOD(HandlePointerEnter);
    VORNA_METHOD(HandlePointerExit);
    VORNA_METHOD(HandlePress);
    VORNA_METHOD(HandleRelease);
    VORNA_METHOD(HandleClick);
    VORNA_METHOD(HandleDragPrepare);
    VORNA_METHOD(HandleDragStart);
    VORNA_METHOD(HandleDrag);
    VORNA_METHOD(HandleDragEnd);
    VORNA_METHOD(HandleDrop);
    VORNA_METHOD(HandleScroll);
    VORNA_METHOD(HandleSelectionUpdate);
    VORNA_METHOD(HandleSelect);
    VORNA_METHOD(HandleDeselect);
    VORNA_METHOD(HandleMove);
    VORNA_METHOD(HandleSubmit);
    VORNA_METHOD(HandleCancel);
VORNA_CLASS_END

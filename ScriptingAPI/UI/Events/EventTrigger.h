// VornaEngine.UI.EventTrigger: receives every kind of event and forwards each to the entries
// listed for its kind in scene data, so scenes react to events without code of their own.
// Every matching entry runs, in list order. Being a receiver of every kind, a trigger also
// stops SendUpHierarchy at its object for every kind, hiding its ancestors' receivers.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Events/GenericEvents.h"
#include "ScriptingAPI/UI/Events/EventData.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"

namespace VornaEngine::UI
{
// A kind's value is its receiver interface's ReceiverKind; the values are stored in scene data.
enum TriggerKind : int32_t
{
};

class EventTrigger : public GameBehaviour
{
    VORNA_CLASS(EventTrigger, GameBehaviour)
public:
    class TriggerResponse : public Events::PersistentEventOf<Managed::Ref<SelectionEventData>>
    {
        VORNA_CLASS(TriggerResponse, Events::PersistentEventOf<Managed::Ref<SelectionEventData>>)
    };
    class TriggerEntry : public System::Object
    {
        VORNA_CLASS(TriggerEntry, System::Object)
    public:
        void Construct();
        TriggerKind triggerKind = TriggerKind(kClickKind);
        Managed::Ref<TriggerResponse> response;
    };
    using EntryList = System::Collections::Generic::List<Managed::Ref<TriggerEntry>>;

    // Made empty on first read.
    EntryList* GetTriggers();
    void SetTriggers(EntryList* entries) { m_TriggerList = entries; }

    // Invokes the response of every entry of the kind; an exception from a response ends the
    // call (the dispatch that delivered the event logs it).
    void Fire(TriggerKind kind, SelectionEventData* data);

    void HandlePointerEnter(PointerEventRecord* data) { Fire(TriggerKind(kPointerEnterKind), data); }
    void HandlePointerExit(PointerEventRecord* data) { Fire(TriggerKind(kPointerExitKind), data); }
    void HandlePress(PointerEventRecord* data) { Fire(TriggerKind(kPressKind), data); }
    void HandleRelease(PointerEventRecord* data) { Fire(TriggerKind(kReleaseKind), data); }
    void HandleClick(PointerEventRecord* data) { Fire(TriggerKind(kClickKind), data); }
    void HandleDragPrepare(PointerEventRecord* data) { Fire(TriggerKind(kDragPrepareKind), data); }
    void HandleDragStart(PointerEventRecord* data) { Fire(TriggerKind(kDragStartKind), data); }
    void HandleDrag(PointerEventRecord* data) { Fire(TriggerKind(kDragKind), data); }
    void HandleDragEnd(PointerEventRecord* data) { Fire(TriggerKind(kDragEndKind), data); }
    void HandleDrop(PointerEventRecord* data) { Fire(TriggerKind(kDropKind), data); }
    void HandleScroll(PointerEventRecord* data) { Fire(TriggerKind(kScrollKind), data); }
    void HandleSelectionUpdate(SelectionEventData* data) { Fire(TriggerKind(kSelectionUpdateKind), data); }
    void HandleSelect(SelectionEventData* data) { Fire(TriggerKind(kSelectKind), data); }
    void HandleDeselect(SelectionEventData* data) { Fire(TriggerKind(kDeselectKind), data); }
    void HandleMove(MoveEventData* data) { Fire(TriggerKind(kMoveKind), data); }
    void HandleSubmit(SelectionEventData* data) { Fire(TriggerKind(kSubmitKind), data); }
    void HandleCancel(SelectionEventData* data) { Fire(TriggerKind(kCancelKind), data); }

    Managed::Ref<EntryList> m_TriggerList;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::TriggerKind)

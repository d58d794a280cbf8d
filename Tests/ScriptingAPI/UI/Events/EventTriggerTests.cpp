// The event trigger forwards each kind to every entry of that kind, in list order, and as a
// receiver of every kind it stops hierarchy walks at its object even with no entries.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Events/StoredCalls.h"
#include "ScriptingAPI/UI/Events/EventDispatch.h"
#include "ScriptingAPI/UI/Events/EventTrigger.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using namespace VornaEngine::UI;
using Strings = std::vector<std::string>;
using SelectionCall = VornaEngine::Events::ArgumentCallOf<Managed::Ref<SelectionEventData>>;

namespace
{
class EventTriggerTest : public UIFrameworkScene
{
protected:
    // An entry of the kind whose response calls the listener's select handler.
    void AddEntry(EventTrigger& trigger, ReceiverKind kind, UIFrameworkTests::RecordingReceiver* listener)
    {
        // The entry starts with its default kind, so the kind is overwritten below before the
        // entry goes into the list.
        Managed::Ref<EventTrigger::TriggerEntry> entry = Managed::New<EventTrigger::TriggerEntry>();
        entry->triggerKind = TriggerKind(kind);
        // The call binds to the listener's select handler whatever the entry's kind is. That is
        // why a click entry and a submit entry both show up in the log as "name:select": the name
        // tells which entry ran, and the word after it does not tell the kind.
        entry->response->AddCall(SelectionCall::ForMethod(listener, listener->GetClass().FindMethod("HandleSelect")).Get());
        trigger.GetTriggers()->Add(entry);
    }
};
}

TEST_F(EventTriggerTest, ANewEntryIsAClickEntryWithAnEmptyResponse)
{
    Managed::Ref<EventTrigger::TriggerEntry> entry = Managed::New<EventTrigger::TriggerEntry>();
    EXPECT_EQ(entry->triggerKind, TriggerKind(kClickKind));
    ASSERT_TRUE(entry->response);
    // Both counts are added so that one comparison covers calls added from code and stored ones.
    // Neither can be negative, so a sum of zero means that both are empty.
    EXPECT_EQ(entry->response->GetCallList().GetRuntimeCallCount() + entry->response->GetCallList().GetPersistentCallCount(), 0);
}

TEST_F(EventTriggerTest, EveryEntryOfTheKindRunsInListOrder)
{
    // The listeners sit on an object of their own, apart from the trigger's. A send to the button
    // therefore reaches them only through the trigger's entries, never directly as receivers on
    // the target.
    Managed::Ref<VornaEngine::GameObject> listeners = MakeObject("listeners");
    Managed::Ref<UIFrameworkTests::RecordingReceiver> first = AddReceiver(listeners.Get(), "first");
    Managed::Ref<UIFrameworkTests::RecordingReceiver> second = AddReceiver(listeners.Get(), "second");
    Managed::Ref<UIFrameworkTests::RecordingReceiver> other = AddReceiver(listeners.Get(), "other");
    Managed::Ref<EventTrigger> trigger = MakeObject("button")->AddComponentOfType<EventTrigger>();
    AddEntry(*trigger, kClickKind, first.Get());
    // The submit entry stands between the two click entries. The click send has to step over it
    // and still go on to the third entry, and "first" must log before "second".
    AddEntry(*trigger, kSubmitKind, other.Get());
    AddEntry(*trigger, kClickKind, second.Get());
    Managed::Ref<PointerEventRecord> pointer = PointerEventRecord::Make(nullptr);
    EXPECT_TRUE(EventDispatch::Send<ClickReceiver>(trigger->GetGameObject().Get(), pointer.Get()));
    EXPECT_EQ(TakeLog(), (Strings{"first:select", "second:select"}));
    // A submit carries plain selection data where the click carried a pointer record. The same
    // kind of response accepts both, because its argument type is the selection data that the
    // pointer record derives from. The log was emptied by the check above, so only the submit
    // entry's line is expected.
    EXPECT_TRUE(EventDispatch::Send<SubmitReceiver>(trigger->GetGameObject().Get(), SelectionEventData::Make(nullptr).Get()));
    EXPECT_EQ(TakeLog(), (Strings{"other:select"}));
}

TEST_F(EventTriggerTest, AnEmptyTriggerHidesItsAncestorsReceiversOfEveryKind)
{
    Managed::Ref<VornaEngine::GameObject> parent = MakeObject("parent");
    // This receiver would log if a walk got past the child, which is what the empty log further
    // down rules out.
    AddReceiver(parent.Get());
    Managed::Ref<VornaEngine::GameObject> child = MakeObject("child", parent.Get());
    child->AddComponentOfType<EventTrigger>();
    Managed::Ref<PointerEventRecord> pointer = PointerEventRecord::Make(nullptr);
    // The walk starts at the child itself and returns the object that handled the event. The
    // trigger there implements the click interface, so the child is returned although no entry
    // reacts, and the parent is not asked.
    EXPECT_EQ(EventDispatch::SendUpHierarchy<ClickReceiver>(child.Get(), pointer.Get()).Get(), child.Get());
    EXPECT_EQ(EventDispatch::SendUpHierarchy<PointerEnterReceiver>(child.Get(), pointer.Get()).Get(), child.Get());
    EXPECT_EQ(EventDispatch::SendUpHierarchy<MoveReceiver>(child.Get(), MoveEventData::Make(nullptr).Get()).Get(), child.Get());
    EXPECT_TRUE(TakeLog().empty());
    // The three walks above are samples; this loop asks for every kind from 0 up to the count. A
    // newly added kind is covered without a change here, and the streamed number names the kind
    // that failed.
    for (int32_t kind = 0; kind < kReceiverKindCount; ++kind)
        EXPECT_TRUE(EventDispatch::HasReceiverOf(EventDispatch::InvokerOf(ReceiverKind(kind)).GetInterface(), child.Get())) << kind;
}

TEST_F(EventTriggerTest, StoredCallsBindToMethodsTakingTheSelectionData)
{
    Managed::Ref<UIFrameworkTests::RecordingReceiver> listener = AddReceiver(MakeObject("listener").Get());
    Managed::Ref<EventTrigger> trigger = MakeObject("button")->AddComponentOfType<EventTrigger>();
    Managed::Ref<EventTrigger::TriggerEntry> entry = Managed::New<EventTrigger::TriggerEntry>();
    // Stored with the event's own signature: the select handler takes the event's argument
    // type, the press handler a narrower one, so only the first binds.
    for (const char* method : {"HandleSelect", "HandlePress"})
    {
        // A new call object is made in each pass, because the list refers to the objects added to
        // it. One shared object would have its method name overwritten by the second pass, and
        // both list places would then name the press handler.
        Managed::Ref<VornaEngine::Events::StoredCall> call = Managed::New<VornaEngine::Events::StoredCall>();
        call->m_CallTarget = listener;
        call->m_CallMethodName = System::String::New(method);
        call->m_CallMode = VornaEngine::Events::kStoredCallEventSignature;
        entry->response->GetStoredCallGroup()->m_StoredCalls->Add(call);
    }
    trigger->GetTriggers()->Add(entry);
    EXPECT_TRUE(EventDispatch::Send<ClickReceiver>(trigger->GetGameObject().Get(), PointerEventRecord::Make(nullptr).Get()));
    // A click runs the entry because a new entry's kind is click and this test leaves it so. The
    // press handler would have logged a second line had it been bound.
    EXPECT_EQ(TakeLog(), (Strings{"listener:select"}));
    // Two stored calls went in, but the call list counts one: a call that finds no fitting method
    // is left out and does not stop the other from running.
    EXPECT_EQ(entry->response->GetCallList().GetPersistentCallCount(), 1);
}

// Dispatch reaches the eligible receivers of an object in component order, survives a throwing
// receiver, refuses data of the wrong type per receiver, and walks up the hierarchy only to the
// first object that has receivers of the kind.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/UI/Events/EventDispatch.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using namespace VornaEngine::UI;
using Strings = std::vector<std::string>;

namespace
{
class EventDispatchTest : public UIFrameworkScene
{
protected:
    void SetUp() override
    {
        UIFrameworkScene::SetUp();
        m_Pointer = PointerEventRecord::Make(nullptr);
        m_Selection = SelectionEventData::Make(nullptr);
    }
    Managed::Ref<PointerEventRecord> m_Pointer;
    Managed::Ref<SelectionEventData> m_Selection;
};
}

TEST_F(EventDispatchTest, ReceiversRunInComponentOrderAndADisabledOneIsSkipped)
{
    Managed::Ref<VornaEngine::GameObject> button = MakeObject("button");
    AddReceiver(button.Get(), "first");
    Managed::Ref<UIFrameworkTests::RecordingReceiver> off = AddReceiver(button.Get(), "off");
    AddReceiver(button.Get(), "second");
    off->SetEnabled(false);
    EXPECT_TRUE(EventDispatch::Send<ClickReceiver>(button.Get(), m_Pointer.Get()));
    EXPECT_EQ(TakeLog(), (Strings{"first:click", "second:click"}));
    EXPECT_TRUE(EventDispatch::HasReceiver<ClickReceiver>(button.Get()));
    EXPECT_FALSE(EventDispatch::HasReceiver<ScrollReceiver>(button.Get())) << "the receiver does not implement scrolling";
}

TEST_F(EventDispatchTest, AThrowingReceiverIsLoggedAndTheNextStillRuns)
{
    Managed::Ref<VornaEngine::GameObject> button = MakeObject("button");
    AddReceiver(button.Get(), "thrower")->throws = true;
    AddReceiver(button.Get(), "next");
    UIFrameworkLog log;
    EXPECT_TRUE(EventDispatch::Send<ClickReceiver>(button.Get(), m_Pointer.Get()));
    EXPECT_EQ(TakeLog(), (Strings{"thrower:click", "next:click"}));
    EXPECT_EQ(log.Count("The receiver failed on purpose."), 1);
}

TEST_F(EventDispatchTest, PointerDataOfTheWrongTypeIsLoggedPerReceiverNamingBothTypes)
{
    Managed::Ref<VornaEngine::GameObject> button = MakeObject("button");
    AddReceiver(button.Get(), "a");
    AddReceiver(button.Get(), "b");
    UIFrameworkLog log;
    EXPECT_TRUE(EventDispatch::Send<ClickReceiver>(button.Get(), m_Selection.Get()));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(log.Count("VornaEngine.UI.SelectionEventData passed to event expecting VornaEngine.UI.PointerEventRecord"), 2);
    // The selection kinds take the plain data. With the scroll invoker, which these receivers
    // do not implement, each is logged as a receiver of the wrong type.
    EXPECT_TRUE(EventDispatch::Send<SelectReceiver>(button.Get(), m_Pointer.Get(), EventDispatch::ScrollReceiverInvoker()));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(log.Count("VornaEngine.UI.ScrollReceiver"), 2);
    EXPECT_TRUE(EventDispatch::Send<SelectReceiver>(button.Get(), m_Selection.Get(), EventDispatch::SelectReceiverInvoker()));
    EXPECT_EQ(TakeLog(), (Strings{"a:select", "b:select"}));
}

TEST_F(EventDispatchTest, AnInactiveOrMissingTargetHasNoReceivers)
{
    Managed::Ref<VornaEngine::GameObject> hidden = MakeObject("hidden");
    AddReceiver(hidden.Get());
    hidden->SetActive(false);
    EXPECT_FALSE(EventDispatch::Send<ClickReceiver>(hidden.Get(), m_Pointer.Get()));
    EXPECT_FALSE(EventDispatch::Send<ClickReceiver>(nullptr, m_Pointer.Get()));
    EXPECT_EQ(EventDispatch::FindReceiverObject<ClickReceiver>(nullptr).Get(), nullptr);
    Managed::Ref<VornaEngine::GameObject> gone = MakeObject("gone");
    AddReceiver(gone.Get());
    VornaEngine::Object::DestroyImmediate(gone.Get(), false);
    Managed::Ref<EventDispatch::ReceiverList> results = Managed::New<EventDispatch::ReceiverList>();
    EventDispatch::CollectReceivers<ClickReceiver>(gone.Get(), results.Get());
    EventDispatch::CollectReceivers<ClickReceiver>(hidden.Get(), results.Get());
    EXPECT_EQ(results->GetCount(), 0);
    EXPECT_FALSE(EventDispatch::Send<ClickReceiver>(gone.Get(), m_Pointer.Get()));
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(EventDispatchTest, SendUpHierarchyStopsAtTheFirstObjectWithReceivers)
{
    Managed::Ref<VornaEngine::GameObject> top = MakeObject("top");
    Managed::Ref<VornaEngine::GameObject> parent = MakeObject("parent", top.Get());
    Managed::Ref<VornaEngine::GameObject> child = MakeObject("child", parent.Get());
    AddReceiver(top.Get());
    AddReceiver(parent.Get());
    AddReceiver(child.Get())->SetEnabled(false);
    EXPECT_EQ(EventDispatch::SendUpHierarchy<ClickReceiver>(child.Get(), m_Pointer.Get()).Get(), parent.Get());
    EXPECT_EQ(TakeLog(), (Strings{"parent:click"}));
    EXPECT_EQ(EventDispatch::FindReceiverObject<ClickReceiver>(child.Get()).Get(), parent.Get());
    EXPECT_EQ(EventDispatch::FindReceiverObject<ClickReceiver>(top.Get()).Get(), top.Get());
    EXPECT_EQ(EventDispatch::SendUpHierarchy<ScrollReceiver>(child.Get(), m_Pointer.Get()).Get(), nullptr);
}

TEST_F(EventDispatchTest, SendUpHierarchySearchesEachLevelAloneWhateverTheLevelBelowHeld)
{
    // The walk fills one component list level after level: the child's four components, then
    // the parent's one, then top's two; an inactive level in between has none to offer.
    Managed::Ref<VornaEngine::GameObject> top = MakeObject("top");
    Managed::Ref<VornaEngine::GameObject> parent = MakeObject("parent", top.Get());
    Managed::Ref<VornaEngine::GameObject> child = MakeObject("child", parent.Get());
    for (const char* name : {"child-a", "child-b", "child-c"})
        AddReceiver(child.Get(), name)->SetEnabled(false);
    AddReceiver(top.Get(), "top");
    EXPECT_EQ(EventDispatch::SendUpHierarchy<ClickReceiver>(child.Get(), m_Pointer.Get()).Get(), top.Get());
    EXPECT_EQ(TakeLog(), (Strings{"top:click"}));
    child->SetActive(false);
    EXPECT_EQ(EventDispatch::SendUpHierarchy<ClickReceiver>(child.Get(), m_Pointer.Get()).Get(), top.Get());
    EXPECT_EQ(TakeLog(), (Strings{"top:click"}));
    EXPECT_FALSE(EventDispatch::Send<ClickReceiver>(parent.Get(), m_Pointer.Get()));
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(EventDispatchTest, AWalkStartedInsideAReceiverLeavesTheOuterWalkIntact)
{
    Managed::Ref<VornaEngine::GameObject> top = MakeObject("top");
    Managed::Ref<VornaEngine::GameObject> middle = MakeObject("middle", top.Get());
    Managed::Ref<VornaEngine::GameObject> leaf = MakeObject("leaf", middle.Get());
    Managed::Ref<VornaEngine::GameObject> other = MakeObject("other");
    Managed::Ref<VornaEngine::GameObject> otherChild = MakeObject("otherChild", other.Get());
    AddReceiver(top.Get());
    AddReceiver(other.Get());
    // The leaf's press walks a different chain from inside the outer click walk.
    Managed::Ref<UIFrameworkTests::RecordingReceiver> leafPress = AddReceiver(leaf.Get());
    leafPress->SetEnabled(false);
    Managed::Ref<UIFrameworkTests::RecordingReceiver> middleReceiver = AddReceiver(middle.Get());
    middleReceiver->SetEnabled(false);
    Managed::Ref<PointerEventRecord> pointer = m_Pointer;
    AddReceiver(other.Get(), "other-press")->onReceive = [&](const char* kind) {
        if (std::string(kind) == "click")
            EventDispatch::SendUpHierarchy<PressReceiver>(otherChild.Get(), pointer.Get());
    };
    // top's receiver starts the inner walk over other's chain while the outer walk is at top.
    AddReceiver(top.Get(), "top-nested")->onReceive = [&](const char* kind) {
        if (std::string(kind) == "click")
            EventDispatch::SendUpHierarchy<ClickReceiver>(otherChild.Get(), pointer.Get());
    };
    EXPECT_EQ(EventDispatch::SendUpHierarchy<ClickReceiver>(leaf.Get(), m_Pointer.Get()).Get(), top.Get());
    EXPECT_EQ(TakeLog(), (Strings{"top:click", "top-nested:click", "other:click", "other-press:click", "other:press", "other-press:press"}));
}

TEST_F(EventDispatchTest, EventDataChecksFollowTheTypeTest)
{
    // A derived record passes unchanged; null raises the null reference, not the argument error.
    EXPECT_EQ(EventDispatch::CheckEventData<SelectionEventData>(m_Pointer.Get()), m_Pointer.Get());
    EXPECT_NE(MessageRaisedBy<System::NullReferenceException>([] { EventDispatch::CheckEventData<PointerEventRecord>(nullptr); }),
              "nothing raised");
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { EventDispatch::CheckEventData<MoveEventData>(m_Selection.Get()); }),
              "Invalid type: VornaEngine.UI.SelectionEventData passed to event expecting VornaEngine.UI.MoveEventData");
    // A null results list raises even for a null target.
    EXPECT_NE(MessageRaisedBy<System::ArgumentException>([] { EventDispatch::CollectReceivers<ClickReceiver>(nullptr, nullptr); }),
              "nothing raised");
}

// Whether an object has receivers of a kind follows the classes' interfaces whatever kinds were
// asked about before (the answers are kept per class and interface).
TEST_F(EventDispatchTest, ReceiverChecksFollowEachInterfaceWhateverWasAskedBefore)
{
    Managed::Ref<VornaEngine::GameObject> button = MakeObject("button");
    Managed::Ref<UIFrameworkTests::RecordingReceiver> receiver = AddReceiver(button.Get(), "receiver");
    Managed::Ref<VornaEngine::GameObject> plain = MakeObject("plain");
    int32_t implemented = 0;
    for (int round = 0; round < 2; ++round)
        for (int32_t k = 0; k < kReceiverKindCount; ++k)
        {
            const int32_t kind = round == 0 ? k : kReceiverKindCount - 1 - k;
            const Managed::Class& receiverInterface = EventDispatch::InvokerOf(ReceiverKind(kind)).GetInterface();
            const bool implements = receiver->GetClass().Implements(receiverInterface);
            implemented += implements ? 1 : 0;
            EXPECT_EQ(EventDispatch::HasReceiverOf(receiverInterface, button.Get()), implements) << kind;
            EXPECT_FALSE(EventDispatch::HasReceiverOf(receiverInterface, plain.Get())) << kind;
        }
    EXPECT_GT(implemented, 0);
    EXPECT_LT(implemented, 2 * kReceiverKindCount);
}

// Messages and callbacks from pointer events: the legacy message button's triggers and its
// children form, the listener's delegates and their collider gate, and the trigger's lists,
// collider gate and re-entrancy guard; all through the event camera or its messages by name.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/UIToolkit/Interaction/PointerScene.h"
#include "UIToolkit/Interaction/UIButtonMessage.h"
#include "UIToolkit/Interaction/UIEventListener.h"
#include "UIToolkit/Interaction/UIEventTrigger.h"

using InteractionTest::AddEntry;
using InteractionTest::AddReceiver;
using InteractionTest::ReceiverDelegate;
using Managed::Ref;
using Strings = std::vector<std::string>;
using VornaEngine::GameObject;

namespace
{
// Checks three ways of turning pointer messages on the button m_A into calls: a named message to a
// target, delegates, and lists of entries. Input comes either from simulated mouse frames, which
// run the event camera's full order of messages, or from SendTo, which raises one message by name.
// The receivers write a line for each call into a shared trace, and Calls takes the lines gathered
// since the last look, so an expectation has to be read before the next input is sent. m_Sink is
// the usual receiver, made fresh for each test once the base scene is up.
class UIEventListenerTest : public PointerScene
{
protected:
    void SetUp() override
    {
        PointerScene::SetUp();
        m_Sink = MakeObject("sink");
        AddReceiver(m_Sink.Get());
    }
    // Only the receiver's lines (the recorder's "On…" lines dropped).
    Strings Calls()
    {
        Strings calls;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. A receiver's line with "On" further along is kept.
        for (const std::string& line : TakeTrace())
            if (line.rfind("On", 0) != 0)
                calls.push_back(line);
        return calls;
    }
    // SendTo still delivers to an object whose collider is off, which is what lets the gate inside
    // the components be tested apart from the camera's picking.
    void SetCollider(bool enabled) { m_A->GetGameObject()->GetComponent<VornaEngine::Collider>()->SetEnabled(enabled); }
    Ref<GameObject> m_Sink;
};
}

TEST_F(UIEventListenerTest, TheMessageButtonSendsOnItsOneTriggerToTheTargetOrToItsActiveTree)
{
    struct Case
    {
        // The six cases share one mouse sequence, so the count of lines tells the triggers apart.
        // HoverOut fires once, for the final move away, which shows that a press or release over a
        // does not count as leaving it.
        int32_t trigger;
        Strings expected;
    };
    // Each case hovers a, clicks it twice quickly and moves away; the mouse hovers a again
    // after each release.
    const Case cases[] = {
        {UIButtonMessage::Click, {"Ping(sink,a)", "Ping(sink,a)"}},
        {UIButtonMessage::HoverIn, {"Ping(sink,a)", "Ping(sink,a)", "Ping(sink,a)"}},
        {UIButtonMessage::HoverOut, {"Ping(sink,a)"}},
        {UIButtonMessage::Press, {"Ping(sink,a)", "Ping(sink,a)"}},
        {UIButtonMessage::Release, {"Ping(sink,a)", "Ping(sink,a)"}},
        {UIButtonMessage::DoubleClick, {"Ping(sink,a)"}},
    };
    // A single button serves all cases. Its trigger is changed after Start and takes effect on the
    // next message.
    Ref<UIButtonMessage> button = m_A->GetGameObject()->AddComponentOfType<UIButtonMessage>();
    button->target = m_Sink;
    button->functionName = System::String::New("Ping");
    button->Start();
    for (const Case& c : cases)
    {
        button->trigger = c.trigger;
        ClickA();
        Down(400.0f, 300.0f);
        Up(400.0f, 300.0f);
        Point(10.0f, 10.0f);
        // The move away has to be processed within this case. Otherwise HoverOut would have no
        // line, and the next case would begin with the pointer already on a and miss its first
        // hover.
        Frame(1.0f);
        EXPECT_EQ(Calls(), c.expected) << c.trigger;
    }

    // Empty name: nothing. Children: the target and its active descendants, depth first.
    button->trigger = UIButtonMessage::Click;
    button->functionName = System::String::New("");
    ClickA();
    EXPECT_EQ(Calls(), Strings{});
    // The tree is sink with first, second and hidden below it, and inner below first. Depth first
    // therefore means that inner comes before second.
    Ref<GameObject> first = MakeObject("first", m_Sink.Get());
    Ref<GameObject> inner = MakeObject("inner", first.Get());
    Ref<GameObject> second = MakeObject("second", m_Sink.Get());
    Ref<GameObject> hidden = MakeObject("hidden", m_Sink.Get());
    for (GameObject* object : {first.Get(), inner.Get(), second.Get(), hidden.Get()})
        AddReceiver(object);
    // The hidden object has a receiver like the others, so its missing line can only come from its
    // being inactive.
    hidden->SetActive(false);
    button->functionName = System::String::New("Ping");
    button->includeChildren = true;
    Point(10.0f, 10.0f);
    ClickA();
    EXPECT_EQ(Calls(), (Strings{"Ping(sink,a)", "Ping(first,a)", "Ping(inner,a)", "Ping(second,a)"}));
    // An unset target becomes the button's own object.
    button->target = nullptr;
    button->includeChildren = false;
    // The button's own object now stands in as target, so it needs a receiver, or the fallback
    // would leave no line to check.
    AddReceiver(m_A->GetGameObject().Get());
    SendTo(m_A->GetGameObject().Get(), "OnClick");
    EXPECT_EQ(Calls(), Strings{"Ping(a,a)"});
    // The fallback is stored in the field when the message is sent, not just used for that one
    // send.
    EXPECT_EQ(button->target.Get(), m_A->GetGameObject().Get());
}

TEST_F(UIEventListenerTest, ListenerCallbacksGetTheObjectAndTheArgumentAndOnlyDragsPassAnOffCollider)
{
    // The second call returns the same component, so callbacks set through either reference end up
    // on one listener.
    Ref<UIEventListener> listener = UIEventListener::ForObject(m_A->GetGameObject().Get());
    EXPECT_EQ(UIEventListener::ForObject(m_A->GetGameObject().Get()).Get(), listener.Get());
    // Several events share the "Void" receiver and write identical lines, so only their order and
    // number tell click, drag start and drag end apart.
    listener->onClick = ReceiverDelegate<UIEventListener::VoidCallback>("Void");
    listener->onHover = ReceiverDelegate<UIEventListener::BoolCallback>("Bool");
    listener->onScroll = ReceiverDelegate<UIEventListener::FloatCallback>("Float");
    listener->onDragStart = ReceiverDelegate<UIEventListener::VoidCallback>("Void");
    listener->onDrag = ReceiverDelegate<UIEventListener::VectorCallback>("Vector");
    listener->onDragEnd = ReceiverDelegate<UIEventListener::VoidCallback>("Void");
    listener->onDrop = ReceiverDelegate<UIEventListener::ObjectCallback>("Other");
    listener->onKey = ReceiverDelegate<UIEventListener::KeyCodeCallback>("Key");
    GameObject* own = m_A->GetGameObject().Get();
    struct Step
    {
        const char* message;
        Ref<System::Object> argument;
    };
    // SendTo takes an object, so values are boxed, while the drop passes the other object itself
    // and argumentless messages pass null.
    const Step steps[] = {
        {"OnClick", nullptr},
        {"OnHover", Managed::Box(true)},
        {"OnScroll", Managed::Box(3.0f)},
        {"OnDragStart", nullptr},
        {"OnDrag", Managed::Box(VornaEngine::Vector2{4.0f, -2.0f})},
        {"OnDragEnd", nullptr},
        {"OnDrop", m_Sink},
        {"OnKey", Managed::Box(int32_t(13))},
    };
    for (const Step& step : steps)
        SendTo(own, step.message, step.argument.Get());
    EXPECT_EQ(Calls(), (Strings{"void(a)", "bool(a,true)", "float(a,3)", "void(a)", "vector(a,4;-2)", "void(a)", "object(a,sink)", "key(a,13)"}));
    // With the collider off, the same eight messages leave three lines, for drag start, drag and
    // drag end. A click that slipped through would add a fourth, void(a), at the front.
    SetCollider(false);
    for (const Step& step : steps)
        SendTo(own, step.message, step.argument.Get());
    EXPECT_EQ(Calls(), (Strings{"void(a)", "vector(a,4;-2)", "void(a)"}));

    // Through the event camera: a real click on a with its collider on.
    SetCollider(true);
    // Hover and press both use the "Bool" receiver, so the expected lines read by position: hover,
    // press, release, hover again after the release, then the click.
    listener->onPress = ReceiverDelegate<UIEventListener::BoolCallback>("Bool");
    listener->onScroll = nullptr;
    listener->onDragStart = nullptr;
    listener->onDragEnd = nullptr;
    ClickA();
    EXPECT_EQ(Calls(), (Strings{"bool(a,true)", "bool(a,true)", "bool(a,false)", "bool(a,true)", "void(a)"}));
    EXPECT_THROW(UIEventListener::ForObject(nullptr), Managed::Thrown<System::NullReferenceException>);
}

TEST_F(UIEventListenerTest, TriggerListsRunWithCurrentSetAndNeitherAnOffColliderNorANestedTriggerRunsThem)
{
    Ref<UIEventTrigger> trigger = m_A->GetGameObject()->AddComponentOfType<UIEventTrigger>();
    struct Case
    {
        const char* message;
        int32_t argument;  // -1 none, 0 false, 1 true
        // A pointer to member lets each row name the one list its message should run.
        Ref<EventDelegate::List> UIEventTrigger::*list;
        bool gated;
    };
    const Case cases[] = {
        {"OnHover", 1, &UIEventTrigger::onHoverOver, true},   {"OnHover", 0, &UIEventTrigger::onHoverOut, true},
        {"OnPress", 1, &UIEventTrigger::onPress, true},       {"OnPress", 0, &UIEventTrigger::onRelease, true},
        {"OnSelect", 1, &UIEventTrigger::onSelect, true},     {"OnSelect", 0, &UIEventTrigger::onDeselect, true},
        {"OnClick", -1, &UIEventTrigger::onClick, true},      {"OnDoubleClick", -1, &UIEventTrigger::onDoubleClick, true},
        {"OnDragOver", -1, &UIEventTrigger::onDragOver, true}, {"OnDragOut", -1, &UIEventTrigger::onDragOut, true},
        {"OnDragStart", -1, &UIEventTrigger::onDragStart, false}, {"OnDragEnd", -1, &UIEventTrigger::onDragEnd, false},
        {"OnDrag", -1, &UIEventTrigger::onDrag, false},
    };
    GameObject* own = m_A->GetGameObject().Get();
    for (const Case& c : cases)
    {
        // Only this case's list holds an entry, so a message that ran a different list would show
        // up as a missing line.
        EventDelegate::List* list = ((*trigger).*(c.list)).Get();
        AddEntry(list, m_Sink.Get(), "Entry");
        for (bool collider : {true, false})
        {
            SetCollider(collider);
            Ref<System::Object> argument = c.argument < 0 ? Ref<System::Object>() : Ref<System::Object>(Managed::Box(c.argument == 1));
            // Drags carry a movement and the over and out messages carry an object. The prefix
            // "OnDragO" matches OnDragOver and OnDragOut but neither OnDragStart nor OnDragEnd,
            // which keep their null argument.
            if (std::string(c.message) == "OnDrag")
                argument = Managed::Box(VornaEngine::Vector2{1.0f, 1.0f});
            else if (std::string(c.message).rfind("OnDragO", 0) == 0)
                argument = m_Sink;
            SendTo(own, c.message, argument.Get());
            EXPECT_EQ(Calls(), (collider || !c.gated) ? Strings{"Entry(sink)"} : Strings{}) << c.message << c.argument << collider;
        }
        SetCollider(true);
        list->Clear();
    }
    // The field is static, so a trigger left in it would outlast this test.
    EXPECT_FALSE(UIEventTrigger::current);
}

TEST_F(UIEventListenerTest, AClickRaisedInsideATriggersListDoesNotRunAnotherTrigger)
{
    Ref<UIWidget> b = MakeButton("b", 400.0f, 400.0f);
    Ref<UIEventTrigger> outer = m_A->GetGameObject()->AddComponentOfType<UIEventTrigger>();
    Ref<UIEventTrigger> inner = b->GetGameObject()->AddComponentOfType<UIEventTrigger>();
    InteractionTest::SetRelay(m_Sink.Get(), b->GetGameObject().Get());
    AddEntry(outer->onClick.Get(), m_Sink.Get(), "Relay");
    // If the relayed click ran b's list, this entry would add Entry(sink) after the relay's line.
    // The direct send at the end proves the entry works, so its earlier absence is due to the
    // running outer list.
    AddEntry(inner->onClick.Get(), m_Sink.Get(), "Entry");
    ClickA();
    EXPECT_EQ(Calls(), Strings{"Relay(sink)"});
    EXPECT_FALSE(UIEventTrigger::current);
    // Outside any list b's trigger runs.
    SendTo(b->GetGameObject().Get(), "OnClick");
    EXPECT_EQ(Calls(), Strings{"Entry(sink)"});
}

// Forwarded events: each message reaches the target only under its own flag, with its argument,
// a target without the method is no error, a missing target nothing, and a cycle of forwarders
// stops after ten with one warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Interaction/UIForwardEvents.h"

using Managed::Ref;
using VornaEngine::GameObject;

namespace UIForwardEventsTests
{
VORNA_DECLARE_ASSEMBLY(UIForwardEventsTestAssembly)
VORNA_ASSEMBLY(UIForwardEventsTestAssembly, "UIForwardEventsTests.dll")

// Notes every message it hears, with its argument as text.
class Receiver : public VornaEngine::GameBehaviour
{
    // Holds each message as a short string, so that a test can compare the name of the message and
    // its argument in one step.
    VORNA_CLASS(Receiver, VornaEngine::GameBehaviour)
public:
    void OnHover(bool value) { heard.push_back(std::string("hover ") + (value ? "on" : "off")); }
    void OnPress(bool value) { heard.push_back(std::string("press ") + (value ? "on" : "off")); }
    void OnClick() { heard.push_back("click"); }
    void OnDoubleClick() { heard.push_back("double"); }
    void OnSelect(bool value) { heard.push_back(std::string("select ") + (value ? "on" : "off")); }
    // Reads the name without a null test, so OnDrop has to be sent with an object as its argument.
    void OnDrop(GameObject* dropped) { heard.push_back("drop " + std::string(dropped->GetName()->ToUTF8().c_str())); }
    void OnSubmit() { heard.push_back("submit"); }
    // The cast to int drops the decimals, so -3.0f is noted as "scroll -3" and not as "scroll
    // -3.000000".
    void OnScroll(float delta) { heard.push_back("scroll " + std::to_string(int(delta))); }
    std::vector<std::string> heard;
};
}

// No OnDrag is registered here, and the first test relies on that when it forwards a drag to a
// target that has no method for it. Adding one would take that case away.
VORNA_CLASS_BEGIN(UIForwardEventsTests::Receiver, "UIForwardEventsTests", "Receiver", UIForwardEventsTests::UIForwardEventsTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(OnHover);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnClick);
    VORNA_METHOD(OnDoubleClick);
    VORNA_METHOD(OnSelect);
    VORNA_METHOD(OnDrop);
    VORNA_METHOD(OnSubmit);
    VORNA_METHOD(OnScroll);
VORNA_CLASS_END

namespace
{
using UIForwardEventsTests::Receiver;
using UIForwardEventsTest = UIToolkitScene;

// Sends without requiring a receiver, since the source object in the first test carries only the
// forwarder. The Ref returned by New is a temporary that lives to the end of the full expression,
// so the string outlasts the call.
void Send(GameObject& object, const char* message, System::Object* argument = nullptr)
{
    object.SendMessage(System::String::New(message).Get(), argument, VornaEngine::kSendMessageDontRequireReceiver);
}
}

TEST_F(UIForwardEventsTest, EachMessageReachesTheTargetOnlyUnderItsOwnFlagWithItsArgument)
{
    Ref<GameObject> source = MakeObject("source");
    Ref<GameObject> target = MakeObject("target");
    // The receiver sits on the target alone and messages are sent to the source alone, so whatever
    // it hears came through the forwarder.
    Ref<Receiver> receiver = target->AddComponentOfType<Receiver>();
    Ref<UIForwardEvents> forward = source->AddComponentOfType<UIForwardEvents>();
    forward->forwardTarget = target;
    Ref<GameObject> dropped = MakeObject("dropped");

    // One row for each flag. The flag is a pointer to member, which lets a single loop switch a
    // different field of the same forwarder in each pass.
    struct Case
    {
        bool UIForwardEvents::*flag;
        const char* message;
        Ref<System::Object> argument;
        const char* heard;
    };
    const Case cases[] = {
        {&UIForwardEvents::forwardHover, "OnHover", Managed::Box(true), "hover on"},
        {&UIForwardEvents::forwardPress, "OnPress", Managed::Box(false), "press off"},
        {&UIForwardEvents::forwardClick, "OnClick", nullptr, "click"},
        {&UIForwardEvents::forwardDoubleClick, "OnDoubleClick", nullptr, "double"},
        {&UIForwardEvents::forwardSelect, "OnSelect", Managed::Box(true), "select on"},
        {&UIForwardEvents::forwardDrop, "OnDrop", Ref<System::Object>(dropped.Get()), "drop dropped"},
        {&UIForwardEvents::forwardSubmit, "OnSubmit", nullptr, "submit"},
        {&UIForwardEvents::forwardScroll, "OnScroll", Managed::Box(-3.0f), "scroll -3"},
    };
    for (const Case& c : cases)
    {
        // All the flags in the table are off at this point: the loop counts on them starting false
        // and switches each one off again at its end.
        Send(*source, c.message, c.argument.Get());
        EXPECT_TRUE(receiver->heard.empty()) << c.message << " without its flag";
        // The member pointer is applied to the raw pointer from Get(), and ->* binds more tightly
        // than the assignment, so this writes the flag that the row names.
        forward.Get()->*c.flag = true;
        Send(*source, c.message, c.argument.Get());
        // Stops the test here when nothing was heard, because the next line reads the first entry.
        ASSERT_EQ(1u, receiver->heard.size()) << c.message;
        EXPECT_EQ(std::string(c.heard), receiver->heard[0]);
        forward.Get()->*c.flag = false;
        receiver->heard.clear();
    }

    // The receiver has no drag method: no error. A destroyed target makes the handlers do nothing.
    forward->forwardDrag = true;
    Send(*source, "OnDrag", Managed::Box(VornaEngine::Vector2{1.0f, 2.0f}).Get());
    forward->forwardClick = true;
    // The receiver goes with its object, so nothing is read from it afterwards. The send below
    // only has to return while forwardTarget still refers to the destroyed object.
    VornaEngine::Object::DestroyImmediateDefault(target.Get());
    Send(*source, "OnClick");
}

TEST_F(UIForwardEventsTest, ACycleOfForwardersStopsAfterTenWithOneWarning)
{
    struct Warnings
    {
        // The first argument is the pointer given at registration. Casting its const away is
        // allowed because the vector behind it was not declared const.
        static void Record(const void* self, const char* message, const char*, LogType type, bool)
        {
            if (type == kLogTypeWarning)
                static_cast<std::vector<std::string>*>(const_cast<void*>(self))->push_back(message);
        }
    };
    Ref<GameObject> a = MakeObject("a"), b = MakeObject("b");
    Ref<UIForwardEvents> toB = a->AddComponentOfType<UIForwardEvents>();
    Ref<UIForwardEvents> toA = b->AddComponentOfType<UIForwardEvents>();
    // Only one of the two objects has a receiver, so the count is of arrivals at a and leaves out
    // those at b.
    Ref<Receiver> heardAtA = a->AddComponentOfType<Receiver>();
    toB->forwardTarget = b;
    toA->forwardTarget = a;
    toB->forwardClick = toA->forwardClick = true;
    std::vector<std::string> warnings;
    RegisterLogMessageCallback(&Warnings::Record, &warnings);
    // The click is heard at a, then forwards 1, 3, 5, 7 and 9 go to b and forwards 2, 4, 6, 8 and
    // 10 come back to a: 1 + 5 = 6.
    Send(*a, "OnClick");
    // Takes the same function and pointer as the registration, and has to come before the vector
    // goes out of scope, or a later log message would write to a dead object.
    UnregisterLogMessageCallback(&Warnings::Record, &warnings);
    // Heard once when sent and at every second of the ten forwards.
    EXPECT_EQ(6u, heardAtA->heard.size());
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find("ten forwarders")) << warnings[0];
    // The depth is back at zero: the next message goes through again.
    heardAtA->heard.clear();
    // This opens the cycle: the click goes from a to b and ends there, so a hears it once, from
    // the send itself.
    toA->forwardClick = false;
    Send(*a, "OnClick");
    EXPECT_EQ(1u, heardAtA->heard.size());
}

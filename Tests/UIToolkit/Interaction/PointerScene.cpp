/*
 * Drives controls with scripted mouse frames and records what reaches a receiver component in the
 * event camera's shared trace. The pointer helpers set the mouse state and then run one frame, so
 * their effects are in place when they return. Tests reach the receiver's methods by name, through
 * engine messages, delegates or callback-list entries, and then read the trace. A receiver must be
 * added to an object before a relay or a list entry is set up on it, because both look the
 * component up there.
 */
#include "Tests/UIToolkit/Interaction/PointerScene.h"

#include <cstdio>
#include <string>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Tween/UITweenBase.h"

using Managed::Ref;
using VornaEngine::GameObject;

namespace InteractionTest
{
VORNA_DECLARE_ASSEMBLY(InteractionTestAssembly)
VORNA_ASSEMBLY(InteractionTestAssembly, "UIToolkitInteractionTests.dll")

namespace
{
// A destroyed object prints as "null" just like a null pointer, since the check is the engine's
// own and not a pointer comparison.
std::string Name(GameObject* object)
{
    return VornaEngine::Object::OperatorBool(object) ? System::String::ToUTF8(object->GetName().Get()) : std::string("null");
}

// Without an argument the comma goes too: "Entry(a)" against "bool(a,true)".
void Log(const char* event, GameObject* object, const std::string& argument = std::string())
{
    EventCameraTest::Trace().push_back(std::string(event) + "(" + Name(object) + (argument.empty() ? "" : "," + argument) + ")");
}
}

class Receiver : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Receiver, VornaEngine::GameBehaviour)
public:
    GameObject* Own() { return GetGameObject().Get(); }
    // Engine messages with the sender as argument.
    void Ping(GameObject* sender) { Log("Ping", Own(), Name(sender)); }
    // Callback-list entries; Relay also clicks the relay object from inside the list.
    void Entry() { Log("Entry", Own()); }
    void Relay()
    {
        // Logged before the click is sent, so "Relay" stands ahead of whatever the click adds to
        // the trace. The relay must have been set by then.
        Log("Relay", Own());
        relay->SendMessage(System::String::New("OnClick").Get(), nullptr, VornaEngine::kSendMessageDontRequireReceiver);
    }
    Ref<GameObject> relay;
    // Listener callbacks.
    static void Void(GameObject* go) { Log("void", go); }
    static void Bool(GameObject* go, bool value) { Log("bool", go, value ? "true" : "false"); }
    // The cast cuts toward zero: 0.75 logs as "0" and -1.5 as "-1".
    static void Float(GameObject* go, float value) { Log("float", go, std::to_string(int(value))); }
    // A semicolon parts the coordinates, as the comma already parts the arguments: (3.7, -2.2) on
    // "a" logs "vector(a,3;-2)".
    static void Vector(GameObject* go, VornaEngine::Vector2 value) { Log("vector", go, std::to_string(int(value.x)) + ";" + std::to_string(int(value.y))); }
    static void Other(GameObject* go, GameObject* other) { Log("object", go, Name(other)); }
    static void Key(GameObject* go, int32_t key) { Log("key", go, std::to_string(key)); }
};
}

VORNA_CLASS_BEGIN(InteractionTest::Receiver, "InteractionTests", "Receiver", InteractionTest::InteractionTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Ping);
    VORNA_METHOD(Entry);
    VORNA_METHOD(Relay);
    VORNA_METHOD(Void);
    VORNA_METHOD(Bool);
    VORNA_METHOD(Float);
    VORNA_METHOD(Vector);
    VORNA_METHOD(Other);
    VORNA_METHOD(Key);
VORNA_CLASS_END

namespace InteractionTest
{
Ref<Receiver> AddReceiver(GameObject* object)
{
    return object->AddComponentOfType<Receiver>();
}

// The target is null because the listener callbacks are static. The name must be one registered
// above, as the lookup's result is dereferenced directly, and the method's parameters must fit the
// delegate class.
Ref<System::MulticastDelegate> MakeReceiverDelegate(const Managed::Class& delegateClass, const char* method)
{
    return System::MulticastDelegate::Create(delegateClass, nullptr, *Receiver::StaticClass().FindMethod(method));
}

void SetRelay(GameObject* receiverObject, GameObject* relay)
{
    receiverObject->GetComponent<Receiver>()->relay = relay;
}

void AddEntry(EventDelegate::List* list, GameObject* receiverObject, const char* method)
{
    Ref<Receiver> receiver = receiverObject->GetComponent<Receiver>();
    Ref<EventDelegate> entry = Managed::New<EventDelegate>();
    entry->ConstructWithTarget(receiver.Get(), System::String::New(method).Get());
    EventDelegate::AddEntry(list, entry.Get());
}
}

void PointerScene::SetUp()
{
    EventCameraScene::SetUp();
    MakeEventCamera("camera");
    m_A = MakeButton("a", 400.0f, 300.0f);
    // The camera wakes in the touch scheme; the first frame never sees the mouse.
    MouseMove(10.0f, 10.0f);
    Frame();
    UICamera::SetCurrentScheme(UICamera::Mouse);
    Frame();
    // The result is dropped: taking the trace here keeps the set-up frames' events out of what a
    // test reads.
    TakeTrace();
}

void PointerScene::Point(float x, float y)
{
    MouseMove(x, y);
    Frame();
}

void PointerScene::Down(float x, float y)
{
    MouseMove(x, y);
    MouseButton(0, true);
    Frame();
}

void PointerScene::Up(float x, float y)
{
    MouseMove(x, y);
    MouseButton(0, false);
    Frame();
}

void PointerScene::ClickA()
{
    Point(400.0f, 300.0f);
    Down(400.0f, 300.0f);
    Up(400.0f, 300.0f);
}

void PointerScene::RunTweens(float seconds, std::initializer_list<GameObject*> objects)
{
    // The small margin keeps rounding in the summed steps from adding a frame: 0.15 s gives three
    // steps, at 0, 0.05 and 0.1. Zero seconds runs none.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f)
    {
        Frame();
        for (GameObject* object : objects)
        {
            // Fetched anew each frame, so a tween that the frame has just added is stepped as
            // well.
            Ref<System::Array> tweens = object->GetComponentsArray<UITweenBase>();
            for (int32_t i = 0; i < tweens->GetLength(); ++i)
                if (UITweenBase* tween = static_cast<UITweenBase*>(tweens->GetRef(i)); tween->GetEnabled())
                    tween->Update();
        }
    }
}

void PointerScene::SendTo(GameObject* object, const char* message, System::Object* argument)
{
    object->SendMessage(System::String::New(message).Get(), argument, VornaEngine::kSendMessageDontRequireReceiver);
}

void PointerScene::SendBool(GameObject* object, const char* message, bool value)
{
    SendTo(object, message, Managed::Box(value).Get());
}

// The controls' scene for pointer-driven tests: an event camera with one button "a" at
// (400, 300) in the mouse scheme, frames that also step the tweens of chosen objects, and a
// receiver that logs messages and callbacks into the event camera's trace by the same
// conventions as its recorder.
#pragma once

#include <initializer_list>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Tests/UIToolkit/Interaction/InteractionScene.h"
#include "UIToolkit/Internal/EventDelegate.h"

class PointerScene : public InteractionScene
{
protected:
    void SetUp() override;

public:
    // The mouse to a point, a frame; buttons down and up at the point, a frame each.
    void Point(float x, float y);
    void Down(float x, float y);
    void Up(float x, float y);
    void ClickA();
    // Frames of 0.05 s for that many seconds, each stepping every enabled tween on the objects.
    void RunTweens(float seconds, std::initializer_list<VornaEngine::GameObject*> objects);
    void SendTo(VornaEngine::GameObject* object, const char* message, System::Object* argument = nullptr);
    void SendBool(VornaEngine::GameObject* object, const char* message, bool value);

    Managed::Ref<UIWidget> m_A;
};

namespace InteractionTest
{
// Adds the receiver; its methods log "Name(object[,argument])" into the trace.
class Receiver;
Managed::Ref<Receiver> AddReceiver(VornaEngine::GameObject* object);
Managed::Ref<System::MulticastDelegate> MakeReceiverDelegate(const Managed::Class& delegateClass, const char* method);
// A static receiver method as a delegate of class D.
template<class D>
Managed::Ref<D> ReceiverDelegate(const char* method)
{
    return Managed::As<D>(MakeReceiverDelegate(D::StaticClass(), method).Get());
}
// The object the receiver's Relay entry clicks.
void SetRelay(VornaEngine::GameObject* receiverObject, VornaEngine::GameObject* relay);
// A callback-list entry calling the receiver's method by name.
void AddEntry(EventDelegate::List* list, VornaEngine::GameObject* receiverObject, const char* method);
}

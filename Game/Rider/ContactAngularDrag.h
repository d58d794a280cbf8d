// ContactAngularDrag: picks the bike body's angular drag from the wheel contacts and the zone
// every frame (13 with a wheel clear, 15 in zone C with a wheel down, 8 with both down), and holds
// the body still (kinematic) two frames after start and 2 s into the start sequence.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Rigidbody;
}
class RiderController;

class ContactAngularDrag : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ContactAngularDrag, VornaEngine::GameBehaviour)
public:
    void Start();
    void Update();
    Managed::Enumerator HoldStillAfterDelay();
    Managed::Enumerator FreezeAfterTwoFrames();

    Managed::Ref<RiderController> rider;
    bool running = false;
    Managed::Ref<VornaEngine::Rigidbody> body;
};

// RigidbodyPreset: on the bike-and-rider object, fixes the bike body's mass, drags and inertia. A
// crash (key 116, or the message) carries the bike's motion over to the rider ragdoll and the
// bike replica and hides the live bike one physics step later; Restore puts everything back.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class GameObject;
class Rigidbody;
}
class BikePartsReset;
class PrefabActivator;
class RiderController;

class RigidbodyPreset : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RigidbodyPreset, VornaEngine::GameBehaviour)
public:
    // Identity inertia rotation, inertia (1, 1, 1), angular drag 10, drag 0.1, mass 2 and the
    // centre of mass at the origin: the bike body's preset, which the rider body applies too.
    static void ApplyTo(VornaEngine::Rigidbody& body);

    void Start();
    void Update();
    void ApplyPreset();
    void Crash();
    void Restore();
    Managed::Enumerator HideAfterFixedStep();

    // --- Fields, in declaration order ---
    Managed::Ref<BikePartsReset> wreck;
    Managed::Ref<PrefabActivator> ragdoll;
    Managed::Ref<VornaEngine::GameObject> liveBikeObject;
    Managed::Ref<VornaEngine::Rigidbody> body;
    Managed::Ref<RiderController> rider;
};

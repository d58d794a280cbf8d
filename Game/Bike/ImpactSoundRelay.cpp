/*
 * Start caches the rider's audio and controller, and each collision then passes one halted test on
 * its way to the impact source.
 */
#include "Game/Bike/ImpactSoundRelay.h"

#include <algorithm>

#include "Game/Bike/BikeAudio.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collision.h"

using gamerequire::Require;

void ImpactSoundRelay::Start()
{
    Managed::Ref<VornaEngine::GameObject> rider = VornaEngine::GameObject::Find(System::String::New(GameNames::Rider::kRiderObject).Get());
    bikeAudio = Require(rider).GetComponent<BikeAudio>();
    riderController = rider->GetComponent<RiderController>();
}

void ImpactSoundRelay::OnCollision(VornaEngine::Collision* collision)
{
    // Contacts while the rider is not halted end here and stay silent.
    if (!Require(riderController).get_IsHalted())
        return;
    // The squared speed is used directly: a speed of 2 gives 4 / 100 = 0.04, 4 gives 0.16, and
    // from 5 upwards the cap holds.
    const float v = Require(collision).GetRelativeVelocity().GetSquaredMagnitude();
    Require(bikeAudio).PlayImpactSound(std::min(v / 100.0f, 0.25f));
}

// OnCollisionEnter is the header's forwarder to OnCollision; both are listed.
VORNA_CLASS_BEGIN(ImpactSoundRelay, "", "ImpactSoundRelay", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(bikeAudio);
    VORNA_FIELD(riderController);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnCollision);
    VORNA_METHOD(OnCollisionEnter);
VORNA_CLASS_END

/*
 * Start gathers the components that the other methods use, so it must run before them, and it
 * settles once whether the device gets both trails. UpdateTrails then derives each trail's emit
 * flag from the rider's state every frame. Refresh works apart from the trails: it reads two rider
 * state values to choose a place and a dust system.
 */
#include "Game/Effects/DeviceObjectSwitch.h"

#include "Game/Bike/BikeAudio.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Platform/Effects/TrailEffect.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ParticleSystem/ParticleSystem.h"
#include "ScriptingAPI/iOS/Device.h"

using gamerequire::Require;

namespace deviceobjectswitch
{
template<class T>
Managed::Ref<T> ComponentOnObject(const char* name)
{
    // The named object must exist. The component is not checked here; its users test it later.
    return Require(VornaEngine::GameObject::Find(System::String::New(name).Get())).GetComponent<T>();
}
}

void DeviceObjectSwitch::Start()
{
    firstTrail = deviceobjectswitch::ComponentOnObject<TrailEffect>(GameNames::Effects::kFirstTrail);
    secondTrail = deviceobjectswitch::ComponentOnObject<TrailEffect>(GameNames::Effects::kSecondTrail);
    dustA = deviceobjectswitch::ComponentOnObject<VornaEngine::ParticleSystem>(GameNames::Effects::kDustA);
    dustB = deviceobjectswitch::ComponentOnObject<VornaEngine::ParticleSystem>(GameNames::Effects::kDustB);
    riderState = deviceobjectswitch::ComponentOnObject<RiderController>(GameNames::Rider::kRiderObject);
    bikeAudio = deviceobjectswitch::ComponentOnObject<BikeAudio>(GameNames::Rider::kRiderObject);
    const int32_t generation = VornaEngine::iOS::Device::GetGeneration();
    // Generations 8 and 9 take the reduced setup below; every other value counts as capable.
    capableDevice = generation != 8 && generation != 9;
    if (capableDevice)
        return;
    TrailEffect& second = Require(secondTrail);
    // UpdateTrails leaves this trail's flag alone on such devices, so the false set here is not
    // overwritten by it.
    second.emit = false;
    second.SetEnabled(false);
    TrailEffect& first = Require(firstTrail);
    first.pointLifetime = 0.5f;
    first.maxPoints = 6;
}

void DeviceObjectSwitch::UpdateTrails()
{
    RiderController& rider = Require(riderState);
    const bool moving = rider.get_DriveApplied() && !rider.get_IsHalted();
    // The first trail needs all four contact flags true, while the second needs Contact2 false, so
    // this method never turns both on in the same frame.
    Require(firstTrail).emit = moving && rider.get_Contact1() && rider.get_Contact2() && rider.get_Contact3() && rider.get_Contact4();
    if (capableDevice)
        Require(secondTrail).emit = moving && !rider.get_Contact2();
}

void DeviceObjectSwitch::ResetTrails()
{
    Require(secondTrail).ClearAndRestart(true);
}

void DeviceObjectSwitch::Refresh()
{
    RiderController& rider = Require(riderState);
    const int32_t s = rider.get_StateFlag58();
    const int32_t k = rider.get_StateFlag59();
    const VornaEngine::Vector3 own = Require(GetTransform()).GetPosition();
    VornaEngine::Vector3 p;
    // The state value is tested before k. With own.y at 10, state 0 or 6 gives 9 even when k is 1;
    // another state with k at 1 gives 9.5; otherwise the zone's position is used, lowered by 0.25.
    if (s == 0 || s == 6)
        p = VornaEngine::Vector3{own.x, own.y - 1.0f, own.z};
    else if (k == 1)
        p = VornaEngine::Vector3{own.x, own.y - 0.5f, own.z};
    else
    {
        const VornaEngine::Vector3 zone = rider.get_ZonePosition();
        p = VornaEngine::Vector3{zone.x, zone.y - 0.25f, zone.z};
    }
    // dustA is cleared on every call, even when dustB or neither is chosen.
    Require(dustA).Clear(true);
    // A k other than 0 or 1, or a null choice, ends the call with nothing moved and no sound
    // played.
    VornaEngine::ParticleSystem* chosen = k == 0 ? dustA.Get() : (k == 1 ? dustB.Get() : nullptr);
    if (chosen == nullptr)
        return;
    // The system is moved and activated before Play, so the new burst starts at p.
    Require(chosen->GetTransform()).SetPosition(p);
    Require(chosen->GetGameObject()).SetActive(true);
    chosen->Play(true);
    Require(bikeAudio).PlaySwitchSound();
}

VORNA_CLASS_BEGIN(DeviceObjectSwitch, "", "DeviceObjectSwitch", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(firstTrail);
    VORNA_FIELD(secondTrail);
    VORNA_FIELD(capableDevice);
    VORNA_FIELD(dustA);
    VORNA_FIELD(dustB);
    VORNA_FIELD(riderState);
    VORNA_FIELD(bikeAudio);
    VORNA_METHOD(Start);
    VORNA_METHOD(UpdateTrails);
    VORNA_METHOD(Update);
    VORNA_METHOD(ResetTrails);
    VORNA_METHOD(Refresh);
VORNA_CLASS_END

/*
 * Forwards two parameterless calls to one flag on the rider's controller, which Start has to find
 * before either can work.
 */
#include "Game/World/Level/RiderFlagSwitch.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"

void RiderFlagSwitch::Start()
{
    riderState = VornaEngine::GameObject::Find(System::String::New(GameNames::Rider::kRiderObject).Get())->GetComponent<RiderController>();
}

// Sets a plain flag and counts nothing, so one ClearFlag undoes any number of SetFlag calls.
void RiderFlagSwitch::SetFlag()
{
    riderState->set_InZoneD(true);
}

void RiderFlagSwitch::ClearFlag()
{
    riderState->set_InZoneD(false);
}

VORNA_CLASS_BEGIN(RiderFlagSwitch, "", "RiderFlagSwitch", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(riderState);
    VORNA_METHOD(Start);
    VORNA_METHOD(SetFlag);
    VORNA_METHOD(ClearFlag);
VORNA_CLASS_END

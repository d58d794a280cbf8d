/*
 * Turns repeated stay messages into a steady contact flag, with idle as the handshake: each
 * message clears it, and each fixed step reads it and sets it again.
 */
#include "Game/World/Triggers/ContactSensor.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"

void ContactSensor::OnTriggerStay(VornaEngine::Collider* other)
{
    contactLayer = gamerequire::Require(gamerequire::Require(other).GetGameObject()).GetLayer();
    idle = false;
}

void ContactSensor::FixedUpdate()
{
    if (idle)
        inContact = false;
    else if (!inContact && contactLayer != 0)
        inContact = true;
    idle = true;
}

VORNA_CLASS_BEGIN(ContactSensor, "", "ContactSensor", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(idle);
    VORNA_FIELD(inContact);
    VORNA_FIELD(contactLayer);
    VORNA_METHOD(OnTriggerStay);
    VORNA_METHOD(FixedUpdate);
VORNA_CLASS_END

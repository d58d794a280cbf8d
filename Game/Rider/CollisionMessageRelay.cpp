/*
 * Turns a trigger contact into a message: OnTriggerEnter reads the layer of the other collider's
 * game object, drops the contact unless it is the relay layer, and sends upwards by name, so a
 * receiver needs a method of exactly that name.
 */
#include "Game/Rider/CollisionMessageRelay.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"

void CollisionMessageRelay::OnTriggerEnter(VornaEngine::Collider* other)
{
    if (gamerequire::Require(gamerequire::Require(other).GetGameObject()).GetLayer() != GameNames::Crash::kRelayLayer)
        return;
    SendMessageUpwardsByName(System::String::New(GameNames::Crash::kRelayedMessage).Get());
}

VORNA_CLASS_BEGIN(CollisionMessageRelay, "", "CollisionMessageRelay", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnTriggerEnter);
VORNA_CLASS_END

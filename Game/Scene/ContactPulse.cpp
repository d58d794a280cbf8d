/*
 * Passes contacts from the physics message to Update through lastLayer and the handled mark.
 * Several contacts before one Update collapse into the last one with a non-zero layer.
 */
#include "Game/Scene/ContactPulse.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"

using gamerequire::Require;

void ContactPulse::OnTriggerEnter(VornaEngine::Collider* other)
{
    const int32_t layer = Require(Require(other).GetGameObject()).GetLayer();
    if (layer == 0)
        return;
    lastLayer = layer;
    handled = false;
}

void ContactPulse::Update()
{
    // No new contact: flags raised by an earlier Update end here. A layer 18 contact, for example,
    // sets entered and layer18Pulse in one Update, and the next clears both if nothing else was
    // touched.
    if (handled)
    {
        if (entered || layer9Pulse || layer18Pulse)
            entered = layer9Pulse = layer18Pulse = false;
        return;
    }
    if (lastLayer == 9)
    {
        entered = false;
        layer9Pulse = true;
        layer18Pulse = false;
    }
    else if (!entered)
    {
        entered = true;
        layer18Pulse = lastLayer == 18;
    }
    handled = true;
}

VORNA_CLASS_BEGIN(ContactPulse, "", "ContactPulse", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(handled);
    VORNA_FIELD(entered).Public();
    VORNA_FIELD(layer9Pulse).Public();
    VORNA_FIELD(layer18Pulse).Public();
    VORNA_FIELD(lastLayer);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(Update);
VORNA_CLASS_END

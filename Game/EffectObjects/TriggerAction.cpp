/*
 * A trigger entry and a direct call to Act take the same path: count down, decide whether this
 * call acts, resolve the target, then switch on mode. The target is worked out anew on each acting
 * call, so subject may be changed between entries.
 */
#include "Game/EffectObjects/TriggerAction.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"

using gamerequire::Require;
using Managed::Ref;
using VornaEngine::GameObject;

void TriggerAction::Construct()
{
    mode = kActivate;
    remainingUses = 1;
}

// The collider is ignored, so whatever enters counts as one use.
void TriggerAction::OnTriggerEnter(VornaEngine::Collider*)
{
    Act();
}

void TriggerAction::Act()
{
    const int32_t before = remainingUses;
    // The count goes on falling with every entry when the trigger repeats; it wraps as the
    // managed integer does instead of overflowing.
    remainingUses = int32_t(uint32_t(before) - 1u);
    // Only the call that finds exactly 1 acts. Starting from 3, the first two calls return, the
    // third acts and leaves 0, and the fourth returns again.
    if (before != 1 && !repeatAlways)
        return;

    // With no live subject, the action falls on the trigger's own object.
    VornaEngine::Object* s = VornaEngine::Object::OperatorBool(subject.Get()) ? subject.Get() : GetGameObject().Get();
    Ref<VornaEngine::Behaviour> behaviour = Managed::As<VornaEngine::Behaviour>(s);
    // The subject may be a behaviour, whose owner is then used, or a game object itself. Anything
    // else leaves object null.
    Ref<GameObject> object = behaviour != nullptr ? behaviour->GetGameObject() : Ref<GameObject>(Managed::As<GameObject>(s));
    switch (mode)
    {
    case kBroadcast:
        Require(object).BroadcastMessageByName(System::String::New(GameNames::EffectObjects::kTriggerMessage).Get());
        break;
    case kReplaceWithPrefab:
        // Without a prefab nothing is destroyed, so the target stays.
        if (!VornaEngine::Object::OperatorBool(spawnPrefab.Get()))
            break;
        {
            // The copy takes its position and rotation from the target, so it must be made before
            // the target is destroyed.
            Ref<VornaEngine::Transform> placed = Require(object).GetTransform();
            VornaEngine::Object::InstantiateAt(spawnPrefab.Get(), placed->GetPosition(), placed->GetRotation());
            VornaEngine::Object::DestroyObjectNow(object.Get());
        }
        break;
    case kActivate:
        Require(object).SetActive(true);
        break;
    case kEnableBehaviour:
        // A subject that is a plain game object has no behaviour to enable, so this mode then does
        // nothing.
        if (behaviour != nullptr)
            behaviour->SetEnabled(true);
        break;
    case kPlayAnimation:
        Require(Require(object).GetComponent<VornaEngine::Animation>()).PlayDefault();
        break;
    case kDeactivate:
        Require(object).SetActive(false);
        break;
    default:
        break;
    }
}

VORNA_CLASS_BEGIN(TriggerAction, "", "TriggerAction", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(mode).Public();
    VORNA_FIELD(subject).Public();
    VORNA_FIELD(spawnPrefab).Public();
    VORNA_FIELD(remainingUses).Public();
    VORNA_FIELD(repeatAlways).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(Act);
VORNA_CLASS_END

/*
 * Holds a trigger that resolves its particle effect by name in Start and plays it in Fire, and a
 * component that destroys whatever object it is handed. Fire depends on the reference Start
 * stored.
 */
#include "Game/Scene/EffectTrigger.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ParticleSystem/ParticleSystem.h"

using gamerequire::Require;
namespace SceneNames = GameNames::SceneScripts;

void EffectTrigger::Start()
{
    // The object's own name is the only selector, compared as a whole, so renaming the object in
    // the scene changes or removes its effect.
    Managed::Ref<System::String> name = Require(GetGameObject()).GetName();
    const char* target = nullptr;
    if (name->Equals(SceneNames::kEffectTriggerA))
        target = SceneNames::kEffectObjectA;
    else if (name->Equals(SceneNames::kEffectTriggerB))
        target = SceneNames::kEffectObjectB;
    // With neither name matched, no lookup is made and effect stays as it was.
    if (target != nullptr)
        effect = Require(gamefind::FindObject(target)).GetComponent<VornaEngine::ParticleSystem>();
}

void EffectTrigger::Fire()
{
    VornaEngine::Debug::LogMessage(System::String::New(SceneNames::kEffectFired).Get());
    // The argument true makes the child systems play too.
    Require(effect).Play(true);
}

void ObjectRemover::Remove(VornaEngine::Object* target)
{
    VornaEngine::Object::DestroyWithoutDelay(target);
}

VORNA_CLASS_BEGIN(EffectTrigger, "", "EffectTrigger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(effect);
    VORNA_METHOD(Start);
    VORNA_METHOD(Fire);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ObjectRemover, "", "ObjectRemover", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Remove);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SceneObjectRemover, "", "SceneObjectRemover", GetGameAssembly, Managed::kClassPublic)
VORNA_CLASS_END

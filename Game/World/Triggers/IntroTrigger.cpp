/*
 * Looks up the UI object by name once in Start, keeps its UIController, and passes each PlayIntro
 * call on to it, so Start has to run before the first request to play.
 */
#include "Game/World/Triggers/IntroTrigger.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"

void IntroTrigger::Start()
{
    ui = gamerequire::Require(VornaEngine::GameObject::Find(System::String::New(GameNames::Scoring::kUIObjectName).Get()))
             .GetComponent<UIController>();
}

void IntroTrigger::PlayIntro()
{
    gamerequire::Require(ui).PlayIntroSequence();
}

VORNA_CLASS_BEGIN(IntroTrigger, "", "IntroTrigger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(ui);
    VORNA_METHOD(Start);
    VORNA_METHOD(PlayIntro);
VORNA_CLASS_END

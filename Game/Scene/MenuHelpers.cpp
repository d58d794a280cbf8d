/*
 * Holds three independent scripts that share no state: a coroutine that enables a button late, a
 * static write to PlayerPrefs, and a logger that finds its button at start and formats its state
 * on request.
 */
#include "Game/Scene/MenuHelpers.h"

#include <cstdio>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "UIToolkit/UI/UIButton.h"

using gamerequire::Require;
namespace SceneNames = GameNames::SceneScripts;

void DelayedComponentEnabler::Begin()
{
    // The routine is started by name, so this constant must be the one EnableLater is registered
    // under in the class table below.
    StartCoroutineByName(System::String::New(SceneNames::kEnableLaterRoutine).Get());
}

Managed::Enumerator DelayedComponentEnabler::EnableLater()
{
    co_yield VornaEngine::WaitForEndOfFrame();
    co_yield nullptr;
    Require(GetComponent<UIButton>()).SetEnabled(true);
}

void PrefFlagResetter::ResetFlag()
{
    // LevelButtonLoader sets this same key to 1 on a click, so after a reset its next click writes
    // the flag again.
    VornaEngine::PlayerPrefs::SetIntChecked(System::String::New(SceneNames::kLevelOpenedKey).Get(), 0);
}

void ButtonStateLogger::Start()
{
    button = Require(GetTransform()).GetComponent<UIButton>();
}

void ButtonStateLogger::LogState()
{
    char line[64];
    // The size argument cuts a long line to 63 characters and the terminator, so the buffer cannot
    // overrun.
    std::snprintf(line, sizeof line, SceneNames::kButtonStateFormat, Require(button).GetState());
    VornaEngine::Debug::LogMessage(System::String::New(line).Get());
}

VORNA_CLASS_BEGIN(DelayedComponentEnabler, "", "DelayedComponentEnabler", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
    VORNA_METHOD(Begin);
    VORNA_NAMED_METHOD(SceneNames::kEnableLaterRoutine, EnableLater);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(PrefFlagResetter, "", "PrefFlagResetter", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(ResetFlag);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ButtonStateLogger, "", "ButtonStateLogger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(button);
    VORNA_METHOD(Start);
    VORNA_METHOD(LogState);
VORNA_CLASS_END

/*
 * Start looks up the UI controller on the same object once, and Close forwards the click to it, so
 * Start has to run before the first click.
 */
#include "Game/Scene/RunMenuCloser.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"

using gamerequire::Require;

void RunMenuCloser::Start()
{
    ui = GetComponent<UIController>();
}

void RunMenuCloser::Close()
{
    Require(ui).CloseRunMenu();
}

VORNA_CLASS_BEGIN(RunMenuCloser, "", "RunMenuCloser", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(ui);
    VORNA_METHOD(Start);
    VORNA_METHOD(Close);
VORNA_CLASS_END

/*
 * Starts the leave transition of the UI object's FrameRateSetup when a saved preference asks for
 * it. Start finds that component and keeps it, and LeaveIfAsked works through the kept reference,
 * so Start has to run first.
 */
#include "Game/Menus/LeaveOnPreference.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Menus/FrameRateSetup.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"

void LeaveOnPreference::Start()
{
    frameRateSetup = gamerequire::Require(gamefind::FindObject(GameNames::Scoring::kUIObjectName)).GetComponent<FrameRateSetup>();
}

void LeaveOnPreference::LeaveIfAsked()
{
    // A preference that was never saved reads 0, so the menu stays.
    if (VornaEngine::PlayerPrefs::GetIntOrZero(System::String::New(GameNames::Settings::kLeavePreference).Get()) == 1)
        gamerequire::Require(frameRateSetup).StartLeave();
}

VORNA_CLASS_BEGIN(LeaveOnPreference, "", "LeaveOnPreference", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(frameRateSetup);
    VORNA_METHOD(Start);
    VORNA_METHOD(LeaveIfAsked);
VORNA_CLASS_END

/*
 * Start finds the results screen once and keeps it; every click then forwards to that reference,
 * so the results object must already exist when Start runs.
 */
#include "Game/Menus/ResultsStatButton.h"

#include "Game/Flow/ResultsScreen.h"
#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"

void ResultsStatButton::Start()
{
    results = gamerequire::Require(gamefind::FindObject(GameNames::ResultsScreenTexts::kResultsObject)).GetComponent<ResultsScreen>();
}

void ResultsStatButton::OnClick()
{
    // Which statistic comes next is decided by the results screen; the button holds no position of
    // its own.
    gamerequire::Require(results).ShowNextStat();
}

VORNA_CLASS_BEGIN(ResultsStatButton, "", "ResultsStatButton", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(results);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnClick);
VORNA_CLASS_END

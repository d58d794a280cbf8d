/*
 * Finds the results panel once at start and passes each click on to it, so Start has to run before
 * OnClick.
 */
#include "Game/UI/ResultsScreenLink.h"

#include "Game/Flow/ResultsScreen.h"
#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"

using gamerequire::Require;

void ResultsScreenLink::Start()
{
    const Managed::Ref<VornaEngine::GameObject> panel = gamefind::FindObject(GameNames::ResultsScreenTexts::kResultsObject);
    // Only the object is checked here; if it has no ResultsScreen, the error comes at the first
    // click.
    results = Require(panel).GetComponent<ResultsScreen>();
}

void ResultsScreenLink::OnClick()
{
    Require(results).ShowNextScoreStat();
}

VORNA_CLASS_BEGIN(ResultsScreenLink, "", "ResultsScreenLink", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(results);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnClick);
VORNA_CLASS_END

// What the guided level's mode triggers find at start, by the objects' fixed names: the mode
// panel on the tutorial object, the UI manager, and the rider's state and, for the scripts that
// keep them, its controls.
#pragma once

#include "Game/Controls/PlayerControls.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/ModeButtonPanel.h"
#include "Game/UI/UIController.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace guidedlevel
{
template<class Script>
void FindLinks(Script& script)
{
    using gamerequire::Require;
    script.modePanel = Require(gamefind::FindObject(GameNames::PlayerInput::kTutorialTarget)).template GetComponent<ModeButtonPanel>();
    script.ui = Require(gamefind::FindObject(GameNames::Scoring::kUIObjectName)).template GetComponent<UIController>();
    Managed::Ref<VornaEngine::GameObject> riderObject = gamefind::FindObject(GameNames::Rider::kRiderObject);
    script.rider = Require(riderObject).template GetComponent<RiderController>();
    if constexpr (requires { script.controls; })
        script.controls = riderObject->template GetComponent<PlayerControls>();
}
}

// SceneLoader: the in-level menu's button pair, told apart by the name of its game object: the
// close button slides the menu away; the return button loads the loading scene towards the scene
// the level was entered from, unpaused.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class UIController;

class SceneLoader : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SceneLoader, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnClick();

    Managed::Ref<UIController> ui;
};

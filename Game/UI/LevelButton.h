// LevelButton: a button of the level menu. Its completion mark shows when the cloud preference
// named after the button's object reads 1; a click selects the level of the button's name (a
// name of no level keeps the selection) and loads the game scene as the music fades.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Behaviour;
}

class LevelButton : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LevelButton, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnClick();

    Managed::Ref<VornaEngine::Behaviour> completionMark;
};

// PressLift: lifts a tile 20 units while it is pressed and sets it back when released.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class PressLift : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PressLift, VornaEngine::GameBehaviour)
public:
    void OnPress(bool pressed);
};

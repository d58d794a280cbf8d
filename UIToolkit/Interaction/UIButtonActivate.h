// UIButtonActivate: a click activates or deactivates a target object (and its children).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"

class UIButtonActivate : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIButtonActivate, VornaEngine::GameBehaviour)
public:
    void OnClick();

    Managed::Ref<VornaEngine::GameObject> target;
    bool state = true;
};

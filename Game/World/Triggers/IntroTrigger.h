// IntroTrigger: plays the UI manager's intro sequence when an animation event or a message asks.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class UIController;

class IntroTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(IntroTrigger, VornaEngine::GameBehaviour)
public:
    void Start();
    void PlayIntro();

    Managed::Ref<UIController> ui;
};

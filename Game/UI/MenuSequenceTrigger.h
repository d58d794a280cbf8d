// MenuSequenceTrigger: the guided sequence's trigger. The rider riding into it arms it; once play
// runs freely again the sequence is evaluated. A run whose objectives started is evaluated too,
// from the objectives, once the rider is down on both wheels.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Collider;
}
class MenuScreenController;
class RiderController;
class UIController;

class MenuSequenceTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MenuSequenceTrigger, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnTriggerEnter(VornaEngine::Collider* other);
    void Update();

    Managed::Ref<UIController> ui;
    Managed::Ref<MenuScreenController> screen;
    Managed::Ref<RiderController> rider;
    bool armed = false;
};

// MenuSequenceButton: advances the guided sequence, unless it waits for the rider or a menu
// script holds the UI's state flag. It shows and takes taps only while a tap shows the sequence's
// next text: not under the lesson's card (the state flag), nor once both texts are shown.
class MenuSequenceButton : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MenuSequenceButton, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnClick();
    void Update();

    Managed::Ref<MenuScreenController> screen;
    Managed::Ref<UIController> ui;
    bool shown = true;

private:
    bool Blocked();
};

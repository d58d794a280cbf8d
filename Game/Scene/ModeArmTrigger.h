// ModeArmTrigger: a trigger of the guided level that arms when the moving rider enters while the
// guided panel's last step (flag Q) is not yet reached and the UI is free; while armed, every
// frame the rider moves and the UI is free steps the panel's second sequence, until flag Q is
// set. Leaving disarms it and takes the guided menu down.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class ModeButtonPanel;
class RiderController;
class UIController;
namespace VornaEngine
{
class Collider;
}

class ModeArmTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ModeArmTrigger, VornaEngine::GameBehaviour)
public:
    void Start();
    void Update();
    void OnTriggerEnter(VornaEngine::Collider* other);
    void OnTriggerExit(VornaEngine::Collider* other);

    // --- Fields, in declaration order ---
    Managed::Ref<ModeButtonPanel> modePanel;
    Managed::Ref<RiderController> rider;
    Managed::Ref<UIController> ui;
    bool armed;
};

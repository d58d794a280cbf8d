// ModeSelectTrigger: a trigger of the guided level that steps its mode panel when the moving
// rider enters: to mode 2 at once, or, when it waits for unlock and the controls are locked, to
// mode 6 once play runs, the rider moves and the UI is not waiting to start.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class ModeButtonPanel;
class PlayerControls;
class RiderController;
class UIController;
namespace VornaEngine
{
class Collider;
}

class ModeSelectTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ModeSelectTrigger, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kEnterMode = 2;
    static constexpr int32_t kUnlockedMode = 6;

    void Start();
    void Update();
    void OnTriggerEnter(VornaEngine::Collider* other);

    // --- Fields, in declaration order ---
    bool waitForUnlock;
    Managed::Ref<ModeButtonPanel> modePanel;
    Managed::Ref<UIController> ui;
    Managed::Ref<RiderController> rider;
    Managed::Ref<PlayerControls> controls;
    bool pending;
};

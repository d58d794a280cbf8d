// GroundedModeTrigger: armed when the rider enters while moving; once the rider is moving, the
// main input is released, the ride is not held, the UI is not waiting to start and both ground
// contact flags are set, it selects mode 7 on the guided panel and disarms.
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

class GroundedModeTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(GroundedModeTrigger, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kMode = 7;

    void Start() { SetUp(); }
    void SetUp();
    void OnTriggerEnter(VornaEngine::Collider* other);
    void Update() { Poll(); }
    void Poll();
    void Disarm() { armed = false; }

    // --- Fields, in declaration order ---
    Managed::Ref<ModeButtonPanel> modePanel;
    Managed::Ref<UIController> ui;
    Managed::Ref<RiderController> rider;
    Managed::Ref<PlayerControls> controls;
    bool armed;
};

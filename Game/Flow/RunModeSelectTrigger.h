// RunModeSelectTrigger: a trigger zone that selects the start mode (5) on the mode panel when the
// rider's mode sensor enters it; the request waits for the next frame on which neither a start
// nor the UI is busy.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Collider;
}
class ModeButtonPanel;
class RiderController;
class UIController;

class RunModeSelectTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RunModeSelectTrigger, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kStartMode = 5;

    void Start();
    void OnTriggerEnter(VornaEngine::Collider* other);
    void Update();
    void SelectMode();

    Managed::Ref<UIController> ui;
    Managed::Ref<ModeButtonPanel> modePanel;
    Managed::Ref<RiderController> rider;
    bool pending = false;
};

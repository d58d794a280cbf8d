// MenuToggleScript: turns rider events into mode requests on the run menu's mode panel and carries
// them out only in a safe state (not paused, not halted, not waiting to start, drive input
// released). With the trigger mode on, only the rider passing the trigger makes a request (A);
// with it off, a request C is made once before the first ride and then B whenever the rider is
// not riding.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Collider;
}
class ModeButtonPanel;
class PlayerControls;
class RiderController;
class UIController;

class MenuToggleScript : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MenuToggleScript, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kModeA = 9;
    static constexpr int32_t kModeB = 1;
    static constexpr int32_t kModeC = 0;

    void Start();
    void Update();
    void OnTriggerEnter(VornaEngine::Collider* other);
    void OnTriggerExit(VornaEngine::Collider* other);
    bool IsSafe();

    // --- Fields, in declaration order ---
    Managed::Ref<ModeButtonPanel> modePanel;
    Managed::Ref<UIController> ui;
    Managed::Ref<RiderController> rider;
    Managed::Ref<PlayerControls> controls;
    bool triggerMode = false;
    bool requestA = false;
    bool requestB = false;
    bool requestC = false;
    bool requestCDone = false;

private:
    void RunRequest();
    void MakeRequest();
    static bool IsTriggerObject(VornaEngine::Collider* other);
};

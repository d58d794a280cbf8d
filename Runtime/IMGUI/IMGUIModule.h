// The immediate-mode GUI module: its IIMGUI for the behaviour code, the GUI manager, the shared
// control-ID state and the eight display states, and its two entries in the frame (input after
// physics interpolation, repaint per display after the cameras and canvas overlays).
#pragma once

#include "Runtime/Misc/ModuleInterfaces.h"

class IMGUIModule : public IIMGUI
{
public:
    bool DoBehaviourGUI(int32_t display, GUIOwnerState& ownerState, int32_t layoutFlag, int32_t skinMode,
                        System::Object* instance, const Managed::Method* onGUI, int32_t instanceID, bool heldByHandle) override;
    void AddGUIBehaviour(ListNode<Behaviour>& node) override;
    const Managed::Class* GetGUIStyleClass() override;
    // These three keep the slots of operations this platform does not use.
    void ReservedOperation4(int32_t) override {}
    void ReservedOperation5(int32_t) override {}
    bool ReservedOperation6() override { return false; }
    int32_t GetGUITargetDisplayMask(const Managed::Class* scriptClass) override;
};

// Puts the module's callbacks into the engine's module arrays (once).
void RegisterIMGUIModule();
// The create-interface and clean-up callbacks (exposed for tests).
void InitializeIMGUIModule();
void CleanupIMGUIModule();

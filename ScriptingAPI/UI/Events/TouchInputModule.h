// VornaEngine.UI.TouchInputModule (obsolete): the older, touch-only input module. It handles
// touches as the standalone module does; where touch input is not supported the left mouse
// button stands in for one finger. No keyboard or controller events; activation keeps the
// selection as it is.
#pragma once

#include "ScriptingAPI/UI/Events/PointerInputModuleBase.h"

namespace VornaEngine::UI
{
class TouchInputModule : public PointerInputModuleBase
{
    VORNA_CLASS(TouchInputModule, PointerInputModuleBase)
public:
    bool GetForceModuleActive() const { return m_ForceActivation; }
    void SetForceModuleActive(bool value) { m_ForceActivation = value; }

    void PreFrameUpdate() override;
    bool UsesMouseAsTouch();
    bool IsUsableHere() override;
    bool WantsActivation() override;
    void RunFrame() override;
    void OnModuleDeactivated() override { ResetPointersAndSelection(); }
    core::string DebugText() override;

    // The left button as one touch; its release also forgets the hover chain (the record of a
    // real touch goes with its release).
    void EmulateTouchWithMouse();
    void HandleTouches() { HandleEveryTouch(); }
    using PointerInputModuleBase::HandleTouchPress;

    Vector2 m_PrevMousePosition{};
    Vector2 m_CurMousePosition{};
    bool m_ForceActivation = false;
};
}

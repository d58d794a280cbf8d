// VornaEngine.UI.StandaloneInputModule: the input module for everything a player can use at once.
// Each frame it sends the selected object its selection update, then navigation moves (with key
// repeat) from two named axes, then submit and cancel from two named buttons; then it turns every
// touch, or when there is none the mouse (three buttons and the wheel), into enter and exit,
// press, release, click with multi-click counting, drag after the start distance, drop and scroll.
#pragma once

#include <cstdint>

#include "ScriptingAPI/UI/Events/PointerInputModuleBase.h"

namespace VornaEngine::UI
{
// Obsolete: the module handles the mouse and the keyboard at once.
enum class LegacyInputMode : int32_t
{
    Mouse = 0,
    Buttons = 1,
};

class StandaloneInputModule : public PointerInputModuleBase
{
    VORNA_CLASS(StandaloneInputModule, PointerInputModuleBase)
public:
    void Construct();

#define VORNA_UI_NAME_PROPERTY(Name)                                                  \
    Managed::Ref<System::String> Get##Name() const { return m_##Name; }              \
    void Set##Name(System::String* value) { m_##Name = value; }
    VORNA_UI_NAME_PROPERTY(HorizontalAxisName)
    VORNA_UI_NAME_PROPERTY(VerticalAxisName)
    VORNA_UI_NAME_PROPERTY(SubmitButtonName)
    VORNA_UI_NAME_PROPERTY(CancelButtonName)
#undef VORNA_UI_NAME_PROPERTY
#define VORNA_UI_PROPERTY(Name, Field, Type)          \
    Type Get##Name() const { return Field; }          \
    void Set##Name(Type value) { Field = value; }
    VORNA_UI_PROPERTY(ActionsPerSecond, m_ActionsPerSecond, float)
    VORNA_UI_PROPERTY(RepeatDelaySeconds, m_RepeatDelaySeconds, float)
    VORNA_UI_PROPERTY(ForceModuleActive, m_ForceActivation, bool)
#undef VORNA_UI_PROPERTY
    LegacyInputMode GetLegacyInputMode() const { return LegacyInputMode::Mouse; }

    void PreFrameUpdate() override;
    bool IsUsableHere() override;
    bool WantsActivation() override;
    void OnModuleActivated() override;
    void OnModuleDeactivated() override { ResetPointersAndSelection(); }
    void RunFrame() override;

    bool SendSelectionUpdate();
    bool SendNavigationMove();
    bool SendSubmitAndCancel();
    Vector2 ReadMoveAxes();
    // False when there were no touches this frame.
    bool HandleTouches();
    using PointerInputModuleBase::HandleTouchPress;
    void HandleMouse(int32_t id);
    void HandleMouseDefault() { HandleMouse(0); }
    void HandleMouseButton(MouseButtonFrame* frame);

    float m_LastActionTime = 0.0f;
    Vector2 m_LastMoveAxes{};
    int32_t m_RepeatCount = 0;
    Vector2 m_PrevMousePosition{};
    Vector2 m_CurMousePosition{};
    Managed::Ref<System::String> m_HorizontalAxisName;
    Managed::Ref<System::String> m_VerticalAxisName;
    Managed::Ref<System::String> m_SubmitButtonName;
    Managed::Ref<System::String> m_CancelButtonName;
    float m_ActionsPerSecond = 10.0f;
    float m_RepeatDelaySeconds = 0.5f;
    bool m_ForceActivation = false;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::LegacyInputMode)

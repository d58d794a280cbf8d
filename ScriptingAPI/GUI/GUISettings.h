// VornaEngine.GUISettings: a skin's text-editing settings (selection on double and triple
// click, cursor colour and blink period, selection colour).
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine
{
class GUISettings : public System::Object
{
    VORNA_CLASS(GUISettings, System::Object)
public:
    void Construct();

    bool GetDoubleClickSelectsWord() const { return m_DoubleClickSelectsWord; }
    bool GetTripleClickSelectsLine() const { return m_TripleClickSelectsLine; }
    Color GetCursorColor() const { return m_CursorColor; }
    void SetCursorColor(const Color& color) { m_CursorColor = color; }
    // A negative period stands for the engine's blink period.
    float GetCursorFlashSpeed() const;
    void SetCursorFlashSpeed(float seconds) { m_CursorFlashSpeed = seconds; }
    Color GetSelectionColor() const { return m_SelectionColor; }

    static float Internal_GetCursorFlashSpeed();

private:
    bool m_DoubleClickSelectsWord;
    bool m_TripleClickSelectsLine;
    Color m_CursorColor;
    float m_CursorFlashSpeed;
    Color m_SelectionColor;
};
}

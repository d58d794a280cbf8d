// The frame's keys, mouse and joysticks, and the virtual axes built on them. The platform
// shell (and tests, through ScriptedInput) feed raw state with the Set... and Add...
// operations; the player loop runs ProcessInput once per frame and NewFrame at its end;
// scripts read through the queries and InputScriptingQueries.h.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Input/InputAxis.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/EngineString.h"

class InputManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(InputManager, GlobalGameManager, 13)
public:
    static constexpr int32_t kSerializedVersion = 2;
    // Row 0 is all joysticks combined, rows 1...11 the joysticks.
    static constexpr int32_t kJoystickRowCount = 12;
    static constexpr int32_t kJoystickAxisCount = 28;

    using Axes = std::vector<InputAxis>;
    using KeySet = std::bitset<kKeyCodeCount>;

    InputManager(MemoryLabel label, ObjectCreationMode mode);
    ~InputManager() override;

    void Reset() override;
    // Stored data brings no frame state: everything starts released.
    void CheckConsistency() override { ResetInputAxes(); }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kSerializedVersion);
        Super::Transfer(transfer);
        transfer.Transfer(m_Axes, "m_Axes");
        if (transfer.IsReading() && transfer.IsVersionSmallerOrEqual(1))
            AppendSubmitAndCancelAxes(m_Axes);
        if (transfer.IsReading() || transfer.IsRemapPPtrTransfer())
            UpdateAxisNameHashes();
    }

    // --- Raw state, fed by the platform shell ---
    // Codes outside 1...569 are ignored. Inline: touches hold the mouse buttons every frame.
    void SetKeyState(int32_t keyCode, bool down)
    {
        if (!IsKeyCode(keyCode))
            return;
        const size_t key = size_t(keyCode);
        if (down)
        {
            if (!m_KeyHeld.test(key))
                m_KeyDown.set(key);
            m_KeyHeld.set(key);
        }
        else
        {
            if (m_KeyHeld.test(key))
                m_KeyUp.set(key);
            m_KeyHeld.reset(key);
        }
    }
    // Mouse buttons 0...6 (key codes 323...329); other indices are ignored.
    void SetMouseButton(int32_t button, bool down);
    // Joystick 1...11, button 0...19; also keeps the any-joystick button (330 + button) down
    // while any joystick holds it.
    void SetJoystickButton(int32_t joystick, int32_t button, bool down);
    // Rows outside 0...11 and axes outside 0...27 are ignored.
    void SetJoystickAxis(int32_t row, int32_t axis, float value);
    void SetMousePosition(const Vector2f& position) { m_MousePosition = position; }
    void SetMouseDelta(const Vector2f& delta) { m_MouseDelta = delta; }
    void SetScrollDelta(const Vector2f& delta) { m_ScrollDelta = delta; }
    void AddInputString(const core::string& text) { m_InputString += text; }
    void SetCompositionString(const core::string& text) { m_CompositionString = text; }
    void SetTextFieldInput(bool active) { m_TextFieldInput = active; }
    void SetQuitRequested(bool requested) { m_QuitRequested = requested; }
    void SetTouchesEmulateMouse(bool emulate) { m_TouchesEmulateMouse = emulate; }
    void SetCompositionCursorPosition(const Vector2f& position) { m_CompositionCursorPosition = position; }
    void SetIMECompositionMode(int32_t mode) { m_IMECompositionMode = mode; }

    // --- Frame steps of the player loop ---
    // Combines the joysticks into row 0, then updates every axis with the frame's delta time.
    void ProcessInput(float deltaTime);
    // End of frame: the per-frame key sets, deltas and input string are cleared.
    void NewFrame();
    // Every axis value 0, every key released, joysticks and deltas cleared.
    void ResetInputAxes();

    // --- Queries ---
    // Held or pressed this frame; false outside 1...569 (0 is no key). The two sets' words are
    // joined and tested once, with no branch on the answer.
    bool GetKey(int32_t keyCode) const
    {
        return IsKeyCode(keyCode) && (unsigned(m_KeyHeld[size_t(keyCode)]) | unsigned(m_KeyDown[size_t(keyCode)])) != 0u;
    }
    bool GetKeyDown(int32_t keyCode) const { return IsKeyCode(keyCode) && m_KeyDown[size_t(keyCode)]; }
    bool GetKeyUp(int32_t keyCode) const { return IsKeyCode(keyCode) && m_KeyUp[size_t(keyCode)]; }
    bool AnyKeyDown() const { return m_KeyDown.any(); }
    float GetJoystickAxis(int32_t row, int32_t axis) const
    {
        const bool inside = row >= 0 && row < kJoystickRowCount && axis >= 0 && axis < kJoystickAxisCount;
        return inside ? m_JoystickAxes[row][axis] : 0.0f;
    }
    bool GetButtonByName(const char* name) const;
    bool GetButtonDownByName(const char* name) const;
    // The value of largest magnitude among the axes of that name (first wins a tie); 0 if none.
    float GetAxisByName(const char* name) const;
    // As GetAxisByName over raw values of key axes and values of the others.
    float GetAxisRawByName(const char* name) const;

    const Vector2f& GetMousePosition() const { return m_MousePosition; }
    const Vector2f& GetMouseDelta() const { return m_MouseDelta; }
    const Vector2f& GetScrollDelta() const { return m_ScrollDelta; }
    const core::string& GetInputString() const { return m_InputString; }
    const core::string& GetCompositionString() const { return m_CompositionString; }
    const Vector2f& GetCompositionCursorPosition() const { return m_CompositionCursorPosition; }
    int32_t GetIMECompositionMode() const { return m_IMECompositionMode; }
    bool GetTextFieldInput() const { return m_TextFieldInput; }
    bool GetQuitRequested() const { return m_QuitRequested; }
    bool GetTouchesEmulateMouse() const { return m_TouchesEmulateMouse; }

    Axes& GetAxes() { return m_Axes; }
    const Axes& GetAxes() const { return m_Axes; }
    // After editing names in place.
    void UpdateAxisNameHashes();

    // The default table (18 axes).
    static void MakeDefaultAxes(Axes& axes);
    // Rows 16-18 of the defaults: two "Submit" axes and "Cancel".
    static void AppendSubmitAndCancelAxes(Axes& axes);

private:
    static bool IsKeyCode(int32_t keyCode) { return keyCode > 0 && keyCode < kKeyCodeCount; }
    template<class Value>
    float LargestAmongAxes(const char* name, Value value) const;

    Axes m_Axes;
    KeySet m_KeyHeld;
    KeySet m_KeyDown;
    KeySet m_KeyUp;
    Vector2f m_MouseDelta;
    Vector2f m_ScrollDelta;
    Vector2f m_MousePosition;
    float m_JoystickAxes[kJoystickRowCount][kJoystickAxisCount];
    core::string m_InputString;
    core::string m_CompositionString;
    bool m_TextFieldInput;
    Vector2f m_CompositionCursorPosition;
    int32_t m_IMECompositionMode;
    bool m_QuitRequested;
    bool m_TouchesEmulateMouse;
};

// The manager in manager-context slot 1.
InputManager& GetInputManager();
// Null before the global managers are loaded. Inline: scripts' key queries ask at every call.
inline InputManager* TryGetInputManager()
{
    return static_cast<InputManager*>(GetManagerFromContext(kInputManagerSlot));
}

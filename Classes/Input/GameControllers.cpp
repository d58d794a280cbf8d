/*
 * Polls the game controllers and turns them into the input manager's joystick axes and key states.
 * A sample clears the combined buttons, refreshes the list, reports each pad under its own
 * joystick number while adding its buttons to the combined set, and writes that set last. So
 * "joystick button 14" is down while at least one pad holds it. Pause arrives through a callback
 * instead, which marks a flag that the pad's next report uses up.
 */
#include "Classes/Input/GameControllers.h"

#include <cstdio>

#include "Platform/Shell/ShellGameControllers.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"

namespace
{
constexpr int32_t kGamePadButtonCount = 17;
// Pads after the fourth in the list have no pause flag, so their button 0 is reported as up.
constexpr size_t kGamePadPauseFlagCount = 4;

struct GamePadAggregateButton
{
    int32_t keyCode;
    bool pressed;
};

struct GamePadState
{
    GamePadAggregateButton aggregate[kGamePadButtonCount];
    bool pauseFlags[kGamePadPauseFlagCount];
    bool initialised;
};
GamePadState s_GamePads;
ShellGameControllerList* s_GamePadList = nullptr;
// The list the pause handler looks the paused controller up in: the one being polled.
ShellGameControllerList* s_GamePadPausedList = nullptr;

// Looks up the codes of "joystick button 0" to "joystick button 16" once; later samples reuse them
// until a reset.
void GamePadInit()
{
    char name[32];
    for (int32_t b = 0; b < kGamePadButtonCount; ++b)
    {
        std::snprintf(name, sizeof(name), "joystick button %d", b);
        s_GamePads.aggregate[b] = GamePadAggregateButton {StringToKeyCode(name), false};
    }
    s_GamePads.initialised = true;
}

void GamePadPauseHandler(const ShellGameController* controller)
{
    ShellGameControllerList* list = s_GamePadPausedList != nullptr ? s_GamePadPausedList : s_GamePadList;
    if (list == nullptr)
        return;
    // Found by address, so the flag's index is the pad's place in the list, the same index the
    // sample reads it by.
    for (size_t i = 0; i < list->GetCount() && i < kGamePadPauseFlagCount; ++i)
        if (&list->Get(i) == controller)
            s_GamePads.pauseFlags[i] = !s_GamePads.pauseFlags[i];
}

void GamePadReportButton(InputManager& input, int32_t joystick, int32_t button, bool pressed)
{
    char name[32];
    std::snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
    input.SetKeyState(StringToKeyCode(name), pressed);
    // Or-ed, not assigned: a later pad with the button up must not release it for an earlier one.
    s_GamePads.aggregate[button].pressed |= pressed;
}

void GamePadReportElement(InputManager& input, int32_t joystick, int32_t button, const ShellGameController& pad, ShellPadElement element)
{
    GamePadReportButton(input, joystick, button, pad.IsPressed(element));
    // The button number is also the axis number, and the axis is all or nothing: a trigger at 0.25
    // sets axis 10 to 1, while the key follows IsPressed.
    input.SetJoystickAxis(joystick, button, pad.elements[element] != 0.0f ? 1.0f : 0.0f);
}

void GamePadReadProfile(InputManager& input, int32_t joystick, const ShellGameController& pad)
{
    const bool extended = pad.profile == ShellGameController::kExtendedGamepad;
    if (extended)
    {
        input.SetJoystickAxis(joystick, 0, pad.elements[kShellPadLeftX]);
        input.SetJoystickAxis(joystick, 1, -pad.elements[kShellPadLeftY]);
        input.SetJoystickAxis(joystick, 2, pad.elements[kShellPadRightX]);
        input.SetJoystickAxis(joystick, 3, -pad.elements[kShellPadRightY]);
    }
    else
    {
        // The basic profile's axes are its d-pad's.
        input.SetJoystickAxis(joystick, 0, pad.elements[kShellPadRight] - pad.elements[kShellPadLeft]);
        // Up alone gives -(1 - 0) = -1 and down alone gives 1, negated as the sticks' Y values
        // are; opposite directions held together cancel out.
        input.SetJoystickAxis(joystick, 1, -(pad.elements[kShellPadUp] - pad.elements[kShellPadDown]));
    }
    GamePadReportElement(input, joystick, 4, pad, kShellPadUp);
    GamePadReportElement(input, joystick, 5, pad, kShellPadRight);
    GamePadReportElement(input, joystick, 6, pad, kShellPadDown);
    GamePadReportElement(input, joystick, 7, pad, kShellPadLeft);
    GamePadReportElement(input, joystick, 14, pad, kShellPadButtonA);
    GamePadReportElement(input, joystick, 13, pad, kShellPadButtonB);
    GamePadReportElement(input, joystick, 12, pad, kShellPadButtonY);
    GamePadReportElement(input, joystick, 15, pad, kShellPadButtonX);
    GamePadReportElement(input, joystick, 8, pad, kShellPadLeftShoulder);
    GamePadReportElement(input, joystick, 9, pad, kShellPadRightShoulder);
    if (extended)
    {
        GamePadReportElement(input, joystick, 10, pad, kShellPadLeftTrigger);
        GamePadReportElement(input, joystick, 11, pad, kShellPadRightTrigger);
    }
}

// Gravity takes axes 15 to 17, acceleration 18 to 20, rotation rate 21 to 23 and attitude 24 to
// 27.
void GamePadReadMotion(InputManager& input, int32_t joystick, const ShellGameController& pad)
{
    for (int32_t i = 0; i < 3; ++i)
    {
        input.SetJoystickAxis(joystick, 15 + i, pad.gravity[i]);
        input.SetJoystickAxis(joystick, 18 + i, pad.userAcceleration[i]);
        input.SetJoystickAxis(joystick, 21 + i, pad.rotationRate[i]);
    }
    for (int32_t i = 0; i < 4; ++i)
        input.SetJoystickAxis(joystick, 24 + i, pad.attitude[i]);
}
}

void SetGameControllerList(ShellGameControllerList* list)
{
    s_GamePadList = list;
    // The list polled before may be gone, so the pause handler uses the new one until a sample
    // names another.
    s_GamePadPausedList = nullptr;
}

ShellGameControllerList* GetGameControllerList()
{
    return s_GamePadList;
}

void SampleGameControllers(InputManager& input, ShellGameControllerList* list)
{
    if (!s_GamePads.initialised)
        GamePadInit();
    for (GamePadAggregateButton& button : s_GamePads.aggregate)
        button.pressed = false;
    if (list != nullptr)
    {
        // Set before the refresh, so a pause handler called from here on searches the list being
        // polled.
        s_GamePadPausedList = list;
        list->Refresh();
        for (size_t i = 0; i < list->GetCount(); ++i)
        {
            ShellGameController& pad = list->Get(i);
            // Joystick names count from 1: the first pad is "joystick 1".
            const int32_t joystick = int32_t(i) + 1;
            // A handler that is already installed is kept.
            if (pad.pauseHandler == nullptr)
                pad.pauseHandler = &GamePadPauseHandler;
            if (pad.profile != ShellGameController::kNoProfile)
                GamePadReadProfile(input, joystick, pad);
            if (pad.hasMotion)
                GamePadReadMotion(input, joystick, pad);
            const bool paused = i < kGamePadPauseFlagCount && s_GamePads.pauseFlags[i];
            GamePadReportButton(input, joystick, 0, paused);
            // Cleared once reported, so a pause press holds button 0 down for one sample and the
            // next one releases it.
            if (i < kGamePadPauseFlagCount)
                s_GamePads.pauseFlags[i] = false;
        }
    }
    // Runs without a list too, which releases the combined buttons left down by the sample before.
    for (const GamePadAggregateButton& button : s_GamePads.aggregate)
        input.SetKeyState(button.keyCode, button.pressed);
}

// Also clears the initialised mark, so the next sample looks the key codes up again; the list that
// was set stays.
void ResetGameControllers()
{
    s_GamePads = GamePadState();
    s_GamePadPausedList = nullptr;
}

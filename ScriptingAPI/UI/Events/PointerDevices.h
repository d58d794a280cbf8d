// What the input modules ask of the platform's pointing devices: whether a mouse is present and
// whether touch input is supported. VornaEngine.Input answers (this platform reports touch
// support and no mouse); tests set other answers here to reach the mouse paths.
#pragma once

namespace VornaEngine::UI
{
struct PointerDeviceAnswers
{
    bool mousePresent = false;
    bool touchSupported = true;
};

class PointerDevices
{
public:
    static bool IsMousePresent();
    static bool IsTouchSupported();
    // The answers until the next call; null gives the questions back to VornaEngine.Input.
    static void SetAnswers(const PointerDeviceAnswers* answers);
};
}

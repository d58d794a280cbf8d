/*
 * Fills three of the player loop's service pointers and resets the cursor state on pause or quit.
 * The two steps defined here look their managers up on each call and do nothing while one is
 * missing, so they can be installed before the managers exist.
 */
#include "Runtime/Player/PlayerScreenSteps.h"

#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Player/ScreenshotCapture.h"

namespace playerscreensteps
{
void UpdatePointerInsideScreen()
{
    ScreenManager* screen = GetScreenManagerInstance();
    InputManager* input = TryGetInputManager();
    if (screen == nullptr || input == nullptr)
        return;
    const Vector2f& pointer = input->GetMousePosition();
    // Both edges count as inside: on a 1024 by 768 screen (1024, 768) is inside and (1024.5, 10)
    // is not.
    const bool inside = pointer.x >= 0.0f && pointer.y >= 0.0f && pointer.x <= static_cast<float>(screen->GetWidth()) &&
                        pointer.y <= static_cast<float>(screen->GetHeight());
    screen->SetCursorInsideWindow(inside);
}

bool ApplyPendingResolution()
{
    ScreenManager* screen = GetScreenManagerInstance();
    return screen != nullptr && screen->ApplyPendingResolution();
}
}

void InstallPlayerScreenSteps()
{
    PlayerLoopServices& services = GetPlayerLoopServices();
    services.UpdatePointerInsideScreen = &playerscreensteps::UpdatePointerInsideScreen;
    services.ApplyPendingResolution = &playerscreensteps::ApplyPendingResolution;
    services.CaptureScreenshot = &CaptureScreenshotIfRequested;
}

void ResetScreenManagerForPauseOrQuit()
{
    if (ScreenManager* screen = GetScreenManagerInstance())
    {
        screen->SetCursorInsideWindow(false);
        screen->SetAllowCursorLock(false);
    }
}

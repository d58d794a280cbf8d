// The UI manager's run menu: closing it brings the HUD bar back and closes the pause panels the
// menu opened over the ride, handing the ride back with the controls.
#include "Game/UI/UIController.h"

void UIController::CloseRunMenu()
{
    ShowHudBar();
    ClosePauseMenu(false, true);
}

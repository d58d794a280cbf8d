// The screen manager's part of the player's frame and run-state changes.
#pragma once

// Installs the pointer-inside and pending-resolution steps into the player loop's services.
void InstallPlayerScreenSteps();
// Pause and quit: the pointer counts as outside and the cursor lock is no longer allowed.
void ResetScreenManagerForPauseOrQuit();

// The player loop's mouse-event step: the managed SendMouseEvents dispatch, run on playing frames
// when the build uses mouse events.
#pragma once

// Installs the step when the loaded build settings ask for mouse events; removes it otherwise.
void InstallSendMouseEventsStep();
void RemoveSendMouseEventsStep();

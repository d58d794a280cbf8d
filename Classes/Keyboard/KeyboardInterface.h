// The plain functions the engine reaches the shell's keyboard through, and the repaint's
// keyboard request: opening a keyboard takes KeyboardSetParams, QueueKeyboardShow, then the
// show at the next repaint (UpdateKeyboardRequest).
#pragma once

#include <cstdint>
#include <string>

// Engine keyboard kinds 0...7 pass through as the platform's types; any other kind opens the
// default keyboard (0). Autocorrection 0 is the platform's "no" (1), else its default (0);
// alert 1 is the alert appearance (1), else the default (0).
void KeyboardSetParams(uint32_t type, int32_t autocorrection, int32_t multiline, int32_t secure, int32_t alert, const char* text,
                       const char* placeholder);
void KeyboardMarkShowRequested();
void KeyboardShow();
void KeyboardHide();
void KeyboardSetText(const char* text);
std::string KeyboardGetText();
bool KeyboardIsActive();
bool KeyboardIsDone();
bool KeyboardWasCanceled();
void KeyboardSetInputHidden(bool hidden);

// Marks the controller not visible and sets the shell's keyboard request.
void QueueKeyboardShow();
// Repaint: shows the requested keyboard, then clears the request.
void UpdateKeyboardRequest();
bool IsKeyboardRequestPending();
void ClearKeyboardRequest();

// Hands the touch-screen keyboard's internal calls this keyboard (launch).
void InstallKeyboardScriptServices();

// The platform side of the on-screen keyboard: the keyboard appears when an editor takes the
// focus and goes when it loses it, covering its frame (by default the lower 40 % of the main
// view). Headless, the event script's keyboard lines type, erase, finish, cancel and move it;
// with a window, SDL's text input does the typing.
#pragma once

#include <string>

#include "Classes/Keyboard/KeyboardDelegate.h"

struct ShellKeyboardLine;

class KeyboardHost
{
public:
    // Installs the focus hooks of the keyboard controller; the destructor removes them.
    KeyboardHost();
    ~KeyboardHost();
    KeyboardHost(const KeyboardHost&) = delete;
    KeyboardHost& operator=(const KeyboardHost&) = delete;

    // The current host, null when none is installed.
    static KeyboardHost* Current();

    void Apply(const ShellKeyboardLine& line);
    // Text the user typed: inserted into the focused editor unless the controller refuses it.
    void TypeText(const std::string& text);
    void Backspace();
    void Finish();
    void Cancel();
    // A new keyboard frame in the main view's points; a shown keyboard reports the change.
    void MoveKeyboard(const KeyboardRect& frame);

    bool IsShown() const { return m_Shown; }
    KeyboardRect GetFrame() const;

private:
    void OnFocusGained();
    void OnFocusLost();

    KeyboardRect m_Frame;
    bool m_FrameGiven = false;
    bool m_Shown = false;
};

// Plays one scripted keyboard line on the current host; nothing without one.
void ApplyKeyboardLine(const ShellKeyboardLine& line);

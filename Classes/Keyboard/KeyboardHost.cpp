/*
 * Stands between the focus hooks of KeyboardDelegate and its notifications. A gained focus turns
 * on the window's text input and reports the keyboard's frame back; a lost one turns it off and
 * reports the hide. Apply sends scripted lines to the editing methods, which change text only
 * while an editor has the focus. The hooks carry no object, so they find the host through
 * s_Current.
 */
#include "Classes/Keyboard/KeyboardHost.h"

#include "Classes/Views/ShellMainView.h"
#include "Classes/Views/ShellViews.h"
#include "Platform/Shell/DeviceInfo.h"
#include "Platform/Shell/ShellInputLines.h"
#include "Platform/Shell/ShellWindowHost.h"

namespace keyboardhost
{
KeyboardHost* s_Current = nullptr;

double ViewWidth()
{
    // Without a main view, 320 by 480 stands in for its size.
    const ShellMainView* view = GetShellMainView();
    return view != nullptr ? view->GetWidth() : 320.0;
}

double ViewHeight()
{
    const ShellMainView* view = GetShellMainView();
    return view != nullptr ? view->GetHeight() : 480.0;
}

// A result other than null also means the delegate exists, which lets the callers use Existing()
// without another check.
KeyboardEditor* FocusedEditor()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard == nullptr || !keyboard->GetInputView().firstResponder)
        return nullptr;
    return &keyboard->GetInputView();
}
}

KeyboardHost::KeyboardHost()
{
    keyboardhost::s_Current = this;
    KeyboardDelegate::PlatformHooks hooks;
    // The hooks are plain function pointers, so the lambdas cannot capture this and go through
    // s_Current instead.
    hooks.focusGained = []() {
        if (keyboardhost::s_Current != nullptr)
            keyboardhost::s_Current->OnFocusGained();
    };
    hooks.focusLost = []() {
        if (keyboardhost::s_Current != nullptr)
            keyboardhost::s_Current->OnFocusLost();
    };
    KeyboardDelegate::SetPlatformHooks(hooks);
}

KeyboardHost::~KeyboardHost()
{
    KeyboardDelegate::SetPlatformHooks(KeyboardDelegate::PlatformHooks {});
    keyboardhost::s_Current = nullptr;
}

KeyboardHost* KeyboardHost::Current() { return keyboardhost::s_Current; }

KeyboardRect KeyboardHost::GetFrame() const
{
    // Once MoveKeyboard has given a frame it is used for every later show. Until then the frame
    // follows the view's size: 320 by 480 gives y 288 and height 192.
    if (m_FrameGiven)
        return m_Frame;
    const double width = keyboardhost::ViewWidth();
    const double height = keyboardhost::ViewHeight();
    return KeyboardRect {0.0, height * 0.6, width, height * 0.4};
}

void KeyboardHost::Apply(const ShellKeyboardLine& line)
{
    switch (line.action)
    {
        case ShellKeyboardAction::kType: TypeText(line.text); break;
        case ShellKeyboardAction::kBackspace: Backspace(); break;
        case ShellKeyboardAction::kDone: Finish(); break;
        case ShellKeyboardAction::kCancel: Cancel(); break;
        case ShellKeyboardAction::kFrame: MoveKeyboard(KeyboardRect {line.x, line.y, line.width, line.height}); break;
    }
}

void KeyboardHost::TypeText(const std::string& text)
{
    KeyboardEditor* editor = keyboardhost::FocusedEditor();
    // The text is taken or refused as a whole and goes at the end of the buffer; there is no
    // cursor position.
    if (editor != nullptr && KeyboardDelegate::Existing()->ShouldChangeText(text))
        editor->text += text;
}

void KeyboardHost::Backspace()
{
    KeyboardEditor* editor = keyboardhost::FocusedEditor();
    if (editor == nullptr || editor->text.empty())
        return;
    // One character: the lead byte and its continuation bytes.
    size_t end = editor->text.size() - 1;
    // For the bytes 61 C3 A9 the loop steps from A9 back to C3, and the erase from there to the
    // end leaves 61. The test on end stops it at the first byte.
    while (end > 0 && (uint8_t(editor->text[end]) & 0xC0) == 0x80)
        --end;
    editor->text.erase(end);
}

void KeyboardHost::Finish()
{
    // Return in the single-line field and the Done item both close the keyboard.
    if (keyboardhost::FocusedEditor() != nullptr)
        KeyboardDelegate::Existing()->TextInputDone();
}

void KeyboardHost::Cancel()
{
    if (keyboardhost::FocusedEditor() != nullptr)
        KeyboardDelegate::Existing()->TextInputCancel();
}

void KeyboardHost::MoveKeyboard(const KeyboardRect& frame)
{
    m_Frame = frame;
    m_FrameGiven = true;
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    // While the keyboard is away the frame is only stored, and OnFocusGained reports it at the
    // next show.
    if (m_Shown && keyboard != nullptr)
        keyboard->KeyboardDidChangeFrame(frame, keyboardhost::ViewHeight(), GetScreenDPI());
}

void KeyboardHost::OnFocusGained()
{
    if (m_Shown)
        return;
    // Changed before the calls below, so show and hide are each reported once per change.
    m_Shown = true;
    if (ShellWindowHost* window = GetInstalledShellWindowHost())
        window->SetTextInput(true);
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->KeyboardDidShow(GetFrame(), GetScreenDPI());
}

void KeyboardHost::OnFocusLost()
{
    if (!m_Shown)
        return;
    m_Shown = false;
    if (ShellWindowHost* window = GetInstalledShellWindowHost())
        window->SetTextInput(false);
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
    {
        // The area and the edit view are cleared first, then the state becomes hidden. During a
        // reorientation the first call leaves them in place.
        keyboard->KeyboardWillHide();
        keyboard->KeyboardDidHide();
    }
}

void ApplyKeyboardLine(const ShellKeyboardLine& line)
{
    if (KeyboardHost* host = KeyboardHost::Current())
        host->Apply(line);
}

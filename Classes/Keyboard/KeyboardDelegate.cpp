/*
 * Keeps the state of one on-screen keyboard session. SetKeyboardParams chooses the editor through
 * m_Multiline and resets the result flags, so it has to run before Show. Show gives that editor
 * the focus and calls the focusGained hook; KeyboardDidShow then places the views above the
 * keyboard and marks it shown. Hide runs the other way through focusLost and leaves m_Done set for
 * whoever polls the result. The instance, the hide-input request and the hooks are statics shared
 * by the whole process.
 */
#include "Classes/Keyboard/KeyboardDelegate.h"

#include <algorithm>

#include "Classes/Keyboard/KeyboardEmoji.h"
#include "Classes/ShellAssertion.h"
#include "Runtime/Memory/Allocation.h"

namespace keyboarddelegate
{
KeyboardDelegate* s_Instance = nullptr;
bool s_HideInputRequest = false;
bool s_HideInputChanged = false;
// Kept apart from the instance, so Destroy leaves the hooks installed for the next one.
KeyboardDelegate::PlatformHooks s_Hooks;

KeyboardView MakeToolbar()
{
    // The toolbar's frame before the first positioning; its touches never reach the engine.
    KeyboardView toolbar;
    toolbar.frame = KeyboardRect {0.0, 160.0, 320.0, 40.0};
    return toolbar;
}

// Both editors are reused from one session to the next, so each trait is written again here; a
// skipped one would carry over from the previous keyboard.
void SetTraits(KeyboardEditor& editor, const KeyboardParams& params, int64_t capitalization)
{
    editor.keyboardType = params.keyboardType;
    editor.autocorrectionType = params.autocorrectionType;
    editor.secure = params.secure;
    editor.appearance = params.appearance;
    editor.autocapitalization = capitalization;
}
}

KeyboardDelegate::KeyboardDelegate()
{
    m_TextView.frame = KeyboardRect {0.0, 480.0, 480.0, 30.0};
    m_TextView.hidden = true;
    m_TextField.frame = KeyboardRect {0.0, 0.0, 120.0, 30.0};
    m_ViewToolbar = keyboarddelegate::MakeToolbar();
    m_FieldToolbar = keyboarddelegate::MakeToolbar();
}

void KeyboardDelegate::Initialize()
{
    if (keyboarddelegate::s_Instance != nullptr)
    {
        VORNA_SHELL_ASSERT_AT(__FILE__, __LINE__, "[KeyboardDelegate Initialize] called after creating keyboard");
        return;
    }
    Instance();
}

KeyboardDelegate* KeyboardDelegate::Create()
{
    if (keyboarddelegate::s_Instance != nullptr)
    {
        VORNA_SHELL_ASSERT_AT(__FILE__, __LINE__, "You can have only one instance of KeyboardDelegate");
        return nullptr;
    }
    keyboarddelegate::s_Instance = VORNA_NEW(KeyboardDelegate, kMemManager)();
    return keyboarddelegate::s_Instance;
}

KeyboardDelegate* KeyboardDelegate::Instance()
{
    return keyboarddelegate::s_Instance != nullptr ? keyboarddelegate::s_Instance : Create();
}

KeyboardDelegate* KeyboardDelegate::Existing() { return keyboarddelegate::s_Instance; }

void KeyboardDelegate::Destroy()
{
    VORNA_DELETE(keyboarddelegate::s_Instance, kMemManager);
    keyboarddelegate::s_Instance = nullptr;
    keyboarddelegate::s_HideInputRequest = false;
    keyboarddelegate::s_HideInputChanged = false;
}

void KeyboardDelegate::StartReorientation()
{
    // Only an active keyboard is marked; while the mark is set, SystemHideKeyboard does nothing,
    // so the area and the editor survive the turn.
    if (KeyboardDelegate* keyboard = Existing(); keyboard != nullptr && keyboard->IsActive())
        keyboard->m_Rotating = true;
}

void KeyboardDelegate::FinishReorientation()
{
    // Cleared without asking IsActive: a keyboard that closed during the turn would otherwise keep
    // the mark and ignore later hides.
    if (KeyboardDelegate* keyboard = Existing())
        keyboard->m_Rotating = false;
}

void KeyboardDelegate::SetInputHiddenRequest(bool hidden)
{
    keyboarddelegate::s_HideInputRequest = hidden;
    // An inactive keyboard takes up the request later, in SetKeyboardParams or at its next
    // positioning.
    keyboarddelegate::s_HideInputChanged = true;
    if (KeyboardDelegate* keyboard = Existing(); keyboard != nullptr && keyboard->IsActive())
        keyboard->UpdateInputHidden();
}

void KeyboardDelegate::SetPlatformHooks(const PlatformHooks& hooks) { keyboarddelegate::s_Hooks = hooks; }

void KeyboardDelegate::SetKeyboardParams(const KeyboardParams& params)
{
    // The old session has to close before m_Multiline changes, because Hide finds the editor to
    // take the focus from through that flag.
    if (IsActive())
        Hide();
    m_InitialText = params.text != nullptr ? params.text : "";
    m_Multiline = params.multiline;
    m_KeyboardType = params.keyboardType;
    // URL and e-mail keyboards type no capital letters; every other begins sentences with one.
    const int64_t capitalization = m_KeyboardType == 3 || m_KeyboardType == 7 ? 0 : 2;
    KeyboardEditor& editor = m_Multiline ? m_TextView : m_TextField;
    editor.text = m_InitialText;
    keyboarddelegate::SetTraits(editor, params, capitalization);
    if (!m_Multiline)
        m_TextField.placeholder = params.placeholder != nullptr ? params.placeholder : "";
    // Needs m_KeyboardType already set, since the type decides whether the request is granted.
    ShouldHideInput(keyboarddelegate::s_HideInputRequest);
    // Reset last: the Hide above sets m_Done, and the new session must not start out finished.
    m_Done = false;
    m_Canceled = false;
}

void KeyboardDelegate::Show() { ShowUI(); }

void KeyboardDelegate::Hide()
{
    HideUI();
    m_Done = true;
}

void KeyboardDelegate::ShowUI()
{
    KeyboardView* edit = EditView();
    // The edit view stays hidden until PositionInput has given it a frame; UpdateInputHidden then
    // reveals it.
    edit->hidden = true;
    edit->inMainView = true;
    KeyboardEditor& input = GetInputView();
    if (!input.firstResponder)
    {
        // Set before the hook, which may call straight back into KeyboardDidShow; a second Show
        // finds the focus taken and does not raise the hook again.
        input.firstResponder = true;
        if (keyboarddelegate::s_Hooks.focusGained != nullptr)
            keyboarddelegate::s_Hooks.focusGained();
    }
}

void KeyboardDelegate::HideUI()
{
    // Replaces even a pending show request, so that KeyboardDidHide, reached through the focusLost
    // hook, can move the state on to hidden.
    m_VisibleState = kKeyboardHiding;
    KeyboardEditor& input = GetInputView();
    const bool hadFocus = input.firstResponder;
    input.firstResponder = false;
    KeyboardView* edit = EditView();
    edit->inMainView = false;
    edit->hidden = true;
    // Called last, when the views are already put away, and only if the focus was really held, so
    // repeated hides raise it once.
    if (hadFocus && keyboarddelegate::s_Hooks.focusLost != nullptr)
        keyboarddelegate::s_Hooks.focusLost();
}

void KeyboardDelegate::SystemHideKeyboard()
{
    if (m_Rotating)
        return;
    EditView()->hidden = true;
    // With the edit view hidden and this rectangle empty, QueryArea answers an empty area. Focus
    // and visible state are left alone.
    m_Area = KeyboardRect {};
}

void KeyboardDelegate::PositionInput(const KeyboardRect& keyboard, double x, double y, float dpi)
{
    if (m_Multiline)
    {
        // The text view ends where the keyboard begins: with y at 288 and 160 dpi it covers 188 to
        // 288.
        const double height = dpi > 300.0f ? 75.0 : 100.0;
        m_TextView.frame = KeyboardRect {0.0, y - height, keyboard.width, height};
    }
    else
    {
        // For a keyboard 320 wide at y 288, the toolbar lies at 248 to 288 and the field is 166
        // wide.
        m_FieldToolbar.frame = KeyboardRect {0.0, y - 40.0, keyboard.width, 40.0};
        // Room for the Done and Cancel items beside the field.
        m_TextField.frame.width = keyboard.width - 54.0 - 100.0;
    }
    m_Area = KeyboardRect {x, y, keyboard.width, keyboard.height};
    UpdateInputHidden();
}

void KeyboardDelegate::UpdateInputHidden()
{
    if (keyboarddelegate::s_HideInputChanged)
    {
        ShouldHideInput(keyboarddelegate::s_HideInputRequest);
        keyboarddelegate::s_HideInputChanged = false;
    }
    m_TextField.returnKeyType = m_InputHidden ? 9 : 0;
    // The edit view and the input view are the same object when multi-line, but toolbar and field
    // when single-line, so both flags are written.
    EditView()->hidden = m_InputHidden;
    GetInputView().hidden = m_InputHidden;
}

bool KeyboardDelegate::ShouldHideInput(bool hidden)
{
    // Only keyboards with a Return key can hide the editor: the pads have none to finish with.
    const int64_t type = m_KeyboardType;
    // The result is stored as well as returned; UpdateInputHidden works from the stored value.
    m_InputHidden = hidden && (type == 0 || type == 1 || type == 2 || type == 3 || type == 7);
    return m_InputHidden;
}

KeyboardRect KeyboardDelegate::QueryArea() const
{
    const KeyboardView* edit = EditView();
    if (edit->hidden)
        return m_Area;
    const KeyboardRect& f = edit->frame;
    // The smallest rectangle around keyboard and edit view: a keyboard at y 288, 192 high, with
    // its toolbar at 248, both 320 wide, gives y 248 and height 232.
    const double left = std::min(m_Area.x, f.x);
    const double top = std::min(m_Area.y, f.y);
    const double right = std::max(m_Area.x + m_Area.width, f.x + f.width);
    const double bottom = std::max(m_Area.y + m_Area.height, f.y + f.height);
    return KeyboardRect {left, top, right - left, bottom - top};
}

std::string KeyboardDelegate::GetText() const
{
    // A cancel gives back the text the session opened with; the editor's buffer still holds what
    // was typed.
    if (m_Canceled)
        return m_InitialText;
    return m_Multiline ? m_TextView.text : m_TextField.text;
}

void KeyboardDelegate::SetText(const std::string& text) { GetInputView().text = text; }

bool KeyboardDelegate::EditViewHasFocus() const
{
    // The edit view holds the focus when it is the editor or carries it (the field's toolbar).
    return m_Multiline ? m_TextView.firstResponder : m_TextField.firstResponder;
}

bool KeyboardDelegate::IsActive() const
{
    // A requested keyboard counts as active before it has the focus.
    if (m_VisibleState == kKeyboardShowRequested || m_VisibleState == kKeyboardShown)
        return true;
    return EditViewHasFocus();
}

bool KeyboardDelegate::ShouldChangeText(const std::string& replacement) const { return !KeyboardTextHasEmoji(replacement); }

void KeyboardDelegate::TextInputCancel()
{
    // Set before Hide, so code run from the focusLost hook already sees the cancel. A canceled
    // keyboard also reports done.
    m_Canceled = true;
    Hide();
}

void KeyboardDelegate::KeyboardDidShow(const KeyboardRect& frame, float dpi)
{
    PositionInput(frame, frame.x, frame.y, dpi);
    m_VisibleState = kKeyboardShown;
}

void KeyboardDelegate::KeyboardDidHide()
{
    // A show requested in the meantime must stay pending, so its state is not overwritten.
    if (m_VisibleState != kKeyboardShowRequested)
        m_VisibleState = kKeyboardHidden;
}

void KeyboardDelegate::KeyboardDidChangeFrame(const KeyboardRect& frame, double viewHeight, float dpi)
{
    // A frame starting at or below the view's bottom edge is off screen: in a view 480 high, y 480
    // hides and y 479 positions.
    if (frame.y >= viewHeight)
        SystemHideKeyboard();
    else
        PositionInput(frame, frame.x, frame.y, dpi);
}

// The shell's on-screen keyboard controller: one single-line editor on a toolbar and one
// multi-line editor, shown above the platform keyboard. The editors are text buffers of ours;
// the keyboard host (KeyboardHost.h) plays the platform: it raises did-show, did-hide and
// frame changes and types into the editor that has the focus.
#pragma once

#include <cstdint>
#include <string>

struct KeyboardRect
{
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// A view of the keyboard: frame, hidden flag, whether it is placed over the main view.
struct KeyboardView
{
    KeyboardRect frame;
    bool hidden = false;
    bool inMainView = false;
};

struct KeyboardEditor : KeyboardView
{
    std::string text;
    std::string placeholder;
    int64_t keyboardType = 0;
    int64_t autocorrectionType = 0;
    int64_t appearance = 0;
    int64_t autocapitalization = 0;
    bool secure = false;
    // 0 default, 9 Done.
    int32_t returnKeyType = 0;
    bool firstResponder = false;
};

struct KeyboardParams
{
    const char* text = nullptr;
    const char* placeholder = "";
    int64_t keyboardType = 0;
    int64_t autocorrectionType = 0;
    int64_t appearance = 0;
    bool multiline = false;
    bool secure = false;
};

enum KeyboardVisibleState : int32_t
{
    kKeyboardShowRequested = 0,
    kKeyboardShown = 1,
    kKeyboardHiding = 2,
    kKeyboardHidden = 3,
};

class KeyboardDelegate
{
public:
    // Launch: creates the instance; a second call is a programming error and creates nothing.
    static void Initialize();
    // Makes the one instance; while it exists, a second is a programming error and the answer is null.
    static KeyboardDelegate* Create();
    static KeyboardDelegate* Instance();
    // Null before any instance exists.
    static KeyboardDelegate* Existing();
    // Tests and the shell's cleanup: the instance goes and the hide-input request is cleared.
    static void Destroy();
    static void StartReorientation();
    static void FinishReorientation();
    // The process-wide hide-input request; marks it changed.
    static void SetInputHiddenRequest(bool hidden);

    // What the platform's editors do when they gain or lose the focus; the keyboard host installs it.
    struct PlatformHooks
    {
        void (*focusGained)() = nullptr;
        void (*focusLost)() = nullptr;
    };
    static void SetPlatformHooks(const PlatformHooks& hooks);

    void SetKeyboardParams(const KeyboardParams& params);
    void Show();
    void Hide();
    void ShowUI();
    void HideUI();
    void SystemHideKeyboard();
    // The keyboard's rectangle in the main view's coordinates at the screen's dots per inch.
    void PositionInput(const KeyboardRect& keyboard, double x, double y, float dpi);
    void UpdateInputHidden();
    bool ShouldHideInput(bool hidden);

    KeyboardRect QueryArea() const;
    std::string GetText() const;
    void SetText(const std::string& text);
    bool IsActive() const;
    bool IsDone() const { return m_Done; }
    bool WasCanceled() const { return m_Canceled; }
    bool IsMultiline() const { return m_Multiline; }
    bool IsInputHidden() const { return m_InputHidden; }
    bool IsRotating() const { return m_Rotating; }
    int32_t GetVisibleState() const { return m_VisibleState; }
    void SetVisibleState(int32_t state) { m_VisibleState = state; }

    // Delegate and notification handlers. The editor's changes are refused when the
    // replacement holds an emoji.
    bool ShouldChangeText(const std::string& replacement) const;
    void TextInputDone() { Hide(); }
    void TextInputCancel();
    // Frames are in the main view's coordinates (the window's headless and in SDL's window).
    void KeyboardDidShow(const KeyboardRect& frame, float dpi);
    void KeyboardWillHide() { SystemHideKeyboard(); }
    void KeyboardDidHide();
    void KeyboardDidChangeFrame(const KeyboardRect& frame, double viewHeight, float dpi);

    KeyboardEditor& GetTextView() { return m_TextView; }
    KeyboardEditor& GetTextField() { return m_TextField; }
    const KeyboardView& GetFieldToolbar() const { return m_FieldToolbar; }
    const KeyboardView& GetViewToolbar() const { return m_ViewToolbar; }
    // The editor in use (the text view when multi-line, else the text field).
    KeyboardEditor& GetInputView() { return m_Multiline ? m_TextView : m_TextField; }
    const KeyboardView& GetEditView() const { return *EditView(); }

private:
    KeyboardDelegate();
    KeyboardView* EditView() { return m_Multiline ? static_cast<KeyboardView*>(&m_TextView) : &m_FieldToolbar; }
    const KeyboardView* EditView() const { return m_Multiline ? static_cast<const KeyboardView*>(&m_TextView) : &m_FieldToolbar; }
    bool EditViewHasFocus() const;

    KeyboardEditor m_TextView;
    KeyboardView m_ViewToolbar;
    KeyboardEditor m_TextField;
    KeyboardView m_FieldToolbar;
    KeyboardRect m_Area;
    std::string m_InitialText;
    int64_t m_KeyboardType = 0;
    bool m_Multiline = false;
    bool m_InputHidden = false;
    bool m_Done = false;
    bool m_Canceled = false;
    bool m_Rotating = false;
    int32_t m_VisibleState = kKeyboardHidden;
};

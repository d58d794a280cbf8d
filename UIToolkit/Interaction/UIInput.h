// UIInput: the toolkit's text field. It sits on an object the event camera can hit, shows its
// text in a label and, while selected, takes characters from the on-screen keyboard (touch
// players) or from the typed characters and the IME composition (elsewhere), filters each one
// through a validation rule and a character limit, keeps a caret and a selection, runs submit
// and change callbacks and can keep its value as a string preference. Only one field has the
// focus at a time and only one keyboard is open; the class-wide state below is shared by all.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/TouchScreenKeyboard.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "UIToolkit/Internal/EventDelegate.h"

namespace VornaEngine
{
class Texture2D;
}
class UICamera;
class UILabel;
class UITexture;

class UIInput : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIInput, VornaEngine::GameBehaviour)
public:
    enum InputType : int32_t
    {
        Standard = 0,
        AutoCorrect = 1,
        Password = 2,
    };
    enum Validation : int32_t
    {
        None = 0,
        Integer = 1,
        Float = 2,
        Alphanumeric = 3,
        Username = 4,
        Name = 5,
        Filename = 6,
    };
    enum OnReturnKey : int32_t
    {
        Default = 0,
        Submit = 1,
    };
    // (text built so far, insertion index, added character) → the character to add, 0 to drop it.
    class OnValidate : public System::MulticastDelegate
    {
        VORNA_CLASS(OnValidate, System::MulticastDelegate)
    };

    // The one character a hidden-input keyboard always holds, so a deletion can be seen.
    static constexpr char16_t kHiddenInputSentinel = u'|';
    static constexpr int32_t kKeyTab = 9;
    static constexpr int32_t kKeyBackspace = 8;

    void Construct();

    // --- Value and selection ---
    Managed::Ref<System::String> GetValue();
    void SetValue(System::String* value);
    bool GetIsSelected() const { return selection.Get() == this; }
    void SetIsSelected(bool selected);
    Managed::Ref<System::String> GetDefaultText();
    void SetDefaultText(System::String* text);
    VornaEngine::Color GetDefaultColor();
    void SetDefaultColor(const VornaEngine::Color& color);
    bool GetInputShouldBeHidden();
    int32_t GetCursorPosition();
    void SetCursorPosition(int32_t index);
    int32_t GetSelectionStart();
    void SetSelectionStart(int32_t index);

    // --- Editing ---
    Managed::Ref<System::String> ValidateText(System::String* text);
    char16_t ValidateChar(System::String* text, int32_t index, char16_t ch);
    virtual void Insert(System::String* text);
    void DoBackspace();
    Managed::Ref<System::String> GetLeftText();
    Managed::Ref<System::String> GetRightText();
    Managed::Ref<System::String> GetSelection();

    // --- Callbacks and saving ---
    void DoSubmit();
    void ExecuteOnChange();
    void RemoveFocus() { SetIsSelected(false); }
    void SaveValue();
    void LoadValue();
    void SaveToPreferences(System::String* text);

    // --- Messages ---
    void Start();
    void Update();
    void OnSelect(bool selected);
    void OnKey(int32_t key);
    void OnPress(bool pressed);
    void OnDrag(VornaEngine::Vector2 delta);
    void OnDisable() { Cleanup(); }

    // --- Display ---
    void UpdateLabel();
    // Hides the caret and the highlight and lets the blank texture go.
    virtual void Cleanup();
    int32_t GetCharUnderPointer();
    Managed::Ref<UITexture> GetCaret() const { return caret; }

    // Whether the keyboard road (the on-screen keyboard) is taken rather than the IME's.
    static bool UsesOnScreenKeyboard();

    // --- Settings ---
    Managed::Ref<UILabel> label;
    int32_t inputType = Standard;
    int32_t onReturnKey = Default;
    int32_t keyboardType = 0;
    bool hideInput = false;
    bool selectAllTextOnFocus = true;
    int32_t validation = None;
    int32_t characterLimit = 0;
    Managed::Ref<System::String> savedAs;
    Managed::Ref<VornaEngine::GameObject> selectOnTab;
    VornaEngine::Color activeTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    VornaEngine::Color caretColor{1.0f, 1.0f, 1.0f, 0.8f};
    VornaEngine::Color selectionColor{1.0f, 223.0f / 255.0f, 141.0f / 255.0f, 0.5f};
    Managed::Ref<EventDelegate::List> onSubmit;
    Managed::Ref<EventDelegate::List> onChange;
    Managed::Ref<OnValidate> onValidate;
    Managed::Ref<System::String> storedValue;

    // --- State ---
    Managed::Ref<System::String> defaultTextStored;
    VornaEngine::Color defaultColorStored{1.0f, 1.0f, 1.0f, 1.0f};
    bool needsInit = true;
    int32_t labelAlignment = 1;
    bool loadSavedValue = true;
    int32_t selectionStartIndex = 0;
    int32_t selectionEndIndex = 0;
    Managed::Ref<System::String> cachedText;
    int32_t selectMeFrame = -1;
    int32_t selectFrame = -1;
    bool started = false;
    Managed::Ref<UICamera> eventCamera;
    bool savedEllipsis = false;

    // --- Overlay: the selection highlight and the caret, children of the label ---
    Managed::Ref<UITexture> highlight;
    Managed::Ref<UITexture> caret;
    Managed::Ref<VornaEngine::Texture2D> blankTexture;
    float nextBlink = 0.0f;
    float lastAlpha = 0.0f;

    // --- Class-wide state ---
    static Managed::Ref<UIInput> current;
    static Managed::Ref<UIInput> selection;
    static inline int32_t drawStart = 0;
    static Managed::Ref<System::String> lastComposition;
    static Managed::Ref<VornaEngine::TouchScreenKeyboard> keyboard;
    static inline bool waitingForKeyboard = false;
    static inline int32_t ignoreKeyFrame = 0;
    // Tests give the field another platform value; -1 reads the running platform.
    static inline int32_t platformOverride = -1;

private:
    static std::u16string Units(const System::String* text);
    static Managed::Ref<System::String> ToText(const std::u16string& text);
    static bool SameText(const System::String* a, const System::String* b);
    static bool IsEmptyText(const System::String* text) { return text == nullptr || text->GetLength() == 0; }
    void Init();
    void InitIfNeeded()
    {
        if (needsInit)
            Init();
    }
    bool HasLabel() const;
    bool KeyboardOpen() const;
    std::u16string Text() const;
    void Select();
    void Deselect();
    void SetUpSelection();
    void OpenKeyboard();
    void PlaceComposition();
    void ReadKeyboard();
    void ReadTypedCharacters();
    void HandleSubmitKeys();
    char16_t Filter(const std::u16string& built, char16_t ch);
    Managed::Ref<System::String> DisplayText(bool selected);
    Managed::Ref<System::String> PasswordMask(int32_t length);
    void Scroll(std::u16string& shown, int32_t caretIndex);
    void DrawOverlay();
    Managed::Ref<UITexture> OverlayWidget(UITexture* widget, const char* name);
    void BlinkAndFollowAlpha();
};

class UIInputHelper : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIInputHelper, VornaEngine::GameBehaviour)
};

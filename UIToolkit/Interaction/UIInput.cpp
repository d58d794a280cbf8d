/*
 * Holds the field's text and selection, decides which characters get in, runs the callbacks, keeps
 * the saved preference and registers the class with the managed runtime. SetValue swaps the whole
 * text, while Insert rebuilds it around the selection and passes every character through Filter;
 * both finish with UpdateLabel and ExecuteOnChange. Most entry points go through InitIfNeeded
 * first, because the label's own text and colour have to be captured before the field writes to
 * the label. The static references are shared by all fields: one marks the field whose callbacks
 * are running, one the focused field, one the open keyboard. Start must run before a value set
 * from code is written to the preferences.
 */
#include "UIToolkit/Interaction/UIInput.h"

#include <algorithm>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIKeyNavigation.h"
#include "UIToolkit/Internal/ByteTextReader.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UITexture.h"

using Managed::Ref;
using System::String;
using VornaEngine::Object;

// Set around the callback runs in DoSubmit and ExecuteOnChange, and tested by both so that
// callbacks do not nest. Listeners can read it to learn which field called them.
Ref<UIInput> UIInput::current;
// GetIsSelected compares against this reference, so assigning it moves the focus state of two
// fields at once.
Ref<UIInput> UIInput::selection;
// The composition seen last by ReadTypedCharacters, kept so that an unchanged one causes no
// redraw.
Ref<String> UIInput::lastComposition;
// A non-null reference is what counts as an open keyboard, so it has to be cleared whenever the
// keyboard is given up.
Ref<VornaEngine::TouchScreenKeyboard> UIInput::keyboard;

namespace uiinput
{
bool Contains(const String* text, char16_t ch)
{
    return text != nullptr && std::u16string_view(text->GetChars(), size_t(text->GetLength())).find(ch) != std::u16string_view::npos;
}

// The stored text with its escaped line breaks turned into line breaks, as the text tables read them.
Ref<String> Unescaped(const String* text)
{
    return String::New(ByteTextReader::UnescapeLineBreaks(String::ToUTF8(text)));
}

// These three tests cover ASCII only. An accented letter is neither lower nor upper case here, so
// the Alphanumeric, Username and Name rules drop it.
bool IsLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Shapes a personal name while it is typed: words start with a capital, the rest is lower case,
// and spaces and the apostrophe are allowed only between letters. Anything else returns 0 and is
// dropped.
char16_t ValidateName(const String* text, int32_t index, char16_t ch)
{
    const int32_t length = text != nullptr ? text->GetLength() : 0;
    // Positions past the end are clamped to the last character. Filter passes the length as index,
    // so when appending to "Jo" both last and next are 'o'.
    const auto at = [&](int32_t i, char16_t whenEmpty) { return length == 0 ? whenEmpty : text->GetChars()[std::clamp(i, 0, length - 1)]; };
    const char16_t last = at(index, u' ');
    const char16_t next = at(index + 1, u'\n');
    // An empty text reads as if a space came before it, so the first 'j' (106) becomes 'J' (74),
    // while an 'o' after "J" stays as it is.
    if (IsLower(ch))
        return last == u' ' ? char16_t(ch - 32) : ch;
    // A capital survives at the start of a word or after an apostrophe, as the 'N' in "O'N"; after
    // "Jo" an 'H' becomes 'h'.
    if (IsUpper(ch))
        return last == u' ' || last == u'\'' ? ch : char16_t(ch + 32);
    // One apostrophe per text, and never at the start of the text or of a word.
    if (ch == u'\'')
        return last != u' ' && last != u'\'' && next != u'\'' && !Contains(text, u'\'') ? ch : 0;
    // Refuses a leading space, a second space in a row and a space beside an apostrophe.
    if (ch == u' ')
        return last != u' ' && last != u'\'' && next != u'\'' && next != u' ' ? ch : 0;
    return 0;
}
}

std::u16string UIInput::Units(const String* text)
{
    // Null becomes the empty text, so the editing code can work on the copy without null checks.
    return text == nullptr ? std::u16string() : std::u16string(text->GetChars(), size_t(text->GetLength()));
}

Ref<String> UIInput::ToText(const std::u16string& text)
{
    return String::New(text.data(), int32_t(text.size()));
}

// Null and the empty text differ here, as the stored value tells them apart.
bool UIInput::SameText(const String* a, const String* b)
{
    // Null gets length -1: null against "" compares -1 with 0 and differs, while two nulls match
    // without their characters being read.
    const int32_t la = a != nullptr ? a->GetLength() : -1;
    const int32_t lb = b != nullptr ? b->GetLength() : -1;
    return la == lb && (la <= 0 || std::equal(a->GetChars(), a->GetChars() + la, b->GetChars()));
}

void UIInput::Construct()
{
    onSubmit = Managed::New<EventDelegate::List>();
    onChange = Managed::New<EventDelegate::List>();
}

bool UIInput::HasLabel() const
{
    return Object::OperatorBool(label.Get());
}

bool UIInput::KeyboardOpen() const
{
    // Tests the reference alone. A keyboard the player has just closed still counts as open until
    // ReadKeyboard or Deselect drops it.
    return keyboard.Get() != nullptr;
}

std::u16string UIInput::Text() const
{
    // A copy in UTF-16 units. All indexes and the character limit count these units, so a
    // character stored as a surrogate pair counts as two.
    return Units(storedValue.Get());
}

bool UIInput::UsesOnScreenKeyboard()
{
    const int32_t platform = platformOverride >= 0 ? platformOverride : VornaEngine::Application::GetPlatform();
    return platform == 8 || platform == 18 || platform == 19 || platform == 20;
}

void UIInput::Init()
{
    // Without a label needsInit stays true, so the set-up is tried again at the next access.
    if (!HasLabel())
        return;
    // Cleared before UpdateLabel below, so that a getter called from there cannot start Init
    // again.
    needsInit = false;
    // Whatever the label shows at this moment becomes the default text, so this has to come before
    // UpdateLabel writes to the label.
    defaultTextStored = label->GetText();
    defaultColorStored = label->GetColor();
    if (label->GetEncoding())
        label->SetEncoding(false);
    savedEllipsis = label->GetAddEllipsis();
    // Corrected before the alignment is recorded, since Deselect restores the recorded one.
    if (label->GetAlignment() == XeloText::Justified)
    {
        label->SetAlignment(XeloText::Left);
        VornaEngine::Debug::LogWarningMessageWithContext(
            String::New("UIInput: a justified label cannot show a caret; the field's label is left-aligned instead").Get(), this);
    }
    labelAlignment = label->GetAlignment();
    UpdateLabel();
}

Ref<String> UIInput::GetValue()
{
    InitIfNeeded();
    return storedValue;
}

void UIInput::SetValue(String* value)
{
    InitIfNeeded();
    drawStart = 0;
    // Keeps the on-screen keyboard in step. Recording the text in cachedText stops ReadKeyboard
    // from taking this write for an edit by the player; ReadKeyboard sets cachedText before
    // calling here, so its own text is not sent back.
    if (GetIsSelected() && KeyboardOpen() && !SameText(cachedText.Get(), value))
    {
        keyboard->SetText(value);
        cachedText = value;
    }
    // An unchanged value causes no redraw, callback or save. Going from "" to null counts as a
    // change.
    if (SameText(storedValue.Get(), value))
        return;
    storedValue = value;
    // A value set before Start wins over the saved one, because Start checks this flag before
    // loading.
    loadSavedValue = false;
    // While the field is focused the caret goes to the end (4 and 4 for "abcd") and nothing is
    // saved until a submit or SaveValue. Without focus the value is saved at once, but not before
    // Start has finished, so loading does not write back.
    if (GetIsSelected())
    {
        const int32_t length = value != nullptr ? value->GetLength() : 0;
        selectionStartIndex = length;
        selectionEndIndex = length;
    }
    else if (started)
    {
        SaveToPreferences(value);
    }
    UpdateLabel();
    ExecuteOnChange();
}

void UIInput::SetIsSelected(bool selected)
{
    // The focus is requested from the event camera; the selection reference itself changes in
    // Select and Deselect. A field without focus ignores a false, so it cannot take the focus from
    // another field.
    if (selected)
        UICamera::SetSelectedObject(GetGameObject().Get());
    else if (GetIsSelected())
        UICamera::SetSelectedObject(nullptr);
}

Ref<String> UIInput::GetDefaultText()
{
    InitIfNeeded();
    return defaultTextStored;
}

void UIInput::SetDefaultText(String* text)
{
    // Needed before the assignment: a later Init would replace the new text with the one found in
    // the label.
    InitIfNeeded();
    defaultTextStored = text;
    UpdateLabel();
}

VornaEngine::Color UIInput::GetDefaultColor()
{
    InitIfNeeded();
    return defaultColorStored;
}

void UIInput::SetDefaultColor(const VornaEngine::Color& color)
{
    defaultColorStored = color;
    // A focused field shows activeTextColor, so the new colour is only stored then and Deselect
    // applies it if the field is empty.
    if (!GetIsSelected() && HasLabel())
        label->SetColor(color);
}

bool UIInput::GetInputShouldBeHidden()
{
    // Decides between two ways of using the on-screen keyboard: hidden input works with the
    // sentinel character and this class's own caret, visible input lets the keyboard edit the
    // whole text.
    return hideInput && HasLabel() && label->GetMaxLineCount() == 1 && inputType != Password;
}

// With a visible on-screen keyboard, or without focus, the indexes kept here do not describe the
// caret, so the end of the text is reported: 3 for "abc".
int32_t UIInput::GetCursorPosition()
{
    if (GetIsSelected() && (!KeyboardOpen() || GetInputShouldBeHidden()))
        return selectionEndIndex;
    InitIfNeeded();
    return int32_t(Text().size());
}

void UIInput::SetCursorPosition(int32_t index)
{
    if (!GetIsSelected() || (KeyboardOpen() && !GetInputShouldBeHidden()))
        return;
    // Moves only the end of the selection, so a caret move without a selection needs
    // SetSelectionStart too. The index is stored unclamped; GetLeftText, GetRightText and
    // GetSelection limit it when they cut the text.
    selectionEndIndex = index;
    UpdateLabel();
}

int32_t UIInput::GetSelectionStart()
{
    // Together with GetCursorPosition this reports the range of the whole text for a focused
    // field, 0 and 3 for "abc".
    if (KeyboardOpen() && !GetInputShouldBeHidden())
        return 0;
    if (GetIsSelected())
        return selectionStartIndex;
    InitIfNeeded();
    return int32_t(Text().size());
}

void UIInput::SetSelectionStart(int32_t index)
{
    if (!GetIsSelected() || (KeyboardOpen() && !GetInputShouldBeHidden()))
        return;
    selectionStartIndex = index;
    UpdateLabel();
}

// Returns the character to add, possibly changed, or 0 to drop it. A disabled component lets every
// character through.
char16_t UIInput::ValidateChar(String* text, int32_t index, char16_t ch)
{
    if (validation == None || !GetEnabled())
        return ch;
    using namespace uiinput;
    switch (validation)
    {
    case Integer:
    case Float:
        if (IsDigit(ch))
            return ch;
        // The sign is accepted only as the first character. With "5" already there and the caret
        // at 0, Insert builds "-" first and then adds the 5, giving "-5"; typed after the 5 the
        // sign is dropped.
        if (ch == u'-')
            return index == 0 && !Contains(text, u'-') ? ch : 0;
        // One decimal point per text: after "1.5" a second one is dropped. An Integer field falls
        // through to the 0 below.
        if (ch == u'.' && validation == Float)
            return !Contains(text, u'.') ? ch : 0;
        return 0;
    case Alphanumeric:
        return IsUpper(ch) || IsLower(ch) || IsDigit(ch) ? ch : 0;
    case Username:
        // Capitals are lowered instead of refused: 'A' (65) becomes 'a' (97).
        if (IsUpper(ch))
            return char16_t(ch + 32);
        return IsLower(ch) || IsDigit(ch) ? ch : 0;
    case Name:
        return ValidateName(text, index, ch);
    case Filename:
        switch (ch)
        {
        // Unlike the other rules this one is a list of refused characters; whatever is not listed
        // passes unchanged.
        case 9: case 10: case 34: case 42: case 47: case 58: case 59: case 60: case 62: case 92: case 94: case 96: case 124:
            return 0;
        default:
            return ch;
        }
    // A validation value outside the enumeration lets nothing in.
    default:
        return 0;
    }
}

// The custom delegate replaces the built-in rule and does not run in addition to it. The index is
// always the length of the text built so far, since callers build from left to right and append
// what is returned.
char16_t UIInput::Filter(const std::u16string& built, char16_t ch)
{
    if (onValidate)
    {
        Ref<String> text = ToText(built);
        int32_t index = int32_t(built.size());
        // The runtime takes the string as the object pointer and the two value types by address,
        // in the order of the delegate's registered Invoke signature.
        void* arguments[] = {text.Get(), &index, &ch};
        return Managed::UnboxAs<char16_t>(onValidate->Invoke(arguments));
    }
    if (validation != None)
        return ValidateChar(ToText(built).Get(), int32_t(built.size()), ch);
    return ch;
}

// Each character is judged against those already kept, so an Integer field turns "a1b2" into "12".
// Null and empty input both give an empty string, never null.
Ref<String> UIInput::ValidateText(String* text)
{
    if (text == nullptr || text->GetLength() == 0)
        return String::New("");
    std::u16string built;
    for (char16_t ch : Units(text))
        if (const char16_t kept = Filter(built, ch); kept != 0)
            built.push_back(kept);
    // Cut after filtering, so dropped characters do not use up the limit: "12-34" as Integer with
    // a limit of 3 becomes "1234" and then "123".
    if (characterLimit > 0 && int32_t(built.size()) > characterLimit)
        built.resize(size_t(characterLimit));
    return ToText(built);
}

// Replaces the selection with the text, or inserts at the caret when nothing is selected. With
// "hello" selected from 1 to 3, inserting "a" joins "h", "a" and "lo" into "halo" and leaves the
// caret at 2.
void UIInput::Insert(String* text)
{
    const std::u16string right = Units(GetRightText().Get());
    const std::u16string typed = Units(text);
    std::u16string built = Units(GetLeftText().Get());
    built.reserve(built.size() + right.size() + typed.size());
    for (char16_t ch : typed)
    {
        // A backspace takes back the last character built so far; the callbacks run once below.
        if (ch == kKeyBackspace)
        {
            if (!built.empty())
                built.pop_back();
            continue;
        }
        // The part right of the caret counts as well. With a limit of 5 and the caret in the
        // middle of "abcd", typing "xy" adds only the x and gives "abxcd".
        if (characterLimit > 0 && int32_t(built.size() + right.size()) >= characterLimit)
            break;
        if (const char16_t kept = Filter(built, ch); kept != 0)
            built.push_back(kept);
    }
    // Taken before the right part is appended, so the caret ends up directly behind the inserted
    // characters.
    selectionStartIndex = int32_t(built.size());
    selectionEndIndex = selectionStartIndex;
    // The right part is filtered again because what precedes it has changed. In a Name field, a
    // space inserted after the A of "Ann" gives "A Nn".
    for (char16_t ch : right)
        if (const char16_t kept = Filter(built, ch); kept != 0)
            built.push_back(kept);
    // Written directly and not through SetValue, which would move the caret to the end. Nothing is
    // saved here, and the change callbacks run even if the text came out the same.
    storedValue = ToText(built);
    UpdateLabel();
    ExecuteOnChange();
}

void UIInput::DoBackspace()
{
    if (Text().empty())
        return;
    if (selectionStartIndex == selectionEndIndex)
    {
        if (selectionStartIndex < 1)
            return;
        // Turns the caret into a selection of one character, which the empty Insert then removes:
        // "cat" with the caret at 3 selects 2 to 3 and becomes "ca". An existing selection is
        // deleted whole.
        --selectionEndIndex;
    }
    Insert(String::New("").Get());
}

Ref<String> UIInput::GetLeftText()
{
    const std::u16string text = Text();
    // The selection may run in either direction, so the smaller index is the left edge here and
    // the larger one the right edge in GetRightText.
    const int32_t from = std::min(selectionStartIndex, selectionEndIndex);
    if (text.empty() || from < 0)
        return String::New("");
    return ToText(text.substr(0, std::min(size_t(from), text.size())));
}

Ref<String> UIInput::GetRightText()
{
    const std::u16string text = Text();
    const int32_t to = std::max(selectionStartIndex, selectionEndIndex);
    // An end beyond the text, as during an IME composition, gives an empty right part.
    if (text.empty() || to >= int32_t(text.size()))
        return String::New("");
    return ToText(text.substr(size_t(std::max(to, 0))));
}

Ref<String> UIInput::GetSelection()
{
    const std::u16string text = Text();
    if (text.empty() || selectionStartIndex == selectionEndIndex)
        return String::New("");
    const int32_t size = int32_t(text.size());
    const int32_t from = std::clamp(std::min(selectionStartIndex, selectionEndIndex), 0, size);
    const int32_t to = std::clamp(std::max(selectionStartIndex, selectionEndIndex), 0, size);
    return ToText(text.substr(size_t(from), size_t(to - from)));
}

void UIInput::DoSubmit()
{
    if (!XeloTools::GetActiveAndEnabled(this))
        return;
    InitIfNeeded();
    // A submit from inside a running callback, of this or another field, skips the listeners but
    // still saves the value below.
    if (!current)
    {
        current = this;
        EventDelegate::InvokeAll(onSubmit.Get());
        current = nullptr;
    }
    SaveToPreferences(storedValue.Get());
}

void UIInput::ExecuteOnChange()
{
    // A listener that calls SetValue changes the text without a second round of callbacks, which
    // would otherwise recurse. The check is class-wide, so changes a listener makes to other
    // fields are silent too.
    if (current || !EventDelegate::IsAnyValid(onChange.Get()))
        return;
    current = this;
    EventDelegate::InvokeAll(onChange.Get());
    current = nullptr;
}

void UIInput::SaveToPreferences(String* text)
{
    if (savedAs == nullptr || savedAs->GetLength() == 0)
        return;
    // A password is never kept in the preferences, where it would sit in clear.
    if (inputType == Password)
        return;
    // An empty value removes the key, so the next LoadValue finds none and falls back to the text
    // stored in the component.
    if (text == nullptr || text->GetLength() == 0)
        VornaEngine::PlayerPrefs::DeleteKey(savedAs.Get());
    else
        VornaEngine::PlayerPrefs::SetStringChecked(savedAs.Get(), text);
}

void UIInput::SaveValue()
{
    SaveToPreferences(storedValue.Get());
}

void UIInput::LoadValue()
{
    if (savedAs == nullptr || savedAs->GetLength() == 0)
        return;
    // Taken before the stored text is cleared below. Only this fallback has its line breaks
    // unescaped; a saved string is used as it was written.
    Ref<String> fallback = uiinput::Unescaped(storedValue.Get());
    // Cleared so that SetValue sees a change and redraws even when the loaded text equals the old
    // one.
    storedValue = String::New("");
    if (inputType != Password && VornaEngine::PlayerPrefs::HasKey(savedAs.Get()))
        SetValue(VornaEngine::PlayerPrefs::GetString(savedAs.Get(), String::New("").Get()).Get());
    else
        SetValue(fallback.Get());
}

void UIInput::Start()
{
    // The old Tab target becomes a key navigation whose down target it is.
    if (Object::OperatorBool(selectOnTab.Get()))
    {
        // A key navigation already on the object keeps its own targets, and the old target is then
        // just dropped.
        if (!Object::OperatorBool(GetComponent<UIKeyNavigation>().Get()))
            GetGameObject()->AddComponentOfType<UIKeyNavigation>()->downTarget = selectOnTab;
        selectOnTab = nullptr;
    }
    // SetValue clears loadSavedValue, so this is true only if no new value was set before Start.
    if (loadSavedValue && savedAs != nullptr && savedAs->GetLength() > 0)
        LoadValue();
    else
        SetValue(uiinput::Unescaped(storedValue.Get()).Get());
    // Set last, so that the SetValue calls above do not write the loaded value back to the
    // preferences.
    started = true;
}

VORNA_CLASS_BEGIN(UIInput::OnValidate, "", "OnValidate", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UIInput);
    // Must agree with the argument array that Filter hands to Invoke.
    c.AbstractMethod<char16_t(System::String*, int32_t, char16_t)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIInput, "", "UIInput", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Input Field");
    VORNA_FIELD(label).Public();
    VORNA_FIELD(inputType).Public();
    VORNA_FIELD(onReturnKey).Public();
    VORNA_FIELD(keyboardType).Public();
    VORNA_FIELD(hideInput).Public();
    VORNA_FIELD(selectAllTextOnFocus).Public();
    VORNA_FIELD(validation).Public();
    VORNA_FIELD(characterLimit).Public();
    VORNA_FIELD(savedAs).Public();
    VORNA_FIELD(selectOnTab).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(activeTextColor).Public();
    VORNA_FIELD(caretColor).Public();
    VORNA_FIELD(selectionColor).Public();
    VORNA_FIELD(onSubmit).Public();
    VORNA_FIELD(onChange).Public();
    VORNA_FIELD(onValidate).Public().Flags(Managed::kFieldNotSerialized);
    // Serialized although not public, since Start and LoadValue take the authored text from it.
    VORNA_FIELD(storedValue).Attribute<VornaEngine::SerializeField>();
    VORNA_NAMED_FIELD("defaultTextStored", defaultTextStored).Flags(Managed::kFieldNotSerialized);
    VORNA_NAMED_FIELD("defaultColorStored", defaultColorStored).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(needsInit).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(labelAlignment).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(loadSavedValue).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(selectionStartIndex).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(selectionEndIndex).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(cachedText).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(selectMeFrame).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(selectFrame).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(started).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(eventCamera).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(savedEllipsis).Flags(Managed::kFieldNotSerialized);
    c.Static("current", &current).Public();
    c.Static("selection", &selection).Public();
    c.Static("drawStart", &drawStart);
    c.Static("lastComposition", &lastComposition);
    c.Static("keyboard", &keyboard);
    c.Static("waitingForKeyboard", &waitingForKeyboard);
    c.Static("ignoreKeyFrame", &ignoreKeyFrame);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_value", GetValue);
    VORNA_NAMED_METHOD("set_value", SetValue);
    // The legacy names are bound to the same functions as the current ones, so both behave alike.
    VORNA_NAMED_METHOD("get_legacyText", GetValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_NAMED_METHOD("set_legacyText", SetValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_NAMED_METHOD("get_isSelected", GetIsSelected);
    VORNA_NAMED_METHOD("set_isSelected", SetIsSelected);
    VORNA_NAMED_METHOD("get_legacySelected", GetIsSelected).Attribute<System::ObsoleteAttribute>("Use 'isSelected' instead");
    VORNA_NAMED_METHOD("set_legacySelected", SetIsSelected).Attribute<System::ObsoleteAttribute>("Use 'isSelected' instead");
    VORNA_NAMED_METHOD("get_defaultText", GetDefaultText);
    VORNA_NAMED_METHOD("set_defaultText", SetDefaultText);
    VORNA_NAMED_METHOD("get_defaultColor", GetDefaultColor);
    VORNA_NAMED_METHOD("set_defaultColor", SetDefaultColor);
    VORNA_NAMED_METHOD("get_inputShouldBeHidden", GetInputShouldBeHidden);
    VORNA_NAMED_METHOD("get_cursorPosition", GetCursorPosition);
    VORNA_NAMED_METHOD("set_cursorPosition", SetCursorPosition);
    // The selection end and the cursor position are one value under two names.
    VORNA_NAMED_METHOD("get_selectionEnd", GetCursorPosition);
    VORNA_NAMED_METHOD("set_selectionEnd", SetCursorPosition);
    VORNA_NAMED_METHOD("get_selectionStart", GetSelectionStart);
    VORNA_NAMED_METHOD("set_selectionStart", SetSelectionStart);
    // Two overloads share this name and are told apart by their parameters.
    VORNA_NAMED_METHOD("Validate", ValidateText);
    VORNA_NAMED_METHOD("Validate", ValidateChar);
    VORNA_FIELD(highlight).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(caret).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(blankTexture).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(nextBlink).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(lastAlpha).Flags(Managed::kFieldNotSerialized);
    // DoBackspace, typed characters and hidden keyboard input all go through Insert, so an
    // override sees each of these edits.
    VORNA_METHOD(Insert).Virtual();
    VORNA_METHOD(Cleanup).Virtual();
    VORNA_METHOD(OnDisable);
    VORNA_NAMED_METHOD("get_caret", GetCaret);
    VORNA_METHOD(DoBackspace);
    VORNA_METHOD(GetLeftText);
    VORNA_METHOD(GetRightText);
    VORNA_METHOD(GetSelection);
    // Submit is already an enumerator in the C++ class, so the method has another name there.
    VORNA_NAMED_METHOD("Submit", DoSubmit);
    VORNA_METHOD(ExecuteOnChange);
    VORNA_METHOD(RemoveFocus);
    VORNA_METHOD(SaveValue);
    VORNA_METHOD(LoadValue);
    VORNA_METHOD(SaveToPreferences);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(OnSelect);
    VORNA_METHOD(OnKey);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnDrag);
    VORNA_METHOD(UpdateLabel);
    VORNA_METHOD(GetCharUnderPointer);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIInputHelper, "", "UIInputHelper", GetUIToolkitAssembly, Managed::kClassPublic)
VORNA_CLASS_END
